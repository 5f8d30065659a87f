// Export and import over a small database written in code: what goes out, what comes back in,
// and that the files change exactly where they should.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dbf/file_system.h"
#include "interchange/exchange.h"
#include "tests/support/open_database.h"
#include "tests/support/test_database.h"

namespace {

using namespace interchange;

constexpr Format kFormats[] = {Format::Tmx, Format::Xliff12, Format::Xliff2,
                               Format::Po,  Format::Csv,     Format::Tsv};

std::map<std::string, std::vector<uint8_t>> DatabaseFiles() {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::directory_iterator(layout::kDbFolder)) {
        // The lock file a writer makes is no part of the data.
        if (entry.path() != layout::LockFilePath(layout::kDbFolder)) {
            files[entry.path().string()] = ReadWholeFile(entry.path().string());
        }
    }
    return files;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Export(Format format, RecordFilter filter = RecordFilter::All) {
    ExportOptions options;
    options.format = format;
    options.filter = filter;
    std::ostringstream out;
    const ExportResult result = RunExport(*OpenDatabase("."), options, out);
    EXPECT_EQ(result.error, "");
    return out.str();
}

std::string PathFor(Format format) {
    return format == Format::Tmx   ? "units.tmx"
           : format == Format::Po  ? "units.po"
           : format == Format::Csv ? "units.csv"
           : format == Format::Tsv ? "units.tsv"
                                   : "units.xlf";
}

struct Imported {
    ImportResult result;
    std::vector<RecordChange> changes;
    std::vector<UnitRefusal> refusals;
};

Imported Import(Format format, const std::string& file, ImportOptions options = {}) {
    options.format = format;
    options.path = PathFor(format);
    WriteText(options.path, file);
    Imported imported;
    ImportEvents events;
    events.onChange = [&](const RecordChange& change) { imported.changes.push_back(change); };
    events.onRefusal = [&](const UnitRefusal& refusal) { imported.refusals.push_back(refusal); };
    imported.result =
        RunImport(*OpenDatabase(".", options.dryRun ? layout::Access::read : layout::Access::write),
                  options, events);
    std::filesystem::remove(options.path);
    return imported;
}

// Record 1 translated and checked; 2 without a translation; 3 a twin of 1 ("LINK TO" 1, same
// source); 4 with an empty translation block; 5 bookmarked and translated but not ticked.
TestTableSet SmallSet() {
    TestTableSet set;
    set.records = {
        {"Open", "Открыть", "menu", 0, 0,
         layout::kFlagHasTranslation | layout::kFlagTranslated | layout::kFlagChecked, 0,
         0x306E63C5},
        {"Save\nall", "", "", 0, 0, 0},
        {"Open", "", "", 1, 0, 0},
        {"Close", "", "", 0, 0, 0},
        {"Print \"file\" & <quit>", "Печать", "", 0, 0,
         layout::kFlagHasTranslation | layout::kFlagBookmark},
    };
    return set;
}

class ExchangeTest : public testing::Test {
protected:
    ExchangeTest() { m_database.WriteTableSet(0, SmallSet()); }
    TestDatabase m_database;
};

TEST_F(ExchangeTest, ExportCarriesWhatTheWindowShows) {
    const std::string csv = Export(Format::Csv);
    EXPECT_EQ(csv,
              "id,translated,checked,bookmarked,source,target,comment\r\n"
              "1,1,1,0,Open,Открыть,menu\r\n"
              "2,0,0,0,\"Save\nall\",,\r\n"
              "3,0,0,0,Open,Открыть,menu\r\n"  // the twin shows record 1's texts
              "4,0,0,0,Close,,\r\n"
              "5,0,0,1,\"Print \"\"file\"\" & <quit>\",Печать,\r\n");
    const std::string xliff = Export(Format::Xliff12);
    EXPECT_NE(xliff.find("<trans-unit id=\"3\" xml:space=\"preserve\" nx:translated=\"no\" "
                         "nx:checked=\"no\" nx:bookmarked=\"no\" nx:twin-of=\"1\">"),
              std::string::npos)
        << xliff;
    EXPECT_NE(xliff.find("<source>Print &quot;file&quot; &amp; &lt;quit&gt;</source>"),
              std::string::npos)
        << xliff;
}

TEST_F(ExchangeTest, FiltersPickTheirRecords) {
    const struct {
        RecordFilter filter;
        std::vector<std::string> ids;
    } cases[] = {
        {RecordFilter::All, {"1", "2", "3", "4", "5"}},
        {RecordFilter::Translated, {"1", "3", "5"}},
        {RecordFilter::Untranslated, {"2", "4"}},
        {RecordFilter::Bookmarked, {"5"}},
    };
    for (const auto& c : cases) {
        const std::string csv = Export(Format::Csv, c.filter);
        std::vector<std::string> ids;
        std::istringstream rows(csv);
        for (std::string row; std::getline(rows, row);) {
            if (!row.empty() && std::isdigit(static_cast<unsigned char>(row[0]))) {
                ids.push_back(row.substr(0, row.find(',')));
            }
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(ExchangeTest, ExportThenImportChangesNoByte) {
    for (const Format format : kFormats) {
        SCOPED_TRACE(FormatName(format));
        const auto before = DatabaseFiles();
        for (const bool overwrite : {false, true}) {
            ImportOptions options;
            options.overwrite = overwrite;
            const Imported imported = Import(format, Export(format), options);
            EXPECT_EQ(imported.result.error, "");
            EXPECT_EQ(imported.result.counts.units, 5u);
            EXPECT_EQ(imported.result.counts.matched, 5u);
            EXPECT_EQ(imported.result.counts.filled + imported.result.counts.replaced, 0u);
        }
        EXPECT_EQ(DatabaseFiles(), before);
    }
}

// Edit one unit in the exported file: that record alone changes, through the save path.
TEST_F(ExchangeTest, EditingOneUnitChangesExactlyThatRecord) {
    const StoredLinkRecord otherBefore = m_database.ReadLinkRecord(0, 2);
    std::string file = Export(Format::Csv);
    file.replace(file.find("4,0,0,0,Close,,"), 15, "4,0,0,0,Close,Закрыть,");
    const Imported imported = Import(Format::Csv, file);
    ASSERT_EQ(imported.result.error, "");
    EXPECT_EQ(imported.result.counts.filled, 1u);
    ASSERT_EQ(imported.changes.size(), 1u);
    EXPECT_EQ(imported.changes[0].record, 4u);
    const StoredLinkRecord record = m_database.ReadLinkRecord(0, 4);
    EXPECT_EQ(m_database.ReadLinkText(0, record.text), "Закрыть");
    EXPECT_EQ(record.flags, layout::kFlagHasTranslation);  // not ticked translated
    EXPECT_NE(record.timestamp, 0u);
    const StoredLinkRecord other = m_database.ReadLinkRecord(0, 2);
    EXPECT_EQ(other.text, otherBefore.text);
    EXPECT_EQ(other.timestamp, otherBefore.timestamp);
}

// What each mode does to each kind of record, through one file of units matched by id.
TEST_F(ExchangeTest, FillOverwriteAndCheckedRecords) {
    const std::string file =
        "id,source,target\n"
        "1,Open,Раскрыть\n"                              // checked: never touched
        "2,\"Save\nall\",Сохранить всё\n"                // empty: filled
        "4,Close,\n"                                     // an empty target writes nothing
        "5,\"Print \"\"file\"\" & <quit>\",Печатать\n";  // has one: replaced only with --overwrite
    const struct {
        bool overwrite;
        uint32_t filled, replaced, skipped;
        const char* record5;
    } cases[] = {
        {false, 1, 0, 3, "Печать"},
        {true, 1, 1, 2, "Печатать"},
    };
    for (const auto& c : cases) {
        m_database.WriteTableSet(0, SmallSet());
        ImportOptions options;
        options.overwrite = c.overwrite;
        const Imported imported = Import(Format::Csv, file, options);
        ASSERT_EQ(imported.result.error, "");
        EXPECT_EQ(imported.result.counts.filled, c.filled);
        EXPECT_EQ(imported.result.counts.replaced, c.replaced);
        EXPECT_EQ(imported.result.counts.skipped, c.skipped);
        EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 1).text), "Открыть");
        EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 2).text),
                  "Сохранить всё");
        EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 5).text), c.record5);
    }
}

TEST_F(ExchangeTest, DryRunReportsAndWritesNothing) {
    const auto before = DatabaseFiles();
    ImportOptions options;
    options.dryRun = true;
    options.overwrite = true;
    const Imported imported =
        Import(Format::Csv, "id,source,target\n2,\"Save\nall\",Сохранить\n5,,Печатать\n", options);
    ASSERT_EQ(imported.result.error, "");
    ASSERT_EQ(imported.changes.size(), 2u);
    EXPECT_EQ(imported.changes[0].record, 2u);
    EXPECT_EQ(imported.changes[0].oldText, "");
    EXPECT_EQ(imported.changes[0].newText, "Сохранить");
    EXPECT_EQ(imported.changes[1].record, 5u);
    EXPECT_EQ(imported.changes[1].oldText, "Печать");
    EXPECT_TRUE(imported.changes[1].replaced);
    EXPECT_EQ(DatabaseFiles(), before);
}

TEST_F(ExchangeTest, MarkTranslatedTicksTheRecord) {
    ImportOptions options;
    options.markTranslated = true;
    Import(Format::Csv, "id,source,target\n4,Close,Закрыть\n", options);
    EXPECT_EQ(m_database.ReadLinkRecord(0, 4).flags,
              layout::kFlagHasTranslation | layout::kFlagTranslated);
}

// A file system on which writing the Link table's header fails, as a disk that fails when the
// set's headers go back at the end of an import.
class HeaderWriteFails : public FileSystem {
public:
    HeaderWriteFails() : m_pPrevious(FileSystem::Replace(this)) {}
    ~HeaderWriteFails() override { FileSystem::Replace(m_pPrevious); }

    ssize_t WriteAt(int fd, const void* data, size_t count, uint64_t position) override {
        std::error_code error;
        if (position == 0 && count == 32 &&
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error)
                    .filename() == "M_Link_10.dbf") {
            errno = EIO;
            return -1;
        }
        return FileSystem::WriteAt(fd, data, count, position);
    }

private:
    FileSystem* m_pPrevious;
};

TEST_F(ExchangeTest, AFailureAfterTheTranslationsStoodIsAFailureOfTheImport) {
    Imported imported;
    {
        const HeaderWriteFails failing;
        imported = Import(Format::Csv, "id,source,target\n4,Close,Закрыть\n");
    }
    EXPECT_NE(imported.result.error.find("M_Link_10.dbf: Input/output error"), std::string::npos)
        << imported.result.error;
    EXPECT_TRUE(imported.result.partlyWritten);
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Закрыть");
}

// Without an id (or with one that names another source) a unit goes to every record of its
// source; twins are judged on what they showed before the unit, and records that share one
// translation through "LINK TO" get it by one write to the record that holds it.
TEST_F(ExchangeTest, UnitsWithoutUsableIdsMatchBySource) {
    m_database.WriteTableSet(0, [] {
        TestTableSet set = SmallSet();
        set.records[0] = {"Open", "", "", 0, 0, 0};
        return set;
    }());
    const Imported imported =
        Import(Format::Po,
               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
               "msgid \"Open\"\nmsgstr \"Открыть\"\n\n"
               "msgctxt \"2\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n\n"  // id 2 has another source
               "msgid \"Nowhere\"\nmsgstr \"Нигде\"\n");
    ASSERT_EQ(imported.result.error, "");
    EXPECT_EQ(imported.result.counts.matched, 2u);
    EXPECT_EQ(imported.result.counts.unmatched, 1u);
    EXPECT_EQ(imported.result.counts.filled, 2u);  // record 1 (and its twin 3), and 4
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 1).text), "Открыть");
    EXPECT_EQ(m_database.ReadLinkRecord(0, 3).text, 0u) << "record 3 shows record 1's texts";
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Закрыть");
    EXPECT_EQ(m_database.ReadLinkRecord(0, 2).text, 0u);
}

// A unit for a record that shows another record's texts ("LINK TO") stores the translation
// there, so that the record shows it; a record that shares a checked record's translation is
// left alone.
TEST_F(ExchangeTest, ARecordsTranslationIsStoredWhereItShowsItsTexts) {
    m_database.WriteTableSet(0, [] {
        TestTableSet set = SmallSet();
        set.records[1].linkTo = 4;  // record 2 shows record 4's texts
        return set;
    }());
    const Imported imported = Import(Format::Csv, "id,source,target\n2,,Сохранить\n3,,Снова\n");
    ASSERT_EQ(imported.result.error, "");
    EXPECT_EQ(imported.result.counts.filled, 1u);
    EXPECT_EQ(imported.result.counts.skipped, 1u);  // record 3 shows checked record 1's texts
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Сохранить");
    EXPECT_EQ(m_database.ReadLinkRecord(0, 2).text, 0u);
    ASSERT_EQ(imported.changes.size(), 1u);
    EXPECT_EQ(imported.changes[0].record, 2u);
}

// A record that two units name is stored once per change: the second unit sees the first.
TEST_F(ExchangeTest, AUnitRepeatedInOneFileSeesTheFirst) {
    const Imported imported =
        Import(Format::Csv, "id,source,target\n4,Close,Закрыть\n4,Close,Затворить\n");
    EXPECT_EQ(imported.result.counts.filled, 1u);
    EXPECT_EQ(imported.result.counts.skipped, 1u);
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Закрыть");
}

TEST_F(ExchangeTest, TextsCodePage1251CannotHoldAreRefused) {
    const auto before = DatabaseFiles();
    const Imported imported = Import(Format::Csv,
                                     "id,source,target\n2,\"Save\nall\",Сохранить 中文\n"
                                     "4,Close,\"bad \xFF byte\"\n");
    ASSERT_EQ(imported.result.error, "");
    EXPECT_EQ(imported.result.counts.refused, 2u);
    ASSERT_EQ(imported.refusals.size(), 2u);
    EXPECT_EQ(imported.refusals[0].id, "2");
    EXPECT_NE(imported.refusals[0].reason.find("\"中\""), std::string::npos);
    EXPECT_NE(imported.refusals[1].reason.find("not valid UTF-8"), std::string::npos);
    EXPECT_EQ(DatabaseFiles(), before);
}

// A file damaged after good units writes nothing at all.
TEST_F(ExchangeTest, ADamagedFileWritesNothing) {
    const auto before = DatabaseFiles();
    const struct {
        Format format;
        std::string file;
    } cases[] = {
        {Format::Csv, "id,source,target\n4,Close,Закрыть\n5,\"unterminated\n"},
        {Format::Xliff12,
         "<xliff><file><body><trans-unit id='4'><source>Close</source>"
         "<target>Закрыть</target></trans-unit><trans-unit>"},
        {Format::Po, "msgctxt \"4\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n\nmsgid \"x\n"},
    };
    for (const auto& c : cases) {
        const Imported imported = Import(c.format, c.file);
        EXPECT_NE(imported.result.error, "");
        EXPECT_FALSE(imported.result.partlyWritten);
        EXPECT_EQ(imported.result.counts.filled, 0u);
    }
    EXPECT_EQ(DatabaseFiles(), before);
}

TEST_F(ExchangeTest, AMissingSetIsAnError) {
    ExportOptions options;
    options.set = 1;
    std::ostringstream out;
    EXPECT_NE(RunExport(*OpenDatabase("."), options, out).error.find("U_English_10"),
              std::string::npos);
}

TEST(DictionaryExport, TbxAndTables) {
    TestDatabase database;
    database.WriteDictionary({{"adapter", "адаптер; переходник"}, {"a & b", "\"кавычки\""}});
    const struct {
        TermFormat format;
        std::string expected;
    } cases[] = {
        {TermFormat::Tbx,
         "<termEntry id=\"c2\">\n        <langSet xml:lang=\"en\">\n          <tig>\n"
         "            <term>a &amp; b</term>"},
        {TermFormat::Csv,
         "source,target\r\nadapter,адаптер; переходник\r\na & b,\"\"\"кавычки\"\"\"\r\n"},
        {TermFormat::Tsv, "source\ttarget\r\nadapter\tадаптер; переходник\r\n"},
    };
    for (const auto& c : cases) {
        DictionaryExportOptions options;
        options.format = c.format;
        std::ostringstream out;
        const ExportResult result = RunDictionaryExport(*OpenDatabase("."), options, out);
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.units, 2u);
        EXPECT_NE(out.str().find(c.expected), std::string::npos) << out.str();
    }
}

}  // namespace
