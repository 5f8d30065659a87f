// Real dBase files from other projects: each opens read-only and gives the record count and
// field list that a careful reader of this layout gives, and no field of any record faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>

#include "dbf/dbf_table.h"
#include "tests/support/temp_dir.h"

namespace {

struct CorpusFile {
    const char* path;  // under the corpus folder
    uint32_t records;
    int fields;              // -1: not checked
    const char* firstField;  // "NAME KIND LENGTH"
    const char* lastField;
};

const CorpusFile kCorpus[] = {
    {"dbffile/PYACFL.DBF", 45, 20, "AFACCD C 2", "AFPSDS C 20"},
    {"dbffile/WSPMST.DBF", 6802, 32, "PROCODE C 15", "CT_QTY2 N 10"},
    {"dbffile/dbase_03.dbf", 14, 31, "Point_ID C 12", "Point_ID N 9"},
    {"dbffile/dbase_03_fixed.dbf", 14, 31, "Point_ID C 12", "Point_ID2 N 9"},
    {"dbffile/dbase_31.dbf", 77, 11, "PRODUCTID I 4", "_NullFlags 0 1"},
    {"dbffile/dbase_83.dbf", 67, 15, "ID N 19", "ACTIVE L 1"},
    {"dbffile/dbase_8b.dbf", 10, 6, "CHARACTER C 100", "MEMO M 10"},
    {"dbffile/dbase_8b_missing_memo.dbf", 10, 6, "CHARACTER C 100", "MEMO M 10"},
    {"dbffile/dbase_currency.dbf", 2, 11, "HCODE C 5", "BG C 2"},
    {"dbffile/dbase_not_latin1.dbf", 2, 10,
     "\xAF"
     "b\xA5"
     "D\xA9"
     "m\xA6"
     "W C 8",
     "\xB5"
     "n\xA4"
     "J\xA4"
     "\xE9"
     "\xB4"
     "\xC1"
     " D 8"},
    {"dbffile/vfp9_30.dbf", 3, 6, "FIELD1 C 20", "FIELD6 L 1"},
    {"dbffile/vfp9_30_memo.dbf", 3, 6, "ID N 10", "TIME T 8"},
    {"dbffile/vfp9_memo_bs1.dbf", 5, 2, "CODE C 10", "NOTES M 4"},
    {"dbffile/vfp_gb2312_memo.dbf", 4247, 8, "DOCID I 4", "_NullFlags 0 1"},
    {"dbfread/invalid_value.dbf", 3, 2, "NAME C 16", "BIRTHDATE D 8"},
    {"dbfread/memotest.dbf", 3, 3, "NAME C 16", "MEMO M 4"},
    {"dbfread/no_memofile.dbf", 3, 3, "NAME C 16", "MEMO M 4"},
    {"dbfread/people.dbf", 3, 2, "NAME C 16", "BIRTHDATE D 8"},
    {"infused/calls.dbf", 16, 6, "CALL_ID I 4", "NOTES M 4"},
    {"infused/contacts.dbf", 5, 29, "CONTACT_ID I 4", "CONTACTS_I C 254"},
    {"infused/cp1251.dbf", 4, 2, "RN N 4", "NAME C 100"},
    {"infused/dbase_02.dbf", 0, 0, "", ""},
    {"infused/dbase_03.dbf", 14, 31, "Point_ID C 12", "Point_ID N 9"},
    {"infused/dbase_03_cyrillic.dbf", 2, 2,
     "\xD0"
     "\xA8"
     "\xD0"
     "\x90"
     "\xD0"
     "\xA0"
     " C 25",
     "\xD0"
     "\x9F"
     "\xD0"
     "\x9B"
     "\xD0"
     "\x9E"
     "\xD0"
     "\xA9"
     "\xD0"
     "\x90"
     " N 15"},
    {"infused/dbase_30.dbf", 34, 145, "ACCESSNO C 15", "PPID C 36"},
    {"infused/dbase_31.dbf", 77, 11, "PRODUCTID I 4", "_NullFlags 0 1"},
    {"infused/dbase_32.dbf", 1, 2, "NAME V 250", "_NullFlags 0 1"},
    {"infused/dbase_83.dbf", 67, 15, "ID N 19", "ACTIVE L 1"},
    {"infused/dbase_83_missing_memo.dbf", 67, 15, "ID N 19", "ACTIVE L 1"},
    {"infused/dbase_8b.dbf", 10, 6, "CHARACTER C 100", "MEMO M 10"},
    {"infused/dbase_8b_incorrect_record_count.dbf", 10, 6, "CHARACTER C 100", "MEMO M 10"},
    // Level-7 descriptors are 48 bytes long: read as this layout, they describe nothing.
    {"infused/dbase_8c.dbf", 10, -1, "", ""},
    {"infused/dbase_f5.dbf", 975, 59, "NF N 5", "GHD C 15"},
    {"infused/mazovia.dbf", 2, 2, "A1 C 10", "A2 C 7"},
    {"infused/polygon.dbf", 1, 0, "", ""},
    {"infused/setup.dbf", 3, 2, "KEY_NAME C 50", "VALUE I 4"},
    {"infused/types.dbf", 2, 2, "CONTACT_TY I 4", "CONTACT_T2 C 50"},
    {"mbostock/boolean-property.dbf", 9, 1, "foo L 1", "foo L 1"},
    {"mbostock/date-property.dbf", 3, 1, "date D 8", "date D 8"},
    {"mbostock/empty.dbf", 0, 0, "", ""},
    {"mbostock/latin1-property.dbf", 1, 1, "name C 80", "name C 80"},
    {"mbostock/mixed-properties.dbf", 3, 2, "foo N 10", "bar C 80"},
    {"mbostock/multipoints.dbf", 2, 1, "FID N 11", "FID N 11"},
    {"mbostock/null.dbf", 9, 1, "FID N 11", "FID N 11"},
    {"mbostock/number-null-property.dbf", 4, 3, "name C 254", "avg_temp N 18"},
    {"mbostock/number-property.dbf", 3, 1, "foo N 10", "foo N 10"},
    {"mbostock/points.dbf", 9, 1, "FID N 11", "FID N 11"},
    {"mbostock/polygons.dbf", 3, 1, "FID N 11", "FID N 11"},
    {"mbostock/polylines.dbf", 2, 1, "FID N 11", "FID N 11"},
    {"mbostock/singleton.dbf", 1, 1, "FID N 11", "FID N 11"},
    {"mbostock/string-property.dbf", 3, 1, "foo C 80", "foo C 80"},
    {"mbostock/utf8-property.dbf", 1, 1,
     "\xE2"
     "\x98"
     "\x83"
     " C 80",
     "\xE2"
     "\x98"
     "\x83"
     " C 80"},
    {"shapelib/3dpoints.dbf", 22, 1, "Z N 2", "Z N 2"},
    {"shapelib/CoHI_GCS12.dbf", 4, 8, "atlas_stco C 5", "cntyn N 3"},
    {"shapelib/anno.dbf", 201, 10, "NAME_ N 11", "TEXT C 254"},
    {"shapelib/brklinz.dbf", 122, 1, "ID N 8", "ID N 8"},
    {"shapelib/cities.dbf", 36, 4, "NAME C 51", "POPULATION N 11"},
    {"shapelib/csah.dbf", 124, 9, "HWY_ N 11", "MVQ_CLASS N 10"},
    {"shapelib/drainage.dbf", 6, 1, "SYSTEM C 22", "SYSTEM C 22"},
    {"shapelib/lakes.dbf", 3, 2, "AREA N 12", "NAME C 25"},
    {"shapelib/masspntz.dbf", 815, 1, "ID N 8", "ID N 8"},
    {"shapelib/mpatch3.dbf", 473, 8, "AREA N 13", "LONGFIELD N 20"},
    {"shapelib/multipatch.dbf", 1, 1, "ID N 11", "ID N 11"},
    {"shapelib/multipnt.dbf", 1, 29, "AREA N 12", "AA N 8"},
    {"shapelib/pline.dbf", 460, 19, "FNODE_ N 11", "CMPN C 30"},
    {"shapelib/polygon.dbf", 474, 29, "AREA N 12", "AA N 8"},
    {"shapelib/rivers.dbf", 30, 2, "NAME C 40", "SYSTEM C 40"},
    {"shapelib/roads.dbf", 105, 7, "LENGTH N 12", "ROUTE C 40"},
    {"shapelib/roads_rt.dbf", 28, 1, "ROUTE C 40", "ROUTE C 40"},
    {"shapelib/states.dbf", 32, 3, "AREA N 12", "NAME C 25"},
};

void PrintTo(const CorpusFile& file, std::ostream* out) {
    *out << file.path;
}

// Version bytes that file mode accepts.
bool IsKnownVersion(uint8_t version) {
    const uint8_t known[] = {0x02, 0x03, 0x30, 0x43, 0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
    return std::find(std::begin(known), std::end(known), version) != std::end(known);
}

bool HasValueKind(char kind) {
    return std::string_view("CcDLN").find(kind) != std::string_view::npos;
}

std::string Describe(const CDbfField* field) {
    return std::string(field->GetName()) + " " + field->GetType() + " " +
           std::to_string(field->GetLength());
}

class Corpus : public testing::TestWithParam<CorpusFile> {
protected:
    std::string Path() const { return std::string(NORVEX_CORPUS_DIR) + "/" + GetParam().path; }
};

}  // namespace

TEST_P(Corpus, MappedReadOnlyGivesCountFieldsAndEveryValue) {
    const CorpusFile& file = GetParam();
    CDbfTable table;
    ASSERT_TRUE(table.Open(Path().c_str(), nullptr, modeMapRead, modeNone));
    EXPECT_EQ(table.GetRecordCount(), file.records);
    if (file.fields >= 0) {
        ASSERT_EQ(table.GetFieldCount(), static_cast<uint32_t>(file.fields));
    }
    if (file.fields > 0) {
        EXPECT_EQ(Describe(table.GetField(0)), file.firstField);
        EXPECT_EQ(Describe(table.GetField(table.GetFieldCount() - 1)), file.lastField);
    }
    for (uint32_t n = 1; n <= table.GetRecordCount(); ++n) {
        const uint8_t* record = table.GetRecord(n);
        ASSERT_NE(record, nullptr) << n;
        for (uint32_t f = 0; f < table.GetFieldCount(); ++f) {
            CDbfField* field = table.GetField(f);
            const bool hasValue = field->GetValue(record) != nullptr;
            EXPECT_EQ(hasValue, field->IsInRecord() && HasValueKind(field->GetType()))
                << Describe(field);
        }
    }
}

TEST_P(Corpus, FileModeAgreesWhereItAcceptsTheVersion) {
    const CorpusFile& file = GetParam();
    CDbfTable mapped;
    ASSERT_TRUE(mapped.Open(Path().c_str(), nullptr, modeMapRead, modeNone));
    const bool known = IsKnownVersion(mapped.GetData()[0]);
    const uint32_t fields = mapped.GetFieldCount();
    mapped.Close();

    // File mode opens for writing and stamps the header at Close: work on a copy.
    TempDir dir;
    const std::string copy = dir.File("copy.dbf");
    std::filesystem::copy_file(Path(), copy);
    CDbfTable table;
    ASSERT_EQ(table.Open(copy.c_str(), nullptr, modeFile, modeNone), known);
    if (known) {
        EXPECT_EQ(table.GetRecordCount(), file.records);
        EXPECT_EQ(table.GetFieldCount(), fields);
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, Corpus, testing::ValuesIn(kCorpus),
                         [](const testing::TestParamInfo<CorpusFile>& info) {
                             std::string name = info.param.path;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return name;
                         });
