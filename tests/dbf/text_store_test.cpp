#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "dbf/bytes.h"
#include "dbf/dbf_table.h"
#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

// A one-record table with a text store holding the given bytes, opened in storeMode.
class StoreFixture {
public:
    StoreFixture(const std::vector<uint8_t>& store, int storeMode) {
        DbfWriter writer({BinaryField("TEXT", 4)});
        writer.AddRecord(writer.NewRecord());
        writer.WriteFile(m_dir.File("t.dbf"));
        WriteWholeFile(StorePath(), store);
        const int mode = storeMode == modeFile ? modeMapWrite : modeMapRead;
        m_bOpen = m_table.Open(m_dir.File("t.dbf").c_str(), StorePath().c_str(), mode, storeMode);
    }

    CDbfTable& Table() { return m_table; }
    bool IsOpen() const { return m_bOpen; }
    std::string StorePath() const { return m_dir.File("t.dbv"); }
    std::vector<uint8_t> StoreBytes() const { return ReadWholeFile(StorePath()); }

    std::string Read(uint32_t offset, uint32_t& length) {
        const std::unique_ptr<char[]> text = m_table.ReadText(offset, length);
        return text ? std::string(text.get(), length) : "<none>";
    }

private:
    TempDir m_dir;
    CDbfTable m_table;
    bool m_bOpen = false;
};

std::vector<uint8_t> StoreWith(std::initializer_list<std::string_view> texts) {
    TextStoreWriter writer;
    for (std::string_view text : texts) {
        writer.Append(text);
    }
    return writer.Bytes();
}

}  // namespace

// A store of every kind of block: blocks at 8 ("hello"), 24 (empty) and 32 ("world"), at 48
// one whose zero comes before its last byte, at 64 one without its end, and at 72 one whose
// length word runs past the store.
struct VariedStore {
    std::vector<uint8_t> bytes = StoreWith({"hello", "", "world"});
    VariedStore() {
        Add(48, std::string("ab\0cd\0", 6));
        Add(64, "xyz");
        bytes.resize(72 + 8, 0);
        StoreU32(&bytes[72], 1000);
    }
    void Add(size_t at, const std::string& text) {
        bytes.resize(at + 4 + text.size(), 0);
        StoreU32(&bytes[at], static_cast<uint32_t>(text.size()));
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<ptrdiff_t>(at) + 4);
    }
};

TEST(TextStore, ReadTextThroughTheFileChecksTheBlock) {
    const VariedStore varied;
    StoreFixture store(varied.bytes, modeFile);
    ASSERT_TRUE(store.IsOpen());

    const struct {
        uint32_t offset;
        std::string text;
        uint32_t length;
    } cases[] = {
        {8, std::string("hello\0", 6), 6},
        {24, "", 0},
        {32, std::string("world\0", 6), 6},
        {48, std::string("ab\0cd\0", 6), 6},
        {0, "<none>", 0},
        {12, "<none>", 0},
        {64, "<none>", 0},  // no zero among its bytes: a text without its end
        {72, "<none>", 0},
        {static_cast<uint32_t>(varied.bytes.size()), "<none>", 0},
    };
    for (const auto& c : cases) {
        uint32_t length = 99;
        EXPECT_EQ(store.Read(c.offset, length), c.text) << c.offset;
        EXPECT_EQ(length, c.length) << c.offset;
    }
}

// The mapped store is read in place, the Link store through its file: every offset gives the
// same text both ways.
TEST(TextStore, MappedAndFileReadersReadTheSameTexts) {
    const VariedStore varied;
    StoreFixture mapped(varied.bytes, modeMapRead);
    StoreFixture file(varied.bytes, modeFile);
    ASSERT_TRUE(mapped.IsOpen());
    ASSERT_TRUE(file.IsOpen());
    const auto size = static_cast<uint32_t>(varied.bytes.size());
    for (const uint32_t offset :
         {0u, 4u, 8u, 10u, 24u, 32u, 48u, 64u, 72u, size - 4, size, 0xFFFFFFF8u, 0xFFFFFFFFu}) {
        uint32_t length = 0;
        const std::unique_ptr<char[]> read = file.Table().ReadText(offset, length);
        const char* inPlace = mapped.Table().GetMappedText(offset);
        ASSERT_EQ(inPlace != nullptr, read != nullptr) << offset;
        if (inPlace != nullptr) {
            EXPECT_STREQ(inPlace, read.get()) << offset;
        }
    }
    EXPECT_STREQ(mapped.Table().GetMappedText(24), "");
    EXPECT_STREQ(mapped.Table().GetMappedText(48), "ab");
    uint32_t length = 1;
    EXPECT_EQ(mapped.Table().ReadText(8, length), nullptr);  // the file reader needs file mode
    EXPECT_EQ(length, 0u);
}

TEST(TextStore, AppendPadsToTheNextMultipleOfEight) {
    StoreFixture store(StoreWith({}), modeFile);
    ASSERT_TRUE(store.IsOpen());
    CDbfTable& table = store.Table();

    EXPECT_EQ(table.AppendText("abcd", 5), 8u);
    EXPECT_EQ(table.GetTextFileSize(), 17u);
    EXPECT_EQ(table.AppendText("", 0), 24u);
    EXPECT_EQ(table.GetTextFileSize(), 28u);

    const std::vector<uint8_t> bytes = store.StoreBytes();
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0,   0,   0,   0,  // header
                                           5, 0, 0, 0, 'a', 'b', 'c', 'd',
                                           0, 0, 0, 0, 0,   0,   0,   0,  // padding
                                           0, 0, 0, 0};                   // empty block
    EXPECT_EQ(bytes, expected);
    uint32_t length = 1;
    EXPECT_EQ(store.Read(24, length), "");
    EXPECT_EQ(length, 0u);
}

TEST(TextStore, ReleasedBlocksAreChainedFromTheHeader) {
    StoreFixture store(StoreWith({"abcd", "efg"}), modeFile);  // blocks at 8 and 24
    ASSERT_TRUE(store.IsOpen());
    CDbfTable& table = store.Table();

    EXPECT_TRUE(table.ReleaseText(24));
    EXPECT_TRUE(table.ReleaseText(8));
    const std::vector<uint8_t> bytes = store.StoreBytes();
    EXPECT_EQ(LoadU32(&bytes[4]), 8u);
    EXPECT_EQ(LoadU32(&bytes[12]), 24u);
    EXPECT_EQ(LoadU32(&bytes[28]), 0u);
    EXPECT_EQ(LoadU32(&bytes[8]), 5u) << "the length word stays";

    for (uint32_t refused : {0u, 12u, 40u, 0xFFFFFFF8u}) {
        EXPECT_FALSE(table.ReleaseText(refused)) << refused;
    }
    EXPECT_EQ(store.StoreBytes(), bytes);
}

TEST(TextStore, AppendAndReleaseNeedAStoreOpenAsAFile) {
    StoreFixture store(StoreWith({"abcd"}), modeMapRead);
    ASSERT_TRUE(store.IsOpen());
    EXPECT_EQ(store.Table().AppendText("x", 2), 0u);
    EXPECT_FALSE(store.Table().ReleaseText(8));
    EXPECT_EQ(store.StoreBytes(), StoreWith({"abcd"}));
}
