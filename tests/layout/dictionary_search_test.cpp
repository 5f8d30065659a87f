// The dictionary's prefix search over a store with damaged blocks: terms whose offsets lie
// outside the store or whose text runs to the store's end count as empty, never as a match.
#include "layout/dictionary_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "codepage/cp1251.h"
#include "dbf/bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

using layout::DictionaryMatch;
using layout::FindLongestBeginning;

constexpr uint32_t kOutsideTheStore = 0xFFFFFFF8;

// Records 1-8: "alpha", "Beta", an empty term, "betatron", an offset past the store, "BETA",
// "Ёлка", and "ZETA" with no zero before the store's end. Record 9 names the store's last four
// bytes as its block's length word, so that its text would begin just past the end.
class DictionarySearch : public testing::Test {
protected:
    void SetUp() override {
        TextStoreWriter store;
        std::vector<uint32_t> offsets;
        for (const char* term : {"alpha", "Beta", "", "betatron"}) {
            offsets.push_back(store.Append(term));
        }
        offsets.push_back(kOutsideTheStore);
        offsets.push_back(store.Append("BETA"));
        offsets.push_back(store.Append(cp1251::FromUtf8Literal("Ёлка")));
        std::vector<uint8_t> bytes = store.Bytes();
        bytes.resize((bytes.size() + 7) / 8 * 8);
        offsets.push_back(static_cast<uint32_t>(bytes.size()));
        bytes.insert(bytes.end(), {4, 0, 0, 0, 'Z', 'E', 'T', 'A'});
        offsets.push_back(static_cast<uint32_t>(bytes.size() - 4));

        DbfWriter table({BinaryField("ENGLISH", 4), BinaryField("RUSSIAN", 4)});
        for (const uint32_t offset : offsets) {
            std::vector<uint8_t> record = table.NewRecord();
            table.SetUInt(record, "ENGLISH", offset);
            table.AddRecord(record);
        }
        const std::string dbf = m_dir.File("dictionary.dbf");
        const std::string dbv = m_dir.File("dictionary.dbv");
        ASSERT_TRUE(table.WriteFile(dbf));
        ASSERT_TRUE(WriteWholeFile(dbv, bytes));
        ASSERT_TRUE(m_dictionary.Open(dbf.c_str(), dbv.c_str(), modeMapRead, modeMapRead));
    }

    TempDir m_dir;
    CDbfTable m_dictionary;
};

TEST_F(DictionarySearch, FindsTheFirstTermWithTheLongestBeginning) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        uint32_t record;
        size_t length;
    } cases[] = {
        {"be", 2, 2},
        {"BETA", 2, 4},
        {"betat", 4, 5},
        {"betx", 2, 3},
        {"alphabet", 1, 5},
        {"z", 0, 0},
        {"zeta", 0, 0},
        {"q", 0, 0},
        {"", 0, 0},
        // A zero byte in the text never matches a term's end.
        {"\0"sv, 0, 0},
        {"B\0"sv, 2, 1},
        // Only a-z fold: Cyrillic letters match their own bytes, and ё is not е.
        {"Ёлка", 7, 4},
        {"ЁЛКА", 7, 1},
        {"елки", 0, 0},
    };
    for (const auto& c : cases) {
        const DictionaryMatch match =
            FindLongestBeginning(m_dictionary, cp1251::FromUtf8Literal(c.text));
        EXPECT_EQ(match.record, c.record) << c.text;
        EXPECT_EQ(match.length, c.length) << c.text;
    }
}

TEST(DictionarySearchWithoutTerms, MatchesNothing) {
    TempDir dir;
    DbfWriter table({BinaryField("RUSSIAN", 4)});
    table.AddRecord(table.NewRecord());
    const std::string dbf = dir.File("d.dbf");
    const std::string dbv = dir.File("d.dbv");
    ASSERT_TRUE(table.WriteFile(dbf));
    ASSERT_TRUE(TextStoreWriter().WriteFile(dbv));
    CDbfTable dictionary;
    ASSERT_TRUE(dictionary.Open(dbf.c_str(), dbv.c_str(), modeMapRead, modeMapRead));
    const DictionaryMatch match = FindLongestBeginning(dictionary, "a");
    EXPECT_EQ(match.record, 0u);
    EXPECT_EQ(match.length, 0u);
}

}  // namespace
