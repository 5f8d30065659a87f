// Our files read by the tools translators use, and theirs read by us: translate-toolkit reads
// every export with the same sources and targets, xmllint finds the XML well-formed, gettext's
// msgfmt --check accepts the PO, and files that translate-toolkit wrote import correctly. A
// test whose tool is missing is skipped, saying which package brings it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

TEST_F(RealClients, MsgfmtAcceptsOurPo) {
    if (!Has("command -v msgfmt")) {
        GTEST_SKIP() << "msgfmt is not installed (Debian package gettext)";
    }
    int status = 0;
    RunCommand("msgfmt --check -o /dev/null " + ExportTo(Format::Po, "out.po"), status);
    EXPECT_EQ(status, 0);
    RunCommand("msgcat -o /dev/null out.po", status);
    EXPECT_EQ(status, 0);
}

TEST(RealClientsDictionary, TranslateToolkitReadsOurTbx) {
    if (!HasTranslateToolkit()) {
        GTEST_SKIP() << "translate-toolkit is not installed (Debian package translate-toolkit)";
    }
    TestDatabase database;
    database.WriteDictionary({{"adapter", "адаптер; переходник"}, {"a & b", "<тег>"}});
    std::ofstream(std::string("terms.tbx"), std::ios::binary) << [] {
        std::ostringstream out;
        RunDictionaryExport(*OpenDatabase("."), {}, out);
        return out.str();
    }();
    int status = 0;
    EXPECT_EQ(RunCommand(std::string(kPython) + " " NORVEX_TTK_UNITS " terms.tbx", status),
              "adapter\tадаптер; переходник\na & b\t<тег>\n");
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
