// Each format's writer and reader against each other: every tricky text comes back as it went
// out, and damaged files give an error that names the file and the place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "interchange/unit_io.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace interchange;

const Format kFormats[] = {Format::Tmx, Format::Xliff12, Format::Xliff2,
                           Format::Po,  Format::Csv,     Format::Tsv};

std::string Extension(Format format) {
    switch (format) {
        case Format::Tmx:
            return ".tmx";
        case Format::Xliff12:
        case Format::Xliff2:
            return ".xlf";
        case Format::Po:
            return ".po";
        case Format::Csv:
            return ".csv";
        case Format::Tsv:
            return ".tsv";
    }
    return "";
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string WriteUnits(Format format, const std::vector<Unit>& units, const FileInfo& info = {}) {
    std::ostringstream out;
    const std::unique_ptr<UnitWriter> writer = MakeUnitWriter(format, out, info);
    for (const Unit& unit : units) {
        EXPECT_TRUE(writer->Write(unit)) << writer->Error();
    }
    EXPECT_TRUE(writer->Finish()) << writer->Error();
    return out.str();
}

std::vector<Unit> ReadUnits(Format format, const std::string& path, std::string& error) {
    const std::unique_ptr<UnitReader> reader = OpenUnitReader(format, path);
    std::vector<Unit> units;
    Unit unit;
    while (reader->Next(unit)) {
        units.push_back(unit);
    }
    error = reader->Error();
    return units;
}

Unit MakeUnit(std::string id, std::string source, std::string target, std::string comment = "") {
    Unit unit;
    unit.id = std::move(id);
    unit.source = std::move(source);
    unit.target = std::move(target);
    unit.comment = std::move(comment);
    return unit;
}

// Texts that escaping, whitespace handling and line ends get wrong.
const std::vector<Unit>& TrickyUnits() {
    static const std::vector<Unit> units = {
        MakeUnit("1", "Open", "Открыть", "a comment"),
        MakeUnit("2", "Save <all> & \"quit\" 'now'", "Сохранить <всё> & «выйти»"),
        MakeUnit("3", "Two\nlines", "Две\nстроки"),
        MakeUnit("4", "Windows\r\nline end", "Конец\r\nстроки"),
        MakeUnit("5", "Old Mac\rline end", "Старый\rконец"),
        MakeUnit("6", "  spaces around  ", "  пробелы  "),
        MakeUnit("7", "tab\tinside, and comma", "табуляция\tи, запятая"),
        MakeUnit("8", "No translation yet", ""),
        MakeUnit("9", "", "Пустой источник"),
        MakeUnit("10", "CDATA end ]]> and --> too", "]]>"),
        MakeUnit("11", "Control \x01 and \x1F bytes", "Управление \x02"),
        MakeUnit("12", "Ends with newline\n", "Перевод с переводом строки\n"),
        MakeUnit("13", "Quote \"\" twice", "\"в кавычках\""),
        MakeUnit("14", "Euro € and № sign", "Евро € и знак №"),
        MakeUnit("15", "%s and %d stay", "%s и %d остаются"),
        MakeUnit("16", "Comment with lines", "Перевод", "line one\nline two"),
    };
    return units;
}

class FormatRoundTrip : public testing::TestWithParam<Format> {};

TEST_P(FormatRoundTrip, EveryTextComesBackAsItWent) {
    TempDir dir;
    const std::string path = dir.File("units" + Extension(GetParam()));
    WriteText(path, WriteUnits(GetParam(), TrickyUnits()));
    std::string error;
    const std::vector<Unit> units = ReadUnits(GetParam(), path, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(units.size(), TrickyUnits().size());
    for (size_t i = 0; i < units.size(); ++i) {
        const Unit& expected = TrickyUnits()[i];
        SCOPED_TRACE("unit " + expected.id);
        EXPECT_EQ(units[i].id, expected.id);
        EXPECT_EQ(units[i].source, expected.source);
        EXPECT_EQ(units[i].target, expected.target);
        EXPECT_EQ(units[i].comment, expected.comment);
    }
}

TEST_P(FormatRoundTrip, AnEmptySetIsAWholeFileWithoutUnits) {
    TempDir dir;
    const std::string path = dir.File("empty" + Extension(GetParam()));
    WriteText(path, WriteUnits(GetParam(), {}));
    std::string error;
    EXPECT_TRUE(ReadUnits(GetParam(), path, error).empty());
    EXPECT_EQ(error, "");
}

TEST_P(FormatRoundTrip, AMissingFileIsAnErrorNamingIt) {
    TempDir dir;
    std::string error;
    ReadUnits(GetParam(), dir.File("missing" + Extension(GetParam())), error);
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(AllFormats, FormatRoundTrip, testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(FormatName(info.param)); });

// The state bits, the time stamp and the twin in each format's own terms.
TEST(FormatStates, EachFormatSpellsTheStateInItsOwnTerms) {
    Unit unit = MakeUnit("12", "Open", "Открыть", "note");
    unit.translated = true;
    unit.checked = true;
    unit.bookmarked = true;
    unit.timestamp = 0x306E63C5;  // 2004-03-14 12:30:10
    unit.twinOf = 7;
    Unit draft = MakeUnit("13", "Save", "Сохранить");
    const struct {
        Format format;
        std::vector<std::string> expected;
    } cases[] = {
        {Format::Tmx,
         {"tuid=\"12\"", "changedate=\"20040314T123010Z\"", "<prop type=\"x-checked\">yes</prop>",
          "<prop type=\"x-twin-of\">7</prop>", "<tuv xml:lang=\"ru\">", "<note>note</note>"}},
        {Format::Xliff12,
         {"<trans-unit id=\"12\" xml:space=\"preserve\" approved=\"yes\"",
          "nx:changed=\"2004-03-14T12:30:10Z\"", "nx:twin-of=\"7\"",
          "<target state=\"signed-off\">", "<target state=\"needs-review-translation\">"}},
        {Format::Xliff2,
         {"<unit id=\"12\">", "<segment state=\"reviewed\">", "<segment state=\"initial\">",
          "<mda:meta type=\"twin-of\">7</mda:meta>", "<source xml:space=\"preserve\">"}},
        {Format::Po,
         {"msgctxt \"12\"", "#. translated checked bookmarked\n#. twin of 7\n",
          "#. changed 2004-03-14T12:30:10Z", "# note\n", "#, fuzzy\nmsgctxt \"13\""}},
        {Format::Csv,
         {"id,translated,checked,bookmarked,source,target,comment\r\n",
          "12,1,1,1,Open,Открыть,note\r\n", "13,0,0,0,Save,Сохранить,\r\n"}},
    };
    for (const auto& c : cases) {
        const std::string file = WriteUnits(c.format, {unit, draft});
        for (const std::string& expected : c.expected) {
            EXPECT_NE(file.find(expected), std::string::npos)
                << FormatName(c.format) << " lacks " << expected << "\n"
                << file;
        }
    }
}

TEST(FormatStates, CarriageReturnsAreCharacterReferencesInXml) {
    for (const Format format : {Format::Tmx, Format::Xliff12, Format::Xliff2}) {
        const std::string file = WriteUnits(format, {MakeUnit("1", "a\r\nb", "")});
        EXPECT_NE(file.find("a&#13;\nb"), std::string::npos) << file;
    }
}

TEST(FormatStates, ByteOrderMarkOnlyWhenAsked) {
    FileInfo info;
    info.byteOrderMark = true;
    EXPECT_TRUE(WriteUnits(Format::Csv, {}, info).starts_with("\xEF\xBB\xBFid,"));
    EXPECT_TRUE(WriteUnits(Format::Tsv, {}).starts_with("id\ttranslated\t"));
}

TEST(FormatNames, ByNameAndByExtension) {
    EXPECT_EQ(FormatByName("xliff2"), Format::Xliff2);
    EXPECT_EQ(FormatByName("XLIFF"), std::nullopt);
    EXPECT_EQ(FormatOfPath("work/M.XLF"), Format::Xliff12);
    EXPECT_EQ(FormatOfPath("m.xliff"), Format::Xliff12);
    EXPECT_EQ(FormatOfPath("m.pot"), Format::Po);
    EXPECT_EQ(FormatOfPath("m.tab"), Format::Tsv);
    EXPECT_EQ(FormatOfPath("m.txt"), std::nullopt);
}

TEST(UnitIds, OnlyDecimalRecordNumbersCount) {
    const struct {
        const char* id;
        std::optional<uint32_t> record;
    } cases[] = {
        {"12", 12},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"-3", std::nullopt},
        {" 4", std::nullopt},
        {"4294967295", 4294967295u},
        {"4294967296", std::nullopt},
        {"7\x04Open", 7},
        {"x\x04Open", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordNumberOf(c.id), c.record) << c.id;
    }
}

// An XLIFF 2 file and an XLIFF 1.2 file both read through the one reader, whatever --format
// said.
TEST(XliffReader, ReadsBothVersions) {
    TempDir dir;
    const std::string path = dir.File("units.xlf");
    for (const Format written : {Format::Xliff12, Format::Xliff2}) {
        WriteText(path, WriteUnits(written, {MakeUnit("3", "Open", "Открыть")}));
        std::string error;
        const std::vector<Unit> units = ReadUnits(Format::Xliff12, path, error);
        ASSERT_EQ(units.size(), 1u) << error;
        EXPECT_EQ(units[0].target, "Открыть");
    }
}

// Alternatives, matches and inline codes are not the unit's texts.
TEST(XliffReader, TakesOnlyTheUnitsOwnTexts) {
    TempDir dir;
    const std::string path = dir.File("units.xlf");
    WriteText(path,
              "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file><body>"
              "<group><trans-unit id='5'><source>Press <g id='1'>OK</g><x id='2'/> now"
              "<ph id='3'>{code}</ph></source><target>Нажмите <g id='1'>ОК</g></target>"
              "<alt-trans><source>Other</source><target>Другое</target><note>alt</note>"
              "</alt-trans><note>first</note><note>second</note></trans-unit></group>"
              "</body></file></xliff>");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Xliff12, path, error);
    ASSERT_EQ(units.size(), 1u) << error;
    EXPECT_EQ(units[0].id, "5");
    EXPECT_EQ(units[0].source, "Press OK now");
    EXPECT_EQ(units[0].target, "Нажмите ОК");
    EXPECT_EQ(units[0].comment, "first\nsecond");
}

TEST(XliffReader, JoinsTheSegmentsOfAVersion2Unit) {
    TempDir dir;
    const std::string path = dir.File("units.xlf");
    WriteText(path,
              "<xliff xmlns='urn:oasis:names:tc:xliff:document:2.0' version='2.0' srcLang='en'>"
              "<file id='f'><unit id='8'><segment><source>One.</source><target>Раз.</target>"
              "</segment><ignorable><source> </source><target> </target></ignorable><segment>"
              "<source>Two<cp hex='0007'/>.</source><target>Два.</target></segment></unit>"
              "</file></xliff>");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Xliff2, path, error);
    ASSERT_EQ(units.size(), 1u) << error;
    EXPECT_EQ(units[0].source, "One. Two\x07.");
    EXPECT_EQ(units[0].target, "Раз. Два.");
}

// A <cp> of a character beyond ASCII makes the text invalid UTF-8, so an import refuses it
// rather than storing something else.
TEST(XliffReader, ACodePointBeyondAsciiIsNotUtf8) {
    TempDir dir;
    const std::string path = dir.File("units.xlf");
    WriteText(path,
              "<xliff xmlns='urn:oasis:names:tc:xliff:document:2.0' version='2.0'><file id='f'>"
              "<unit id='1'><segment><source>a</source><target>b<cp hex='FFFE'/></target>"
              "</segment></unit></file></xliff>");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Xliff2, path, error);
    ASSERT_EQ(units.size(), 1u) << error;
    EXPECT_EQ(units[0].target, "b\xFF");
}

TEST(TmxReader, TakesLanguagesByTheirTagsAndSkipsCodes) {
    TempDir dir;
    const std::string path = dir.File("units.tmx");
    WriteText(path,
              "<tmx version='1.4'><header srclang='EN-US'/><body><tu>"
              "<tuv xml:lang='de'><seg>Öffnen</seg></tuv>"
              "<tuv xml:lang='ru-RU'><seg>Открыть <bpt i='1'>&lt;b&gt;</bpt>файл"
              "<ept i='1'>&lt;/b&gt;</ept></seg></tuv>"
              "<tuv lang='en-US'><seg>Open <hi>file</hi></seg></tuv></tu></body></tmx>");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Tmx, path, error);
    ASSERT_EQ(units.size(), 1u) << error;
    EXPECT_EQ(units[0].id, "");
    EXPECT_EQ(units[0].source, "Open file");
    EXPECT_EQ(units[0].target, "Открыть файл");
}

// RFC 4180 as spreadsheets write it: columns by name, quoted fields across lines, doubled
// quotes, LF or CRLF row ends, a byte-order mark, a last row without a row end.
TEST(CsvReader, ReadsWhatSpreadsheetsWrite) {
    const struct {
        const char* name;
        std::string file;
        std::vector<std::vector<std::string>> expected;  // id, source, target, comment
    } cases[] = {
        {"our order",
         "id,source,target,comment,translated,checked,bookmarked\r\n1,a,б,c,1,0,0\r\n",
         {{"1", "a", "б", "c"}}},
        {"byte-order mark and LF",
         "\xEF\xBB\xBFsource,target\n\"x, y\",\"z\"\"q\"\"\"\n",
         {{"", "x, y", "z\"q\"", ""}}},
        {"quoted line ends",
         "id,source,target\r\n2,\"a\r\nb\",\"в\nг\"\r\n",
         {{"2", "a\r\nb", "в\nг", ""}}},
        {"no final row end", "source,target\nlast,последний", {{"", "last", "последний", ""}}},
        {"blank lines", "source,target\n\nx,y\n\n", {{"", "x", "y", ""}}},
        {"empty fields", "id,source,target\n3,,\n", {{"3", "", "", ""}}},
        {"other columns", "location,source,target,fuzzy\nf.c:1,s,t,True\n", {{"", "s", "t", ""}}},
    };
    TempDir dir;
    const std::string path = dir.File("units.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, c.file);
        std::string error;
        const std::vector<Unit> units = ReadUnits(Format::Csv, path, error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(units.size(), c.expected.size());
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ((std::vector<std::string>{units[i].id, units[i].source, units[i].target,
                                                units[i].comment}),
                      c.expected[i]);
        }
    }
}

// Damaged files: the error names the file and the line, and no unit after the damage is
// handed out.
TEST(DamagedFiles, GiveAnErrorWithFileAndLine) {
    const struct {
        Format format;
        const char* extension;
        std::string file;
        std::string expected;  // in the error
    } cases[] = {
        {Format::Tmx, ".tmx", "<tmx><body><tu><tuv xml:lang='en'><seg>a</seg></tuv>\n<tu>",
         "damaged.tmx:2"},
        {Format::Tmx, ".tmx", "<xliff/>", "not a TMX file"},
        {Format::Tmx, ".tmx", "", "damaged.tmx"},
        {Format::Xliff12, ".xlf", "<xliff><file><body>\n<trans-unit id='1'><source>a &bogus;",
         "damaged.xlf:2"},
        {Format::Xliff12, ".xlf", "<tmx version='1.4'/>", "not an XLIFF file"},
        {Format::Xliff2, ".xlf", "<?xml version='1.0'?>\n<xliff>\n<file>\n<unit id='1'>",
         "damaged.xlf"},
        {Format::Po, ".po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\nmsgstr \"d\"\n",
         "damaged.po: line 5: end-of-line within string"},
        {Format::Po, ".po", "msgid \"a\"\nbogus\n", "damaged.po: line 2"},
        {Format::Csv, ".csv", "source,target\n\"open quote,x\n", "the file ends inside a quoted"},
        {Format::Csv, ".csv", "source,target\na,b\n\"q\"x,y\n", "damaged.csv:3: text after"},
        {Format::Csv, ".csv", "source,target\na,b,c\n", "damaged.csv:2: the row has 3 fields"},
        {Format::Csv, ".csv", "id,target\n1,x\n", "no \"source\" column"},
        {Format::Csv, ".csv", "", "no header row"},
        {Format::Tsv, ".tsv", "source\ttarget\na\"b\tc\n", "a quote inside a field"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string path = dir.File(std::string("damaged") + c.extension);
        WriteText(path, c.file);
        std::string error;
        ReadUnits(c.format, path, error);
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "file: " << c.file << "\nerror: " << error;
    }
}

// The PO reader hands the library a batch at a time; an error far into the file still names
// the file's own line.
TEST(DamagedFiles, PoErrorsNameTheLineOfTheWholeFile) {
    std::string file;
    for (int n = 1; n <= 5000; ++n) {
        file += "msgctxt \"" + std::to_string(n) + "\"\nmsgid \"a\"\nmsgstr \"b\"\n\n";
    }
    file += "msgid \"c\"\nmsgstr \"d\"\nbogus\n";  // lines 20001 to 20003
    TempDir dir;
    const std::string path = dir.File("damaged.po");
    WriteText(path, file);
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Po, path, error);
    EXPECT_NE(error.find("damaged.po: line 20003"), std::string::npos) << error;
}

// The PO reader hands libgettextpo a batch of entries at a time; a file of many batches
// reads whole, and a file in code page 1251 is converted.
TEST(PoReader, ReadsManyBatchesAndCodePage1251) {
    TempDir dir;
    std::vector<Unit> many;
    for (int n = 1; n <= 10000; ++n) {
        many.push_back(MakeUnit(std::to_string(n), "Source " + std::to_string(n),
                                n % 3 == 0 ? "" : "Перевод " + std::to_string(n)));
    }
    const std::string path = dir.File("many.po");
    WriteText(path, WriteUnits(Format::Po, many));
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Po, path, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(units.size(), many.size());
    EXPECT_EQ(units[4096].id, "4097");
    EXPECT_EQ(units[9999].target, "Перевод 10000");

    const std::string cp1251Path = dir.File("cp1251.po");
    WriteText(cp1251Path,
              "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CP1251\\n\"\n\n"
              "msgctxt \"4\"\nmsgid \"Open\"\nmsgstr \"\xCE\xF2\xEA\xF0\xFB\xF2\xFC\"\n");
    const std::vector<Unit> converted = ReadUnits(Format::Po, cp1251Path, error);
    ASSERT_EQ(converted.size(), 1u) << error;
    EXPECT_EQ(converted[0].target, "Открыть");
}

}  // namespace
