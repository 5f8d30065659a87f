#include "dbf/dbf_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/bytes.h"
#include "dbf/dbf_date.h"
#include "dbf/dbf_format.h"
#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

using namespace dbf_format;

// One field of every kind the engine knows, and one it does not.
DbfWriter KindsTable() {
    return DbfWriter({BinaryField("TEXT", 4),
                      {"NAME", 'C', 8},
                      {"AMOUNT", 'N', 5},
                      {"PRICE", 'N', 6, 2},
                      {"DAY", 'D', 8},
                      {"OK", 'L', 1},
                      {"RAW", 'c', 3},
                      {"MEMO", 'M', 10},
                      {"FLAGGED", 'C', 4, 0, 0x46}});
}

// A table of n records whose "TEXT" holds the record's number.
DbfWriter NumberedTable(uint32_t n) {
    DbfWriter writer({BinaryField("TEXT", 4), BinaryField("COMMENT", 4)});
    for (uint32_t i = 1; i <= n; ++i) {
        std::vector<uint8_t> record = writer.NewRecord();
        writer.SetUInt(record, "TEXT", i);
        writer.AddRecord(record);
    }
    return writer;
}

// A table of the one field, a record for each text, which fills the field.
DbfWriter OneFieldTable(const FieldSpec& field, const std::vector<std::string_view>& texts) {
    DbfWriter writer({field});
    for (const std::string_view text : texts) {
        std::vector<uint8_t> record = writer.NewRecord();
        writer.SetText(record, field.name, text);
        writer.AddRecord(record);
    }
    return writer;
}

std::string Write(const TempDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.File(name);
    WriteWholeFile(path, bytes);
    return path;
}

int32_t TodayIn(const uint8_t* header) {
    return CDbfDate::ToDayNumber(1900 + header[1], header[2], header[3]);
}

std::string TextOf(const uint8_t* value) {
    return reinterpret_cast<const char*>(value);
}

}  // namespace

TEST(DbfTable, RecordCountIsWhatTheFileHoldsAndIsStoredOnClose) {
    TempDir dir;
    std::vector<uint8_t> bytes = NumberedTable(60).Bytes();
    StoreU32(&bytes[kRecordCountAt], 100);
    const std::string path = Write(dir, "short.dbf", bytes);

    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapWrite, modeNone));
    EXPECT_EQ(table.GetRecordCount(), 60u);  // the 0x1A after the last record is ignored
    table.Close();
    EXPECT_EQ(LoadU32(&ReadWholeFile(path)[kRecordCountAt]), 60u);
}

TEST(DbfTable, DamagedHeadersGiveNoRecordsInsteadOfAFault) {
    const std::vector<uint8_t> good = NumberedTable(3).Bytes();
    const struct {
        const char* fault;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"record length 0",
         [&] {
             auto b = good;
             StoreU16(&b[kRecordLengthAt], 0);
             return b;
         }()},
        {"header length past the end",
         [&] {
             auto b = good;
             StoreU16(&b[kHeaderLengthAt], 60000);
             return b;
         }()},
        {"file shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = Write(dir, "damaged.dbf", c.bytes);
        for (int mode : {modeMapRead, modeFile}) {
            CDbfTable table;
            const bool opened = table.Open(path.c_str(), nullptr, mode, modeNone);
            EXPECT_EQ(table.GetRecordCount(), 0u) << c.fault;
            EXPECT_EQ(table.GetRecord(1), nullptr) << c.fault;
            // File mode reads whole descriptors and refuses what it cannot read.
            EXPECT_TRUE(opened || mode == modeFile) << c.fault;
        }
    }
}

TEST(DbfTable, ReopeningOnAShortFileForgetsThePreviousHeader) {
    TempDir dir;
    const std::vector<uint8_t> good = NumberedTable(3).Bytes();
    const std::string goodPath = Write(dir, "good.dbf", good);
    const std::string shortPath =
        Write(dir, "short.dbf", std::vector<uint8_t>(good.begin(), good.begin() + 8));
    CDbfTable table;
    ASSERT_TRUE(table.Open(goodPath.c_str(), nullptr, modeMapRead, modeNone));
    table.Close();
    ASSERT_TRUE(table.Open(shortPath.c_str(), nullptr, modeMapRead, modeNone));
    EXPECT_EQ(table.GetHeaderLength(), 0u);
    EXPECT_EQ(table.GetRecordLength(), 0u);
    EXPECT_EQ(table.GetRecordCount(), 0u);
}

TEST(DbfTable, DescriptorsEndAtTheTerminatorOrTheHeaderLength) {
    TempDir dir;
    DbfWriter writer({BinaryField("TEXT", 4), BinaryField("COMMENT", 4)});
    const std::vector<uint8_t> proper = writer.Bytes();

    std::vector<uint8_t> noFields = proper;  // the terminator in the place of the first field
    noFields[kHeaderSize] = kDescriptorEnd;

    std::vector<uint8_t> lineFeed = proper;  // 0x0A instead of the terminator
    const size_t terminator = kHeaderSize + 2 * kDescriptorSize;
    lineFeed[terminator] = 0x0A;

    std::vector<uint8_t> gap = proper;  // bytes between the terminator and record 1
    gap.insert(gap.begin() + terminator + 1, 263, 0xEE);
    StoreU16(&gap[kHeaderLengthAt], static_cast<uint16_t>(LoadU16(&gap[kHeaderLengthAt]) + 263));

    const struct {
        const char* name;
        const std::vector<uint8_t>& bytes;
        uint32_t fields;
    } cases[] = {
        {"proper", proper, 2}, {"none", noFields, 0}, {"line feed", lineFeed, 2}, {"gap", gap, 2}};
    for (const auto& c : cases) {
        const std::string path = Write(dir, "t.dbf", c.bytes);
        for (int mode : {modeMapRead, modeFile}) {
            CDbfTable table;
            ASSERT_TRUE(table.Open(path.c_str(), nullptr, mode, modeNone)) << c.name;
            EXPECT_EQ(table.GetFieldCount(), c.fields) << c.name << " mode " << mode;
        }
    }
}

TEST(DbfTable, FieldsAreFoundByNameIgnoringCase) {
    TempDir dir;
    const std::string path = Write(dir, "t.dbf", KindsTable().Bytes());
    CDbfTable table;
    EXPECT_EQ(table.FindField("TEXT"), nullptr);  // not open
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    CDbfField* field = table.FindField("text");
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetName(), "TEXT");
    EXPECT_EQ(field->GetOffset(), 1u);
    EXPECT_EQ(table.FindField("Amount")->GetOffset(), 13u);
    EXPECT_EQ(table.FindField("AMOUNT")->GetIndex(), 2);
    EXPECT_EQ(table.FindField("nothing"), nullptr);
}

TEST(DbfTable, FieldNamesMatchAsTheyFoldAndTheFirstOfANameWins) {
    // Names of ten characters (the most a descriptor holds), names that differ only in bytes
    // outside a-z, and two fields of one name.
    DbfWriter writer({BinaryField("TEN_CHARS1", 1), BinaryField("DUP", 1), BinaryField("dup", 1),
                      BinaryField("A@", 1), BinaryField("A[", 1), BinaryField("\xE9T\xC9", 1)});
    TempDir dir;
    const std::string path = Write(dir, "t.dbf", writer.Bytes());
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    const struct {
        const char* name;
        int index;  // -1: not found
    } cases[] = {
        {"ten_chars1", 0}, {"TEN_CHARS1X", -1}, {"TEN_CHARS", -1}, {"Dup", 1},
        {"a@", 3},         {"A`", -1},          {"a[", 4},         {"A{", -1},
        {"\xE9t\xC9", 5},  {"\xC9T\xC9", -1},   {"", -1},
    };
    for (const auto& c : cases) {
        const CDbfField* field = table.FindField(c.name);
        EXPECT_EQ(field != nullptr ? field->GetIndex() : -1, c.index) << c.name;
    }
}

TEST(DbfTable, EveryFieldOfAWideTableIsFoundByName) {
    std::vector<FieldSpec> fields;
    for (int i = 0; i < 250; ++i) {
        fields.push_back(BinaryField("F" + std::to_string(i), 1));
    }
    TempDir dir;
    const std::string path = Write(dir, "wide.dbf", DbfWriter(fields).Bytes());
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    ASSERT_EQ(table.GetFieldCount(), 250u);
    for (int i = 0; i < 250; ++i) {
        const std::string name = "f" + std::to_string(i);
        const CDbfField* field = table.FindField(name.c_str());
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->GetIndex(), i);
    }
    EXPECT_EQ(table.FindField("F250"), nullptr);
}

TEST(DbfField, DecodesEachKind) {
    DbfWriter writer = KindsTable();
    std::vector<uint8_t> record = writer.NewRecord();
    writer.SetUInt(record, "TEXT", 0x12345678);
    writer.SetText(record, "NAME", "ab  ");
    writer.SetText(record, "AMOUNT", "   42");
    writer.SetText(record, "PRICE", "  1.50");
    writer.SetText(record, "DAY", "20040123");
    writer.SetText(record, "OK", "t");
    writer.SetBytes(record, "RAW", "\x01\x00\x02", 3);
    writer.SetText(record, "FLAGGED", std::string_view("x\0yz", 4));
    writer.AddRecord(record);
    TempDir dir;
    const std::string path = Write(dir, "t.dbf", writer.Bytes());
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    const uint8_t* r = table.GetRecord(1);
    ASSERT_NE(r, nullptr);

    EXPECT_EQ(table.FindField("TEXT")->GetUInt32(r), 0x12345678u);
    EXPECT_EQ(TextOf(table.FindField("NAME")->GetValue(r)), "ab      ");
    int64_t number;
    std::memcpy(&number, table.FindField("AMOUNT")->GetValue(r), sizeof number);
    EXPECT_EQ(number, 42);
    std::memcpy(&number, table.FindField("PRICE")->GetValue(r), sizeof number);
    EXPECT_EQ(number, 0);  // decimals are not read
    int32_t day;
    std::memcpy(&day, table.FindField("DAY")->GetValue(r), sizeof day);
    EXPECT_EQ(day, 38008);
    EXPECT_EQ(table.FindField("OK")->GetValue(r)[0], 0);  // only 'T' is true
    const uint8_t* raw = table.FindField("RAW")->GetValue(r);
    EXPECT_EQ(std::vector<uint8_t>(raw, raw + 4), (std::vector<uint8_t>{1, 0, 2, 0}));
    EXPECT_EQ(table.FindField("MEMO")->GetValue(r), nullptr);
    // A flags byte other than 4 exactly reads as text, up to the first zero byte.
    EXPECT_EQ(TextOf(table.FindField("FLAGGED")->GetValue(r)), "x");
}

TEST(DbfField, NumbersReadDigitsAfterSpacesAndASignAndSaturate) {
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"                   42", 42},
        {"-7", -7},
        {"+5", 5},
        {"12a3", 12},
        {"", 0},
        {" - 5", 0},
        {"999999999999999999", 999999999999999999},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"000000000000000000000000012", 12},
        {"-9223372036854775808", INT64_MIN},
        {"-99999999999999999999999999", INT64_MIN},
    };
    std::vector<std::string_view> texts;
    for (const auto& c : cases) {
        texts.push_back(c.text);
    }
    TempDir dir;
    const std::string path =
        Write(dir, "numbers.dbf", OneFieldTable({"NUMBER", 'N', 27}, texts).Bytes());
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    CDbfField* field = table.FindField("NUMBER");
    for (uint32_t n = 1; n <= std::size(cases); ++n) {
        int64_t value;
        std::memcpy(&value, field->GetValue(table.GetRecord(n)), sizeof value);
        EXPECT_EQ(value, cases[n - 1].value) << cases[n - 1].text;
    }
}

TEST(DbfField, AShorterTextLeavesNothingOfTheOneBefore) {
    const DbfWriter writer = OneFieldTable(
        {"NAME", 'C', 8}, {std::string_view("abcdefgh"), std::string_view("xy\0zzzzz", 8)});
    TempDir dir;
    const std::string path = Write(dir, "texts.dbf", writer.Bytes());
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    CDbfField* field = table.FindField("NAME");
    field->GetValue(table.GetRecord(1));
    const uint8_t* value = field->GetValue(table.GetRecord(2));
    EXPECT_EQ(std::vector<uint8_t>(value, value + 12),
              (std::vector<uint8_t>{'x', 'y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(field->GetUInt32(table.GetRecord(2)), 0x7978u);
}

TEST(DbfField, EncodesEachKindIntoARecordImage) {
    DbfWriter writer = KindsTable();
    writer.AddRecord(writer.NewRecord());
    TempDir dir;
    const std::string path = Write(dir, "t.dbf", writer.Bytes());
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    std::vector<uint8_t> image(table.GetRecord(1), table.GetRecord(1) + table.GetRecordLength());
    const std::vector<uint8_t> before = image;
    auto bytesOf = [&](const char* name) {
        CDbfField* f = table.FindField(name);
        return std::string(image.begin() + f->GetOffset(),
                           image.begin() + f->GetOffset() + f->GetLength());
    };

    const int64_t minusSeven = -7;
    table.FindField("AMOUNT")->SetValue(image.data(), &minusSeven);
    EXPECT_EQ(bytesOf("AMOUNT"), "   -7");
    const int64_t tooWide = 1234567;
    table.FindField("AMOUNT")->SetValue(image.data(), &tooWide);
    EXPECT_EQ(bytesOf("AMOUNT"), "12345");
    table.FindField("NAME")->SetValue(image.data(), "abcdefghij");
    EXPECT_EQ(bytesOf("NAME"), "abcdefgh");
    table.FindField("NAME")->SetValue(image.data(), "ab");
    EXPECT_EQ(bytesOf("NAME"), "ab      ");
    const int32_t day = 38008;
    table.FindField("DAY")->SetValue(image.data(), &day);
    EXPECT_EQ(bytesOf("DAY"), "20040123");
    table.FindField("TEXT")->SetUInt32(image.data(), 0x01020304);
    EXPECT_EQ(bytesOf("TEXT"), "\x04\x03\x02\x01");
    // Bit 4 of the flags byte makes the field binary for writing.
    table.FindField("FLAGGED")->SetValue(image.data(), "\0\1\2\3");
    EXPECT_EQ(bytesOf("FLAGGED"), std::string("\0\1\2\3", 4));

    const std::vector<uint8_t> afterWritableKinds = image;
    const uint8_t anything[8] = {'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T'};
    for (const char* name : {"OK", "RAW", "MEMO", "PRICE"}) {
        table.FindField(name)->SetValue(image.data(), anything);
    }
    EXPECT_EQ(image, afterWritableKinds);
    EXPECT_NE(image, before);
}

TEST(DbfField, FieldReachingPastTheRecordHasNoValueAndIsNeverWritten) {
    DbfWriter writer({BinaryField("TEXT", 4), BinaryField("LONG", 8)});
    writer.AddRecord(writer.NewRecord());
    std::vector<uint8_t> bytes = writer.Bytes();
    StoreU16(&bytes[kRecordLengthAt], 9);  // the record length now ends inside "LONG"
    TempDir dir;
    const std::string path = Write(dir, "t.dbf", bytes);
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    const uint8_t* record = table.GetRecord(1);
    ASSERT_NE(record, nullptr);
    CDbfField* field = table.FindField("LONG");
    EXPECT_FALSE(field->IsInRecord());
    EXPECT_EQ(field->GetValue(record), nullptr);
    std::vector<uint8_t> image(record, record + 9);
    const std::vector<uint8_t> before = image;
    field->SetUInt32(image.data(), 0xFFFFFFFF);
    EXPECT_EQ(image, before);
}

TEST(DbfTable, GetRecordChecksTheNumberAndSetsTheCurrentRecord) {
    TempDir dir;
    const std::string path = Write(dir, "t.dbf", NumberedTable(10).Bytes());
    CDbfTable mapped;
    ASSERT_TRUE(mapped.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    ASSERT_NE(mapped.GetRecord(3), nullptr);
    EXPECT_EQ(mapped.FindField("TEXT")->GetUInt32(mapped.GetRecord(3)), 3u);
    EXPECT_EQ(mapped.GetRecord(0), nullptr);
    EXPECT_EQ(mapped.GetRecord(11), nullptr);
    EXPECT_EQ(mapped.GetCurrentRecord(), 3u);
    mapped.Close();

    CDbfTable file;
    ASSERT_TRUE(file.Open(path.c_str(), nullptr, modeFile, modeNone));
    EXPECT_EQ(file.GetRecord(5), nullptr);
    EXPECT_EQ(file.GetCurrentRecord(), 5u);
}

TEST(DbfTable, ClosingAWritableTableStampsDateCountAndCurrentRecord) {
    for (int mode : {modeMapWrite, modeFile}) {
        TempDir dir;
        std::vector<uint8_t> bytes = NumberedTable(10).Bytes();
        bytes[1] = 104;  // 2004-01-23
        bytes[2] = 1;
        bytes[3] = 23;
        const std::string path = Write(dir, "t.dbf", bytes);
        CDbfTable table;
        ASSERT_TRUE(table.Open(path.c_str(), nullptr, mode, modeNone));
        table.GetRecord(7);
        const int32_t before = CDbfDate::Today();
        table.Close();
        const int32_t after = CDbfDate::Today();
        const std::vector<uint8_t> written = ReadWholeFile(path);
        EXPECT_EQ(LoadU32(&written[24]), 7u) << mode;
        EXPECT_GE(TodayIn(written.data()), before) << mode;
        EXPECT_LE(TodayIn(written.data()), after) << mode;
        bytes[1] = written[1];
        bytes[2] = written[2];
        bytes[3] = written[3];
        StoreU32(&bytes[kCurrentRecordAt], 7);
        EXPECT_EQ(written, bytes) << "nothing else changes, mode " << mode;
    }
}

TEST(DbfTable, ReadOnlyTableIsNeverWritten) {
    TempDir dir;
    const std::vector<uint8_t> bytes = NumberedTable(10).Bytes();
    const std::string path = Write(dir, "t.dbf", bytes);
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    table.GetRecord(7);
    std::vector<uint8_t> image(table.GetRecordLength(), 0);
    EXPECT_FALSE(table.WriteRecord(1, image.data()));
    table.Close();
    EXPECT_EQ(ReadWholeFile(path), bytes);
}

TEST(DbfTable, WriteRecordChangesOnlyThatRecord) {
    TempDir dir;
    const std::string path = Write(dir, "t.dbf", NumberedTable(10).Bytes());
    CDbfTable table;
    ASSERT_TRUE(table.Open(path.c_str(), nullptr, modeMapWrite, modeNone));
    table.GetRecord(2);
    std::vector<uint8_t> image(table.GetRecord(4), table.GetRecord(4) + table.GetRecordLength());
    CDbfField* text = table.FindField("TEXT");
    text->SetUInt32(image.data(), 444);
    EXPECT_FALSE(table.WriteRecord(0, image.data()));
    EXPECT_FALSE(table.WriteRecord(11, image.data()));
    EXPECT_TRUE(table.WriteRecord(4, image.data()));
    EXPECT_EQ(table.GetCurrentRecord(), 4u);  // set by GetRecord, not by WriteRecord
    for (uint32_t n = 1; n <= 10; ++n) {
        EXPECT_EQ(text->GetUInt32(table.GetRecord(n)), n == 4 ? 444u : n);
    }
}

TEST(DbfTable, TextStoreModes) {
    TempDir dir;
    const std::string table = Write(dir, "t.dbf", NumberedTable(2).Bytes());
    TextStoreWriter store;
    store.Append("first");
    const std::string text = Write(dir, "t.dbv", store.Bytes());
    const std::string tiny = Write(dir, "tiny.dbv", {1, 2, 3, 4, 5, 6, 7});
    const std::string missing = dir.File("missing.dbv");

    const struct {
        int mode;
        const std::string& textPath;
        int textMode;
        bool opens;
        bool hasStore;
    } cases[] = {
        {modeMapRead, text, modeMapRead, true, true},
        {modeMapWrite, text, modeFile, true, true},
        {modeMapWrite, text, modeNone, true, false},
        {modeFile, text, modeNone, true, false},
        {modeMapRead, text, modeNone, false, false},
        {modeMapRead, tiny, modeMapRead, false, false},
        {modeMapRead, missing, modeFile, false, false},
        {modeMapRead, text, 7, false, false},
    };
    for (const auto& c : cases) {
        CDbfTable t;
        EXPECT_EQ(t.Open(table.c_str(), c.textPath.c_str(), c.mode, c.textMode), c.opens)
            << c.mode << "/" << c.textMode << " " << c.textPath;
        EXPECT_EQ(t.IsOpen(), c.opens);
        EXPECT_EQ(t.GetTextData() != nullptr || t.GetTextFile().IsValid(), c.hasStore);
        if (!c.opens) {
            // A failed open holds no file: the table can be mapped for writing at once.
            CDbfTable writer;
            EXPECT_TRUE(writer.Open(table.c_str(), nullptr, modeMapWrite, modeNone));
        }
    }
}

TEST(DbfTable, RefusesBadPathsAndUnknownVersionsInFileMode) {
    TempDir dir;
    std::vector<uint8_t> bytes = NumberedTable(1).Bytes();
    bytes[0] = 0x04;
    const std::string path = Write(dir, "t.dbf", bytes);
    CDbfTable table;
    EXPECT_FALSE(table.Open(path.c_str(), nullptr, modeFile, modeNone));
    EXPECT_TRUE(table.Open(path.c_str(), nullptr, modeMapRead, modeNone));
    table.Close();
    const std::string longPath = path + std::string(261, '/');
    EXPECT_FALSE(table.Open(longPath.c_str(), nullptr, modeMapRead, modeNone));
    EXPECT_FALSE(table.Open(path.c_str(), longPath.c_str(), modeMapWrite, modeNone));
    EXPECT_FALSE(table.Open("", nullptr, modeMapRead, modeNone));
    EXPECT_FALSE(table.Open(path.c_str(), nullptr, modeNone, modeNone));
}

TEST(DbfTable, NamesKeepTheirFirst259Characters) {
    CDbfTable table;
    table.SetName(std::string(300, 'n').c_str());
    EXPECT_EQ(std::strlen(table.GetName()), 259u);
}
