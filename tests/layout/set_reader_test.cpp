// The set reader, on which find, export, stats and the quality checks stand, reads every text as
// the window reads it, through the engine, by the one rule of a text block: damaged blocks
// included.
#include "layout/set_reader.h"

#include <gtest/gtest.h>

#include "dbf/dbf_format.h"
#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "tests/support/demo_folder.h"
#include "tests/support/table_file.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace layout;
using dbf_format::kBlockLengthSize;
using table_file::FieldUInt;
using table_file::SetByte;
using table_file::SetFieldUInt;
using table_file::SetStoreWord;

constexpr const char* kLinkDbf = "DB/M_Link_10.dbf";
constexpr const char* kLinkDbv = "DB/M_Link_10.dbv";
constexpr const char* kEnglishDbf = "DB/M_English_10.dbf";
constexpr const char* kEnglishDbv = "DB/M_English_10.dbv";

// One way to damage the block an offset field names, given the path of its store, the offset and
// the block's length word.
using BlockDamage = void (*)(const std::string& store, uint32_t offset, uint32_t length);

const BlockDamage kBlockDamages[] = {
    // No zero byte left among its bytes: a text without its end.
    [](const std::string& store, uint32_t offset, uint32_t length) {
        SetByte(store, offset + kBlockLengthSize + length - 1, 'x');
    },
    // Its first byte zero: an empty text.
    [](const std::string& store, uint32_t offset, uint32_t) {
        SetByte(store, offset + kBlockLengthSize, 0);
    },
    // A zero after its first byte: the text ends there.
    [](const std::string& store, uint32_t offset, uint32_t) {
        SetByte(store, offset + kBlockLengthSize + 1, 0);
    },
    // Its length word running past the store.
    [](const std::string& store, uint32_t offset, uint32_t) {
        SetStoreWord(store, offset, 0x7FFFFFF0);
    },
};

// The length word of the block at offset of a store.
uint32_t LengthWord(const std::string& store, uint32_t offset) {
    return table_file::LoadLE(ReadWholeFile(store), offset, kBlockLengthSize);
}

void DamageBlock(BlockDamage damage, const std::string& store, uint32_t offset) {
    damage(store, offset, LengthWord(store, offset));
}

TEST(SetReader, ReadsEveryTextAsTheWindowDoes) {
    const DemoFolder db;
    // Each damage to the translation of a Link record that shows its own, and to the source of
    // the record after it.
    uint32_t n = 1;
    for (const BlockDamage damage : kBlockDamages) {
        while (FieldUInt(db.Path(kLinkDbf), n, kLinkText) == 0 ||
               FieldUInt(db.Path(kLinkDbf), n, kLinkLinkTo) != n) {
            ++n;
        }
        DamageBlock(damage, db.Path(kLinkDbv), FieldUInt(db.Path(kLinkDbf), n, kLinkText));
        const uint32_t source = FieldUInt(db.Path(kLinkDbf), n + 1, kLinkRecordNum);
        DamageBlock(damage, db.Path(kEnglishDbv),
                    FieldUInt(db.Path(kEnglishDbf), source, kEnglishText));
        ++n;
    }
    // An offset that is not a multiple of 8, in each store.
    SetFieldUInt(db.Path(kLinkDbf), n, kLinkComment, 12);
    SetFieldUInt(db.Path(kEnglishDbf), FieldUInt(db.Path(kLinkDbf), n, kLinkRecordNum),
                 kEnglishText, 12);

    const std::vector<LinkRecordView> shown = db.ShownRecords(0);
    const SetFiles files = SetFilesOf(db.Root(), 0);
    CDbfTable english;
    CDbfTable link;
    ASSERT_FALSE(OpenReadOnly(english, files.english));
    ASSERT_FALSE(OpenReadOnly(link, files.link));
    const SetReader reader(&english, link);
    ASSERT_EQ(reader.RecordCount(), shown.size());
    for (uint32_t r = 1; r <= reader.RecordCount(); ++r) {
        EXPECT_EQ(reader.English(r), shown[r - 1].english) << r;
        EXPECT_EQ(reader.Translation(r), shown[r - 1].russian) << r;
        EXPECT_EQ(reader.Comment(r), shown[r - 1].comment) << r;
    }
}

}  // namespace
