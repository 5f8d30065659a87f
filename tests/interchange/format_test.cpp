// Each format's writer and reader against each other: every tricky text comes back as it went
// out, and damaged files give an error that names the file and the place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "interchange/text_checks.h"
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
        MakeUnit("17", "Context \x04 separator", "Разделитель \x04 контекста", "note \x01\x04\x1F"),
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

// Alternatives and matches are not the unit's texts; its notes are joined.
TEST(XliffReader, TakesOnlyTheUnitsOwnTexts) {
    TempDir dir;
    const std::string path = dir.File("units.xlf");
    WriteText(path,
              "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file><body>"
              "<group><trans-unit id='5'><source>Press <mrk mtype='term'>OK</mrk> now</source>"
              "<target>Нажмите ОК</target><alt-trans><source>Other</source>"
              "<target>Другое</target><note>alt</note></alt-trans><note>first</note>"
              "<note>second</note></trans-unit></group></body></file></xliff>");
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
              "</segment><ignorable><source> </source></ignorable><segment>"
              "<source>Two<cp hex='0007'/>.</source><target>Два.</target></segment></unit>"
              "</file></xliff>");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Xliff2, path, error);
    ASSERT_EQ(units.size(), 1u) << error;
    EXPECT_EQ(units[0].source, "One. Two\x07.");
    EXPECT_EQ(units[0].target, "Раз. Два.");
}

// Each inline code of each format, read in a unit's source and target: what the text comes
// back as, or why it cannot.
TEST(InlineCodes, EachCodeComesBackAsTheNativeTextItStandsFor) {
    const std::string xliff12 =
        "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file><body>";
    const std::string xliff2 =
        "<xliff xmlns='urn:oasis:names:tc:xliff:document:2.0' version='2.0'><file id='f'>";
    const std::string notHeld = ": the file does not hold the native text it stands for";
    const struct {
        const char* name;
        Format format;
        std::string file;
        const char* source;
        const char* target;
        std::string problem;
    } cases[] = {
        {"1.2 ph content", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source>too few <ph id='1'>%s</ph></source><target>"
                   "мало <ph id='1'>%s</ph></target></trans-unit>",
         "too few %s", "мало %s", ""},
        {"1.2 ph without content takes the source's", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source>a <ph id='1'>%d</ph></source><target>"
                   "б <ph id='1'/></target></trans-unit>",
         "a %d", "б %d", ""},
        {"1.2 bpt ept it", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source><bpt id='1'>&lt;b></bpt>bold<ept id='1'>&lt;/b>"
                   "</ept><it id='2' pos='open'>[</it></source><target><bpt id='1'>&lt;b></bpt>"
                   "жирный<ept id='1'>&lt;/b></ept><it id='2' pos='open'>[</it></target>"
                   "</trans-unit>",
         "<b>bold</b>[", "<b>жирный</b>[", ""},
        {"1.2 sub inside a code", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source><ph id='1'>&lt;img alt='<sub>Logo</sub>'></ph>"
                   "</source><target><ph id='1'>&lt;img alt='<sub>Лого</sub>'></ph></target>"
                   "</trans-unit>",
         "<img alt='Logo'>", "<img alt='Лого'>", ""},
        {"1.2 x bx ex with equiv-text", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source>a<x id='1' equiv-text='%s'/><bx id='2' "
                   "equiv-text='{'/>b<ex id='3' equiv-text='}'/></source><target>а<x id='1'/>"
                   "<bx id='2'/>б<ex id='3'/></target></trans-unit>",
         "a%s{b}", "а%s{б}", ""},
        {"1.2 our control character", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source>a<x id='c1' ctype='x-char-0x01'/></source>"
                   "<target>б<x id='c1' ctype='x-char-0x01'/></target></trans-unit>",
         "a\x01", "б\x01", ""},
        {"1.2 mrk is a mark", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source><mrk mtype='x'>a</mrk></source><target>"
                   "<mrk mtype='x'>б</mrk></target></trans-unit>",
         "a", "б", ""},
        {"1.2 g holds no markup", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source><g id='1'>a</g></source><target>б</target>"
                   "</trans-unit>",
         "a", "б", "<g id=\"1\"> in the source: the file does not hold the markup it stands for"},
        {"1.2 x without equiv-text", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source>a<x id='1'/></source><target>б<x id='1'/>"
                   "</target></trans-unit>",
         "a", "б", "<x id=\"1\"> in the source" + notHeld},
        {"1.2 target code the source lacks", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source>a</source><target>б<ph id='7'/></target>"
                   "</trans-unit>",
         "a", "б", "<ph id=\"7\"> in the target" + notHeld},
        {"1.2 unknown element", Format::Xliff12,
         xliff12 + "<trans-unit id='1'><source>a<span>b</span></source><target>б</target>"
                   "</trans-unit>",
         "ab", "б", "<span> in the source: no inline code the format knows"},
        {"2 ph by dataRef and equiv", Format::Xliff2,
         xliff2 + "<unit id='1'><originalData><data id='d1'>%s</data><data id='d2'>&lt;br/>"
                  "<cp hex='0004'/></data></originalData><segment><source>too few "
                  "<ph id='1' dataRef='d1'/><ph id='2' dataRef='d2'/><ph id='3' equiv='%d'/>"
                  "</source><target>мало <ph id='1' dataRef='d1'/><ph id='2' dataRef='d2'/>"
                  "<ph id='3'/></target></segment></unit>",
         "too few %s<br/>\x04%d", "мало %s<br/>\x04%d", ""},
        {"2 pc sc ec", Format::Xliff2,
         xliff2 + "<unit id='1'><originalData><data id='s'>&lt;b></data><data id='e'>&lt;/b>"
                  "</data></originalData><segment><source><pc id='1' dataRefStart='s' "
                  "dataRefEnd='e'>bold</pc> <sc id='2' equiv='['/>x<ec startRef='2' "
                  "equiv=']'/></source><target><pc id='1' dataRefStart='s' dataRefEnd='e'>"
                  "жирный</pc> <sc id='2' equiv='['/>х<ec startRef='2' equiv=']'/></target>"
                  "</segment></unit>",
         "<b>bold</b> [x]", "<b>жирный</b> [х]", ""},
        {"2 mrk sm em are marks", Format::Xliff2,
         xliff2 + "<unit id='1'><segment><source><mrk id='m'>a</mrk><sm id='s'/>b<em "
                  "startRef='s'/></source><target>б</target></segment></unit>",
         "ab", "б", ""},
        {"2 a code point beyond ASCII", Format::Xliff2,
         xliff2 + "<unit id='1'><segment><source>a<cp hex='FFFE'/></source><target>б</target>"
                  "</segment></unit>",
         "a\xEF\xBF\xBE", "б", ""},
        {"2 ph without data", Format::Xliff2,
         xliff2 + "<unit id='1'><segment><source>a</source><target>б<ph id='1' disp='{1}'/>"
                  "</target></segment></unit>",
         "a", "б", "<ph id=\"1\"> (shown as \"{1}\") in the target" + notHeld},
        {"2 data that names no character", Format::Xliff2,
         xliff2 + "<unit id='1'><originalData><data id='d1'>%<cp hex='D800'/></data>"
                  "</originalData><segment><source>a<ph id='1' dataRef='d1'/></source>"
                  "<target>б</target></segment></unit>",
         "a", "б", "<ph id=\"1\"> in the source" + notHeld},
        {"2 dataRef to no data", Format::Xliff2,
         xliff2 + "<unit id='1'><segment><source>a<ph id='1' dataRef='d9'/></source>"
                  "<target>б</target></segment></unit>",
         "a", "б", "<ph id=\"1\"> in the source" + notHeld},
        {"tmx codes and hi", Format::Tmx,
         "<tmx><header srclang='en'/><body><tu><tuv xml:lang='en'><seg><bpt i='1'>&lt;b>"
         "</bpt>bold<ept i='1'>&lt;/b></ept><ph x='2'>%s</ph><it pos='end'>]</it><ut>{u}</ut>"
         "<hi>hi</hi><ph type='x-char-0x1F'/></seg></tuv><tuv xml:lang='ru'><seg>жирный"
         "</seg></tuv></tu>",
         "<b>bold</b>%s]{u}hi\x1F", "жирный", ""},
        {"tmx empty ph", Format::Tmx,
         "<tmx><header srclang='en'/><body><tu><tuv xml:lang='en'><seg>a</seg></tuv>"
         "<tuv xml:lang='ru'><seg>б<ph x='1'/></seg></tuv></tu>",
         "a", "б", "<ph x=\"1\"> in the target" + notHeld},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.format == Format::Tmx ? "codes.tmx" : "codes.xlf");
        const char* end = c.format == Format::Tmx      ? "</body></tmx>"
                          : c.format == Format::Xliff2 ? "</file></xliff>"
                                                       : "</body></file></xliff>";
        WriteText(path, c.file + end);
        std::string error;
        const std::vector<Unit> units = ReadUnits(c.format, path, error);
        ASSERT_EQ(units.size(), 1u) << error;
        EXPECT_EQ(units[0].codeProblem, c.problem);
        if (c.problem.empty()) {
            EXPECT_EQ(units[0].source, c.source);
            EXPECT_EQ(units[0].target, c.target);
        }
    }
}

// What each format says of a target that is not final, and of one that is.
TEST(States, EachFormatsMarksOfATargetThatIsNotFinal) {
    const auto xliff12 = [](const std::string& unit) {
        return "<xliff version='1.2'><file><body>" + unit + "</body></file></xliff>";
    };
    const auto target12 = [&](const std::string& attributes) {
        return xliff12("<trans-unit id='1'><source>a</source><target " + attributes +
                       ">б</target></trans-unit>");
    };
    const auto xliff2 = [](const std::string& segments) {
        return "<xliff version='2.0'><file id='f'><unit id='1'>" + segments +
               "</unit></file></xliff>";
    };
    const std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    const struct {
        Format format;
        std::string file;
        const char* notFinal;
    } cases[] = {
        {Format::Po, po + "#, fuzzy\nmsgid \"a\"\nmsgstr \"б\"\n", "fuzzy"},
        {Format::Po, po + "#, c-format\nmsgid \"a\"\nmsgstr \"б\"\n", ""},
        {Format::Xliff12, target12("state='new'"), "state=\"new\""},
        {Format::Xliff12, target12("state='needs-translation'"), "state=\"needs-translation\""},
        {Format::Xliff12, target12("state='needs-adaptation'"), "state=\"needs-adaptation\""},
        {Format::Xliff12, target12("state='needs-l10n'"), "state=\"needs-l10n\""},
        {Format::Xliff12, target12("state='needs-review-adaptation'"),
         "state=\"needs-review-adaptation\""},
        {Format::Xliff12, target12("state='needs-review-l10n'"), "state=\"needs-review-l10n\""},
        {Format::Xliff12, target12("state='needs-review-translation'"),
         "state=\"needs-review-translation\""},
        {Format::Xliff12, target12("state='translated'"), ""},
        {Format::Xliff12, target12("state='final'"), ""},
        {Format::Xliff12, target12("state='signed-off'"), ""},
        {Format::Xliff12,
         xliff12("<trans-unit id='1' approved='no'><source>a</source><target>б</target>"
                 "</trans-unit>"),
         "approved=\"no\""},
        {Format::Xliff12,
         xliff12("<trans-unit id='1' approved='yes'><source>a</source><target>б</target>"
                 "</trans-unit>"),
         ""},
        {Format::Xliff2,
         xliff2("<segment state='initial'><source>a</source><target>б</target></segment>"),
         "state=\"initial\""},
        {Format::Xliff2,
         xliff2("<segment state='translated'><source>a</source><target>б</target></segment>"
                "<segment><source>c</source></segment>"),
         "a segment has no target"},
        {Format::Xliff2,
         xliff2("<segment state='reviewed'><source>a</source><target>б</target></segment>"), ""},
        {Format::Xliff2,
         xliff2("<segment state='final'><source>a</source><target>б</target></segment>"), ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.File(c.format == Format::Po ? "state.po" : "state.xlf");
        WriteText(path, c.file);
        std::string error;
        const std::vector<Unit> units = ReadUnits(c.format, path, error);
        ASSERT_EQ(units.size(), 1u) << error;
        EXPECT_EQ(units[0].notFinal, c.notFinal);
    }
}

// What a file says of where its units come from, and whether their ids are record numbers.
TEST(Claims, EachFormatSaysWhereItsUnitsComeFrom) {
    FileInfo info;
    info.original = "U_English_10";
    const std::vector<Unit> one = {MakeUnit("1", "a", "б")};
    const struct {
        Format format;
        std::string file;
        FileClaims claims;
    } cases[] = {
        {Format::Xliff12,
         WriteUnits(Format::Xliff12, one, info),
         {"U_English_10", "en", "ru", true}},
        {Format::Xliff2, WriteUnits(Format::Xliff2, one, info), {"U_English_10", "en", "ru", true}},
        {Format::Tmx, WriteUnits(Format::Tmx, one, info), {"U_English_10", "en", "", true}},
        {Format::Po, WriteUnits(Format::Po, one, info), {"U_English_10", "", "ru", true}},
        {Format::Csv, WriteUnits(Format::Csv, one, info), {"", "", "", true}},
        {Format::Xliff12,
         "<xliff version='1.1'><file original='cf.po' source-language='en-US'><body>"
         "<trans-unit id='2'><source>a</source></trans-unit></body></file></xliff>",
         {"cf.po", "en-US", "", false}},
        {Format::Tmx,
         "<tmx><header srclang='en' creationtool='Translate Toolkit'/><body><tu><tuv "
         "xml:lang='en'><seg>a</seg></tuv></tu></body></tmx>",
         {"", "en", "", false}},
        {Format::Csv, "location,source,target\nx,a,б\n", {"", "", "", false}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.File("claims" + Extension(c.format));
        WriteText(path, c.file);
        const std::unique_ptr<UnitReader> reader = OpenUnitReader(c.format, path);
        Unit unit;
        ASSERT_TRUE(reader->Next(unit)) << reader->Error();
        EXPECT_EQ(reader->Claims(), c.claims);
    }
}

// Translate-toolkit's XLIFF of a PO file: the header and the later plural forms are no units.
TEST(XliffReader, SkipsTranslateToolkitsHeaderAndPluralForms) {
    TempDir dir;
    const std::string path = dir.File("units.xlf");
    WriteText(path,
              "<xliff version='1.1'><file original='cf.po'><body>"
              "<trans-unit id='1' restype='x-gettext-domain-header'><source>Content-Type: x"
              "</source></trans-unit><group restype='x-gettext-plurals' id='p'>"
              "<trans-unit id='p[0]'><source>One file</source><target>%d файл</target>"
              "</trans-unit><trans-unit id='p[1]'><source>%d files</source><target>%d файла"
              "</target></trans-unit></group><trans-unit id='3'><source>Open</source>"
              "</trans-unit></body></file></xliff>");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Xliff12, path, error);
    ASSERT_EQ(units.size(), 2u) << error;
    EXPECT_EQ(units[0].source, "One file");
    EXPECT_EQ(units[0].target, "%d файл");
    EXPECT_EQ(units[1].source, "Open");
}

TEST(TmxReader, TakesLanguagesByTheirTags) {
    TempDir dir;
    const std::string path = dir.File("units.tmx");
    WriteText(path,
              "<tmx version='1.4'><header srclang='EN-US'/><body><tu>"
              "<tuv xml:lang='de'><seg>Öffnen <g/></seg></tuv>"
              "<tuv xml:lang='ru-RU'><seg>Открыть файл</seg></tuv>"
              "<tuv lang='en-US'><seg>Open file</seg></tuv></tu></body></tmx>");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Tmx, path, error);
    ASSERT_EQ(units.size(), 1u) << error;
    EXPECT_EQ(units[0].id, "");
    EXPECT_EQ(units[0].source, "Open file");
    EXPECT_EQ(units[0].target, "Открыть файл");
    EXPECT_EQ(units[0].codeProblem, "") << "a code in another language counts for nothing";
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

// translate-toolkit's xliff2po keeps an XLIFF unit's id as the entry's source reference, and
// gives some entries a context that repeats it; our own files give the id as the context.
TEST(PoReader, TakesTheIdXliff2poKeepsAsTheReference) {
    const struct {
        const char* entry;
        const char* id;
    } cases[] = {
        {"#: 492\nmsgctxt \"492\"\n\"492\"\n", "492"},
        {"#: 7\n", "7"},
        {"msgctxt \"12\"\n", "12"},
        {"#: src/main.c:12\nmsgctxt \"menu\"\n", "menu"},
        {"#: 3 4\nmsgctxt \"5\"\n", "5"},
    };
    TempDir dir;
    const std::string path = dir.File("ids.po");
    for (const auto& c : cases) {
        WriteText(path, std::string(c.entry) + "msgid \"a\"\nmsgstr \"б\"\n");
        std::string error;
        const std::vector<Unit> units = ReadUnits(Format::Po, path, error);
        ASSERT_EQ(units.size(), 1u) << error;
        EXPECT_EQ(units[0].id, c.id) << c.entry;
    }
}

// A CSV or TSV file that is not UTF-8 is refused where the first malformed character stands,
// with a guess of what it is; code page 1251 is read when asked for.
TEST(CsvReader, RefusesWhatIsNotUtf8AndReadsCodePage1251WhenAsked) {
    const struct {
        const char* name;
        std::string field;  // the target of the second row, from column 8 on
        const char* error;
    } cases[] = {
        {"Windows-1251", "\xCE\xF2\xEA\xF0\xFB\xF2\xFC",
         "units.csv:2:8: byte 0xCE is not UTF-8; it looks like Windows-1251: save it as UTF-8 "
         "or pass --encoding cp1251"},
        {"KOI8-R", "\xEF\xD4\xCB\xD2\xD9\xD4\xD8", "it looks like KOI8-R: save it as UTF-8"},
        {"after good characters", "ок\xC0\xAF", "units.csv:2:10: byte 0xC0 is not UTF-8"},
        {"overlong", "\xC0\xAF", "units.csv:2:8: byte 0xC0 is not UTF-8"},
        {"surrogate", "\xED\xA0\x80", "units.csv:2:8: byte 0xED is not UTF-8"},
        {"truncated", "\xE2\x82", "units.csv:2:8: byte 0xE2 is not UTF-8"},
        {"lead without continuation", "\xCF\xF0", "units.csv:2:8: byte 0xCF is not UTF-8"},
        {"stray continuation", "\x80", "units.csv:2:8: byte 0x80 is not UTF-8"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "units.csv:2:8: byte 0xF4 is not UTF-8"},
    };
    TempDir dir;
    const std::string path = dir.File("units.csv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(path, "id,source,target\r\n1,Open," + c.field + "\r\n");
        std::string error;
        EXPECT_TRUE(ReadUnits(Format::Csv, path, error).empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Characters across the reader's buffers of 64 KiB: read whole, and counted in columns.
    std::string longText;
    for (int i = 0; i < 40000; ++i) {
        longText += i % 2 == 0 ? "ж" : "z";
    }
    WriteText(path, "id,source,target\r\n1,Open," + longText + "\r\n");
    std::string error;
    const std::vector<Unit> units = ReadUnits(Format::Csv, path, error);
    ASSERT_EQ(units.size(), 1u) << error;
    EXPECT_EQ(units[0].target, longText);
    WriteText(path, "id,source,target\r\n1,Open,\"" + longText + "\xC0\"\r\n");
    ReadUnits(Format::Csv, path, error);
    EXPECT_NE(error.find("units.csv:2:40009: byte 0xC0"), std::string::npos) << error;

    WriteText(path, "id,source,target\r\n1,Open,\xCE\xF2\xEA\xF0\xFB\xF2\xFC\r\n");
    const std::unique_ptr<UnitReader> reader =
        OpenUnitReader(Format::Csv, path, TextEncoding::Cp1251);
    Unit unit;
    ASSERT_TRUE(reader->Next(unit)) << reader->Error();
    EXPECT_EQ(unit.target, "Открыть");
}

TEST(TextChecks, WhyATextCannotBeStored) {
    const struct {
        std::string text;
        const char* why;
    } cases[] = {
        {"Открыть №1 — «да»", ""},
        {"caf\xC3\xA9", "\"\xC3\xA9\" (U+00E9) at character 4 is not in code page 1251"},
        {"ab\xF0\x9F\x98\x80",
         "\"\xF0\x9F\x98\x80\" (U+1F600) at character 3 is not in code page "
         "1251"},
        {"Пр\xCF\xF0", "byte 0xCF at byte 5 is not UTF-8"},
        {std::string("a\0b", 3), "the zero character at character 2 cannot be stored"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WhyNotCodePage1251(c.text), c.why) << c.text;
    }
    EXPECT_EQ(FirstInvalidUtf8("ok\xE2\x82"), 2u);
    EXPECT_EQ(FirstInvalidUtf8("ок"), std::nullopt);
    EXPECT_EQ(GuessEncoding("\xFF\xFEO\0"), "UTF-16");
    EXPECT_EQ(GuessEncoding("plain \x80 text"), "");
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
        // bytes that make gettext's own reader abort under a charset converted with a state
        {Format::Po, ".po",
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CP1255\\n\"\n\n"
         "msgid \"a\"\nmsgstr \"\xd5\xd5\x0f\xd5\x8b\x8b\xd5\xd5\"\n",
         "damaged.po: the charset CP1255 is not supported"},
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
