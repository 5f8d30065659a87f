// Our files read by the tools translators use, and theirs read by us: translate-toolkit reads
// every export with the same sources and targets and the dictionary's terms, xmllint finds the
// XML well-formed, gettext's msgfmt --check accepts the PO and msgcat passes it back, and files
// that translate-toolkit and gettext wrote import as the rules say. A
// test whose tool is missing is skipped, saying which package brings it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "interchange/exchange.h"
#include "tests/support/open_database.h"
#include "tests/support/test_database.h"

namespace {

using namespace interchange;

constexpr const char* kPython = "/usr/bin/python3";

// Runs a shell command; its standard output, and its exit status in status.
std::string RunCommand(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    status = ::pclose(pipe);
    return output;
}

bool Has(const std::string& command) {
    int status = 0;
    RunCommand(command, status);
    return status == 0;
}

bool HasTranslateToolkit() {
    return Has(std::string(kPython) + " -c 'import translate.storage.factory'");
}

std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        escaped += c == '\\'   ? "\\\\"
                   : c == '\t' ? "\\t"
                   : c == '\r' ? "\\r"
                   : c == '\n' ? "\\n"
                               : std::string(1, c);
    }
    return escaped;
}

// Records whose texts a translator's tools take the hardest: markup, quotes, line ends,
// Cyrillic, a record without translation, a twin.
TestTableSet ClientSet() {
    TestTableSet set;
    set.records = {
        {"Open <b>file</b> & \"quit\"", "Открыть <b>файл</b> & «выйти»", "a note"},
        {"Two\nlines", "Две\nстроки", ""},
        {"Not translated", "", ""},
        {"Open <b>file</b> & \"quit\"", "", "", 1},
        {"Tab\there, comma, 'quote'", "Табуляция\tздесь, запятая", ""},
        {"Close", "Закрыть", ""},
    };
    return set;
}

std::string ExportTo(Format format, const std::string& path) {
    ExportOptions options;
    options.format = format;
    std::ofstream out(path, std::ios::binary);
    const ExportResult result = RunExport(*OpenDatabase("."), options, out);
    EXPECT_EQ(result.error, "");
    return path;
}

// What our export says, as the helper prints it: our own CSV export read back.
std::string ExpectedUnits() {
    const std::unique_ptr<UnitReader> reader =
        OpenUnitReader(Format::Csv, ExportTo(Format::Csv, "expected.csv"));
    std::ostringstream out;
    Unit unit;
    while (reader->Next(unit)) {
        out << Escaped(unit.source) << '\t' << Escaped(unit.target) << '\n';
    }
    return out.str();
}

class RealClients : public testing::Test {
protected:
    RealClients() { m_database.WriteTableSet(0, ClientSet()); }
    TestDatabase m_database;
};

TEST_F(RealClients, TranslateToolkitReadsOurExports) {
    if (!HasTranslateToolkit()) {
        GTEST_SKIP() << "translate-toolkit is not installed (Debian package translate-toolkit)";
    }
    const std::string expected = ExpectedUnits();
    const struct {
        Format format;
        const char* path;
    } cases[] = {{Format::Tmx, "out.tmx"},
                 {Format::Xliff12, "out.xlf"},
                 {Format::Po, "out.po"},
                 {Format::Csv, "out.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        int status = 0;
        const std::string units = RunCommand(
            std::string(kPython) + " " NORVEX_TTK_UNITS " " + ExportTo(c.format, c.path), status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(units, expected);
    }
}

TEST_F(RealClients, TranslateToolkitConvertsOurFiles) {
    if (!Has("command -v po2xliff") || !Has("command -v pocount")) {
        GTEST_SKIP() << "translate-toolkit's converters are not installed (translate-toolkit)";
    }
    int status = 0;
    ExportTo(Format::Po, "out.po");
    ExportTo(Format::Xliff12, "out.xlf");
    const std::string counted = RunCommand("pocount --csv out.po", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(counted.find("out.po"), std::string::npos) << counted;
    for (const char* command :
         {"po2xliff out.po converted.xlf", "xliff2po out.xlf converted.po",
          "po2tmx -l ru out.po converted.tmx", "po2csv out.po converted.csv"}) {
        RunCommand(command, status);
        EXPECT_EQ(status, 0) << command;
    }
    // xliff2po keeps our sources and targets.
    const std::string back =
        RunCommand(std::string(kPython) + " " NORVEX_TTK_UNITS " converted.po", status);
    EXPECT_EQ(back, ExpectedUnits());
}

TEST_F(RealClients, XmllintFindsTheXmlWellFormed) {
    if (!Has("command -v xmllint")) {
        GTEST_SKIP() << "xmllint is not installed (Debian package libxml2-utils)";
    }
    m_database.WriteDictionary({{"a & b", "<тег>"}, {"buffer", "буфер"}});
    std::ofstream(std::string("terms.tbx"), std::ios::binary) << [] {
        std::ostringstream out;
        DictionaryExportOptions options;
        RunDictionaryExport(*OpenDatabase("."), options, out);
        return out.str();
    }();
    for (const std::string& path :
         {ExportTo(Format::Tmx, "out.tmx"), ExportTo(Format::Xliff12, "out.xlf"),
          ExportTo(Format::Xliff2, "out2.xlf"), std::string("terms.tbx")}) {
        int status = 0;
        RunCommand("xmllint --noout " + path, status);
        EXPECT_EQ(status, 0) << path;
    }
}

// Control characters, 0x04 (gettext's context separator) among them, go into PO as control
// pictures: gettext takes the file, and what msgcat writes of it imports as it went out.
TEST_F(RealClients, GettextTakesOurPoAndItComesBack) {
    if (!Has("command -v msgfmt") || !Has("command -v msgcat")) {
        GTEST_SKIP() << "msgfmt and msgcat are not installed (Debian package gettext)";
    }
    m_database.WriteTableSet(0, [] {
        TestTableSet set = ClientSet();
        set.records.push_back({"Context \x04 and \x01", "Контекст \x04 и \x01", "note \x1F"});
        return set;
    }());
    const auto before = ReadWholeFile(layout::kTableSets[0].link.dbv);
    int status = 0;
    RunCommand("msgfmt --check -o /dev/null " + ExportTo(Format::Po, "out.po"), status);
    EXPECT_EQ(status, 0);
    RunCommand("msgcat -o catted.po out.po", status);
    ASSERT_EQ(status, 0);
    ImportOptions options;
    options.format = Format::Po;
    options.path = "catted.po";
    options.overwrite = true;
    const ImportResult result = RunImport(*OpenDatabase(".", layout::Access::write), options);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.counts.matched, 6u);
    EXPECT_TRUE(result.notStored.empty());
    EXPECT_EQ(result.counts.filled + result.counts.replaced, 0u);
    EXPECT_EQ(ReadWholeFile(layout::kTableSets[0].link.dbv), before);
}

TEST(RealClientsDictionary, TranslateToolkitReadsOurTbx) {
    if (!HasTranslateToolkit()) {
        GTEST_SKIP() << "translate-toolkit is not installed (Debian package translate-toolkit)";
    }
    TestDatabase database;
    database.WriteDictionary({{"adapter", "_n. 1) адаптер; переходник 2) _тех. насадка"},
                              {"cello", "_n. (_pl. -os; _сокр. от violoncello) виолончель"},
                              {"a & b", "= and"}});
    std::ofstream(std::string("terms.tbx"), std::ios::binary) << [] {
        std::ostringstream out;
        RunDictionaryExport(*OpenDatabase("."), {}, out);
        return out.str();
    }();
    int status = 0;
    EXPECT_EQ(RunCommand(std::string(kPython) + " " NORVEX_TTK_UNITS " terms.tbx", status),
              "adapter\tадаптер\tпереходник\tнасадка\ncello\tвиолончель\na & b\n");
}

// translate-toolkit writes an XLIFF file of a PO file (po2xliff) and marks its placeholders
// as inline codes (<ph>) the way a translation tool that protects them does: the import
// stores exactly the texts they stand for; a <g>, whose markup the file does not hold,
// refuses its unit.
TEST(TranslateToolkitFiles, InlineCodesComeBackAsTheTextsTheyStandFor) {
    if (!Has("command -v po2xliff") || !HasTranslateToolkit()) {
        GTEST_SKIP() << "translate-toolkit is not installed (Debian package translate-toolkit)";
    }
    TestDatabase database;
    TestTableSet set;
    set.records = {{"too few %s in template", "", ""},
                   {"Copied %d files to %s", "", ""},
                   {"Open <b>file</b>", "", ""}};
    database.WriteTableSet(0, set);
    std::ofstream("c-format.po", std::ios::binary)
        << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
           "#, c-format\nmsgid \"too few %s in template\"\nmsgstr \"слишком мало %s в шаблоне\"\n\n"
           "#, c-format\nmsgid \"Copied %d files to %s\"\n"
           "msgstr \"Скопировано %d файлов в %s\"\n\n"
           "msgid \"Open <b>file</b>\"\nmsgstr \"Открыть <b>файл</b>\"\n";
    int status = 0;
    RunCommand("po2xliff c-format.po codes.xlf && " + std::string(kPython) +
                   " " NORVEX_TTK_PLACEHOLDERS " codes.xlf",
               status);
    ASSERT_EQ(status, 0);
    std::ifstream in("codes.xlf", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(file.find("<ph id=\"2\">%s</ph></target>"), std::string::npos) << file;
    ASSERT_NE(file.find("<g id=\"1\">файл</g>"), std::string::npos) << file;

    ImportOptions options;
    options.format = Format::Xliff12;
    options.path = "codes.xlf";
    const ImportResult result = RunImport(*OpenDatabase(".", layout::Access::write), options);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.counts.filled, 2u);
    EXPECT_EQ(database.ReadLinkText(0, database.ReadLinkRecord(0, 1).text),
              "слишком мало %s в шаблоне");
    EXPECT_EQ(database.ReadLinkText(0, database.ReadLinkRecord(0, 2).text),
              "Скопировано %d файлов в %s");
    ASSERT_EQ(result.notStored.size(), 1u);
    EXPECT_EQ(result.notStored[0].reason, NotStored::Codes);
    EXPECT_EQ(database.ReadLinkRecord(0, 3).text, 0u);
}

// A PO file as msgmerge and msgcat write it, with a fuzzy entry, a plural entry, an obsolete
// entry and one with a context: the fuzzy entry waits for --fuzzy, the plural entry gives its
// first form, the obsolete entry is no unit, the context counts for nothing.
TEST(GettextFiles, MsgmergeOutputImportsAsTheRulesSay) {
    if (!Has("command -v msgmerge") || !Has("command -v msgcat")) {
        GTEST_SKIP() << "msgmerge and msgcat are not installed (Debian package gettext)";
    }
    TestDatabase database;
    TestTableSet set;
    set.records = {{"Open", "", ""},     {"Close", "", ""},
                   {"One file", "", ""}, {"Delete the files %s", "", ""},
                   {"Save", "", ""},     {"Gone", "", ""}};
    database.WriteTableSet(0, set);
    const std::string header =
        "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
        "(n%100<10 || n%100>=20) ? 1 : 2);\\n\"\n\n";
    std::ofstream("old.po", std::ios::binary)
        << header
        << "msgid \"Open\"\nmsgstr \"Открыть\"\n\nmsgctxt \"menu\"\nmsgid \"Close\"\n"
           "msgstr \"Закрыть\"\n\nmsgid \"One file\"\nmsgid_plural \"%d files\"\n"
           "msgstr[0] \"%d файл\"\nmsgstr[1] \"%d файла\"\nmsgstr[2] \"%d файлов\"\n\n"
           "#, c-format\nmsgid \"Delete the file %s\"\nmsgstr \"Удалить файл %s\"\n\n"
           "msgid \"Gone\"\nmsgstr \"Ушло\"\n";
    std::ofstream("new.pot", std::ios::binary)
        << header
        << "msgid \"Open\"\nmsgstr \"\"\n\nmsgctxt \"menu\"\nmsgid \"Close\"\nmsgstr \"\"\n\n"
           "msgid \"One file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n\n"
           "#, c-format\nmsgid \"Delete the files %s\"\nmsgstr \"\"\n\nmsgid \"Save\"\n"
           "msgstr \"\"\n";
    int status = 0;
    RunCommand("msgmerge -q old.po new.pot -o merged.po && msgcat merged.po -o catted.po", status);
    ASSERT_EQ(status, 0);

    ImportOptions options;
    options.format = Format::Po;
    options.path = "catted.po";
    const ImportResult result = RunImport(*OpenDatabase(".", layout::Access::write), options);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.counts.units, 5u);
    EXPECT_EQ(result.counts.filled, 3u);
    EXPECT_EQ(result.counts.untranslated, 1u);
    ASSERT_EQ(result.notStored.size(), 1u);
    EXPECT_EQ(result.notStored[0].reason, NotStored::NotFinal);
    EXPECT_EQ(result.notStored[0].source, "Delete the files %s");
    const std::vector<std::string> expected = {"Открыть", "Закрыть", "%d файл", "", "", ""};
    for (uint32_t n = 1; n <= expected.size(); ++n) {
        const uint32_t text = database.ReadLinkRecord(0, n).text;
        EXPECT_EQ(text == 0 ? "" : database.ReadLinkText(0, text), expected[n - 1]) << n;
    }
    options.fuzzy = true;
    EXPECT_EQ(RunImport(*OpenDatabase(".", layout::Access::write), options).counts.filled, 1u);
    EXPECT_EQ(database.ReadLinkText(0, database.ReadLinkRecord(0, 4).text), "Удалить файл %s");
}

// Files translate-toolkit wrote (tests/data/interchange) carry no ids of ours: each unit goes
// to the records of its source.
TEST(TranslateToolkitFiles, ImportIntoOurDatabase) {
    const struct {
        const char* file;
        Format format;
    } cases[] = {
        {"translate-toolkit.po", Format::Po},
        {"translate-toolkit.xlf", Format::Xliff12},
        {"translate-toolkit.tmx", Format::Tmx},
        {"translate-toolkit.csv", Format::Csv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestDatabase database;
        TestTableSet set;
        set.records = {{"Close", "", ""}, {"Save\nall", "", ""}, {"Open", "Открыть", ""}};
        database.WriteTableSet(0, set);
        ImportOptions options;
        options.format = c.format;
        options.path = std::string(NORVEX_INTERCHANGE_DATA) + "/" + c.file;
        const ImportResult result = RunImport(*OpenDatabase(".", layout::Access::write), options);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.counts.filled, 2u);
        EXPECT_EQ(database.ReadLinkText(0, database.ReadLinkRecord(0, 1).text), "Закрыть");
        EXPECT_EQ(database.ReadLinkText(0, database.ReadLinkRecord(0, 2).text), "Сохранить всё");
        EXPECT_EQ(database.ReadLinkText(0, database.ReadLinkRecord(0, 3).text), "Открыть");
    }
}

}  // namespace
