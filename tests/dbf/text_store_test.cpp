#include <gtest/gtest.h>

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

TEST(TextStore, ReadTextThroughTheFileChecksTheOffset) {
    std::vector<uint8_t> bytes = StoreWith({"hello", "", "world"});  // blocks at 8, 24, 32
    const size_t damaged = bytes.size();
    bytes.resize(damaged + 8, 0);
    StoreU32(&bytes[damaged], 1000);  // a block whose length word runs past the end
    StoreFixture store(bytes, modeFile);
    ASSERT_TRUE(store.IsOpen());

    const struct {
        uint32_t offset;
        std::string text;
        uint32_t length;
    } cases[] = {
        {8, std::string("hello\0", 6), 6},
        {24, "", 0},
        {32, std::string("world\0", 6), 6},
        {0, "<none>", 0},
        {12, "<none>", 0},
        {static_cast<uint32_t>(damaged), "<none>", 0},
        {static_cast<uint32_t>(bytes.size()), "<none>", 0},
    };
    for (const auto& c : cases) {
        uint32_t length = 99;
        EXPECT_EQ(store.Read(c.offset, length), c.text) << c.offset;
        EXPECT_EQ(length, c.length) << c.offset;
    }
}

TEST(TextStore, MappedStoreIsReadInPlaceWithinTheMapping) {
    std::vector<uint8_t> bytes = StoreWith({"hello", "world"});  // blocks at 8, 24
    bytes.resize(40, 0);
    bytes.insert(bytes.end(), {3, 0, 0, 0, 'a', 'b', 'c'});  // at 40, cut short
    StoreFixture store(bytes, modeMapRead);
    ASSERT_TRUE(store.IsOpen());
    CDbfTable& table = store.Table();

    EXPECT_STREQ(table.GetMappedText(8), "hello");
    EXPECT_STREQ(table.GetMappedText(24), "world");
    EXPECT_STREQ(table.GetMappedText(10), "llo");  // in place: the offset is not checked further
    EXPECT_EQ(table.GetMappedText(40), nullptr);   // no terminator before the end
    EXPECT_EQ(table.GetMappedText(static_cast<uint32_t>(bytes.size()) - 4), nullptr);
    EXPECT_EQ(table.GetMappedText(0xFFFFFFFF), nullptr);
    uint32_t length = 1;
    EXPECT_EQ(table.ReadText(8, length), nullptr);  // the file reader needs a store in file mode
    EXPECT_EQ(length, 0u);
}

TEST(TextStore, MappedStoreEndingInAZeroEndsEveryTextInside) {
    const std::vector<uint8_t> bytes = StoreWith({"hello", "world"});  // ends with world's zero
    ASSERT_EQ(bytes.back(), 0);
    StoreFixture store(bytes, modeMapRead);
    ASSERT_TRUE(store.IsOpen());
    CDbfTable& table = store.Table();
    const auto size = static_cast<uint32_t>(bytes.size());

    EXPECT_STREQ(table.GetMappedText(8), "hello");
    EXPECT_STREQ(table.GetMappedText(26), "rld");
    EXPECT_STREQ(table.GetMappedText(size - 5), "");    // the store's last byte
    EXPECT_EQ(table.GetMappedText(size - 4), nullptr);  // begins at the end
    EXPECT_EQ(table.GetMappedText(0xFFFFFFFF), nullptr);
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
