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

ImportResult Import(Format format, const std::string& file, ImportOptions options = {}) {
    options.format = format;
    options.path = PathFor(format);
    WriteText(options.path, file);
    const ImportResult result = RunImport(
        *OpenDatabase(".", options.dryRun ? layout::Access::read : layout::Access::write), options);
    std::filesystem::remove(options.path);
    return result;
}

std::vector<NotStored> Reasons(const ImportResult& result) {
    std::vector<NotStored> reasons;
    for (const UnitReport& unit : result.notStored) {
        reasons.push_back(unit.reason);
    }
    return reasons;
}

std::vector<uint32_t> ChangedRecords(const ImportResult& result) {
    std::vector<uint32_t> records;
    for (const RecordChange& change : result.changes) {
        records.push_back(change.record);
    }
    return records;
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

// Our own files come back without a change, though they mark translations that are not
// ticked translated as not final: those show the same texts already.
TEST_F(ExchangeTest, ExportThenImportChangesNoByte) {
    for (const Format format : kFormats) {
        SCOPED_TRACE(FormatName(format));
        const auto before = DatabaseFiles();
        for (const bool overwrite : {false, true}) {
            ImportOptions options;
            options.overwrite = overwrite;
            const ImportResult result = Import(format, Export(format), options);
            EXPECT_EQ(result.error, "");
            EXPECT_EQ(result.counts.units, 5u);
            EXPECT_EQ(result.counts.untranslated, 2u);
            EXPECT_EQ(result.counts.matched, 3u);
            EXPECT_EQ(result.counts.filled + result.counts.replaced, 0u);
            EXPECT_TRUE(result.notStored.empty()) << result.notStored[0].detail;
        }
        EXPECT_EQ(DatabaseFiles(), before);
    }
}

// Edit one unit in the exported file: that record alone changes, through the save path.
TEST_F(ExchangeTest, EditingOneUnitChangesExactlyThatRecord) {
    const StoredLinkRecord otherBefore = m_database.ReadLinkRecord(0, 2);
    std::string file = Export(Format::Csv);
    file.replace(file.find("4,0,0,0,Close,,"), 15, "4,0,0,0,Close,Закрыть,");
    ImportOptions options;
    options.listChanges = true;
    const ImportResult result = Import(Format::Csv, file, options);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.counts.filled, 1u);
    EXPECT_EQ(ChangedRecords(result), std::vector<uint32_t>{4});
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
        "1,Open,Раскрыть\n"                              // checked: refused, also with --overwrite
        "2,\"Save\nall\",Сохранить всё\n"                // empty: filled
        "4,Close,\n"                                     // an empty target writes nothing
        "5,\"Print \"\"file\"\" & <quit>\",Печатать\n";  // has one: replaced only with --overwrite
    const struct {
        bool overwrite;
        uint32_t filled, replaced, skipped;
        const char* record5;
    } cases[] = {
        {false, 1, 0, 1, "Печать"},
        {true, 1, 1, 0, "Печатать"},
    };
    for (const auto& c : cases) {
        m_database.WriteTableSet(0, SmallSet());
        ImportOptions options;
        options.overwrite = c.overwrite;
        const ImportResult result = Import(Format::Csv, file, options);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.counts.filled, c.filled);
        EXPECT_EQ(result.counts.replaced, c.replaced);
        EXPECT_EQ(result.counts.skipped, c.skipped);
        EXPECT_EQ(result.counts.untranslated, 1u);
        EXPECT_EQ(Reasons(result), std::vector{NotStored::Checked});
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
    const ImportResult result =
        Import(Format::Csv, "id,source,target\n2,\"Save\nall\",Сохранить\n5,,Печатать\n", options);
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(result.changes.size(), 2u);
    EXPECT_EQ(result.changes[0].record, 2u);
    EXPECT_EQ(result.changes[0].oldText, "");
    EXPECT_EQ(result.changes[0].newText, "Сохранить");
    EXPECT_EQ(result.changes[1].record, 5u);
    EXPECT_EQ(result.changes[1].oldText, "Печать");
    EXPECT_TRUE(result.changes[1].replaced);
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
    ImportResult result;
    {
        const HeaderWriteFails failing;
        result = Import(Format::Csv, "id,source,target\n4,Close,Закрыть\n");
    }
    EXPECT_NE(result.error.find("M_Link_10.dbf: Input/output error"), std::string::npos)
        << result.error;
    EXPECT_TRUE(result.partlyWritten);
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Закрыть");
}

// A unit with a record number finds that record, and only when its source is the record's
// (or it has none); a unit without one finds every record of its source, twins alike, judged
// on what they showed before the unit.
TEST_F(ExchangeTest, UnitsFindTheirRecordsByNumberOrBySource) {
    m_database.WriteTableSet(0, [] {
        TestTableSet set = SmallSet();
        set.records[0] = {"Open", "", "", 0, 0, 0};
        return set;
    }());
    const ImportResult result =
        Import(Format::Po,
               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
               "msgid \"Open\"\nmsgstr \"Открыть\"\n\n"                     // records 1 and 3
               "msgctxt \"2\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n\n"     // 2's source is another
               "msgctxt \"9\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n\n"     // no record 9
               "msgctxt \"menu\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n\n"  // no number: 4
               "msgid \"Nowhere\"\nmsgstr \"Нигде\"\n");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.counts.matched, 2u);
    EXPECT_EQ(result.counts.unmatched, 3u);
    EXPECT_EQ(result.counts.filled, 2u);
    EXPECT_EQ(Reasons(result),
              (std::vector{NotStored::SourceDiffers, NotStored::NoRecord, NotStored::NoRecord}));
    EXPECT_EQ(result.notStored[0].detail,
              "record 2's source is \"Save\\nall\", the unit's \"Close\"");
    EXPECT_EQ(result.notStored[1].detail, "no record 9: the set has 5 records");
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 1).text), "Открыть");
    EXPECT_EQ(m_database.ReadLinkRecord(0, 3).text, 0u) << "record 3 shows record 1's texts";
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Закрыть");
    EXPECT_EQ(m_database.ReadLinkRecord(0, 2).text, 0u);
}

// A unit for a record that shows another record's texts ("LINK TO") stores the translation
// there, so that the record shows it, and so does every other record that shows them: the
// dry run names each.
TEST_F(ExchangeTest, ATranslationIsStoredWhereTheRecordShowsItsTexts) {
    m_database.WriteTableSet(0, [] {
        TestTableSet set = SmallSet();
        set.records[1].linkTo = 4;  // record 2 shows record 4's texts
        return set;
    }());
    for (const bool dryRun : {true, false}) {
        ImportOptions options;
        options.dryRun = dryRun;
        options.listChanges = true;
        const ImportResult result =
            Import(Format::Csv, "id,source,target\n2,,Сохранить\n", options);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.counts.filled, 1u);
        EXPECT_EQ(ChangedRecords(result), (std::vector<uint32_t>{2, 4}));
    }
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Сохранить");
    EXPECT_EQ(m_database.ReadLinkRecord(0, 2).text, 0u);
}

// No write changes what a checked record shows: neither the record's own, nor one to the
// record whose texts it shows, nor one to a record whose texts it shares.
TEST_F(ExchangeTest, CheckedRecordsAreNeverChangedThroughLinkTo) {
    const struct {
        const char* name;
        uint32_t linkTo[5];  // of records 1 to 5; 0 for the record itself
        uint8_t checked;     // the record that is checked
        uint32_t unit;       // the record the unit names
        NotStored reason;
        const char* detail;
    } cases[] = {
        {"the record", {0, 0, 0, 0, 0}, 4, 4, NotStored::Checked, "record 4 is checked"},
        {"the record that holds its texts",
         {0, 0, 0, 2, 0},
         2,
         4,
         NotStored::SharesChecked,
         "record 4 shows the translation of record 2, which checked record 2 holds"},
        {"a record that shows the texts it holds",
         {0, 4, 0, 0, 0},
         2,
         4,
         NotStored::SharesChecked,
         "record 4 shows the translation of record 4, which checked record 2 shows too"},
        {"a record that shows the same texts",
         {0, 3, 0, 3, 0},
         2,
         4,
         NotStored::SharesChecked,
         "record 4 shows the translation of record 3, which checked record 2 shows too"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestTableSet set = NumberedTableSet(5);
        for (uint32_t n = 1; n <= 5; ++n) {
            set.records[n - 1].linkTo = c.linkTo[n - 1];
        }
        set.records[c.checked - 1].flags |= layout::kFlagChecked;
        m_database.WriteTableSet(0, set);
        const auto before = DatabaseFiles();
        for (const bool dryRun : {true, false}) {
            ImportOptions options;
            options.overwrite = true;
            options.dryRun = dryRun;
            const ImportResult result = Import(
                Format::Csv, "id,source,target\n" + std::to_string(c.unit) + ",,Новый\n", options);
            ASSERT_EQ(result.error, "");
            EXPECT_TRUE(result.changes.empty());
            ASSERT_EQ(Reasons(result), std::vector{c.reason});
            EXPECT_EQ(result.notStored[0].record, c.unit);
            EXPECT_EQ(result.notStored[0].detail, c.detail);
            EXPECT_EQ(result.counts.refused, 1u);
        }
        EXPECT_EQ(DatabaseFiles(), before);
    }
}

// Every reason a unit is not stored, each reported with the unit's id and counted, and
// nothing stored.
TEST_F(ExchangeTest, EveryUnitNotStoredIsReportedWithItsReason) {
    m_database.WriteTableSet(0, [] {
        TestTableSet set = SmallSet();
        set.records[3].linkTo = 9;  // record 4 shows no record's texts
        return set;
    }());
    const auto before = DatabaseFiles();
    const ImportResult result = Import(
        Format::Xliff12,
        "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'>"
        "<file original='M_English_10' source-language='en' target-language='ru'><body>"
        "<trans-unit id='9'><source>Close</source><target>Закрыть</target></trans-unit>"
        "<trans-unit id='x'><source>Unknown</source><target>Неизвестно</target></trans-unit>"
        "<trans-unit id='2'><source>Close</source><target>Закрыть</target></trans-unit>"
        "<trans-unit id='1'><source>Open</source><target>Раскрыть</target></trans-unit>"
        "<trans-unit id='3'><source>Open</source><target>Раскрыть</target></trans-unit>"
        "<trans-unit id='4'><source>Close</source><target>Закрыть</target></trans-unit>"
        "<trans-unit id='2'><source>Save\nall</source><target>Сохранить 中</target></trans-unit>"
        "<trans-unit id='2'><source>Save\nall</source><target><g id='1'>Всё</g></target>"
        "</trans-unit>"
        "<trans-unit id='2'><source>Save\nall</source><target state='new'>Сохр.</target>"
        "</trans-unit>"
        "<trans-unit id='2'><source>Save\nall</source></trans-unit>"
        "<trans-unit id='5'><source>Print \"file\" &amp; &lt;quit&gt;</source>"
        "<target>Печать</target></trans-unit>"
        "</body></file></xliff>");
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(Reasons(result),
              (std::vector{NotStored::NoRecord, NotStored::NoRecord, NotStored::SourceDiffers,
                           NotStored::Checked, NotStored::SharesChecked, NotStored::NoLink,
                           NotStored::NotCodePage1251, NotStored::Codes, NotStored::NotFinal}));
    const std::vector<std::string> details = {
        "no record 9: the set has 5 records",
        "no record has the unit's source",
        "record 2's source is \"Save\\nall\", the unit's \"Close\"",
        "record 1 is checked",
        "record 3 shows the translation of record 1, which checked record 1 holds",
        "record 4's \"LINK TO\" names no record",
        "the target: \"中\" (U+4E2D) at character 11 is not in code page 1251",
        "<g id=\"1\"> in the target: the file does not hold the markup it stands for",
        "state=\"new\"",
    };
    for (size_t i = 0; i < details.size() && i < result.notStored.size(); ++i) {
        EXPECT_EQ(result.notStored[i].detail, details[i]);
    }
    EXPECT_EQ(result.notStored[2].id, "2");
    EXPECT_EQ(result.notStored[2].record, 2u);
    EXPECT_EQ(result.counts.unmatched, 3u);
    EXPECT_EQ(result.counts.refused, 5u);
    EXPECT_EQ(result.counts.notFinal, 1u);
    EXPECT_EQ(result.counts.untranslated, 1u);
    EXPECT_EQ(result.counts.skipped, 1u);
    EXPECT_EQ(DatabaseFiles(), before);
}

// Targets a file does not count as final are left out and reported; --fuzzy stores them,
// never ticked translated, --mark-translated or not.
TEST_F(ExchangeTest, TargetsThatAreNotFinalWaitForFuzzy) {
    const std::string file =
        "msgctxt \"4\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n\n"
        "#, fuzzy\nmsgctxt \"5\"\nmsgid \"Print \\\"file\\\" & <quit>\"\nmsgstr \"Печатать\"\n\n"
        "#, fuzzy\nmsgctxt \"2\"\nmsgid \"Save\\nall\"\nmsgstr \"Сохранить\"\n";
    m_database.WriteTableSet(0, [] {
        TestTableSet set = SmallSet();
        set.records[4].flags |= layout::kFlagTranslated;
        return set;
    }());
    ImportOptions options;
    options.overwrite = true;
    options.markTranslated = true;
    const ImportResult left = Import(Format::Po, file, options);
    EXPECT_EQ(Reasons(left), (std::vector{NotStored::NotFinal, NotStored::NotFinal}));
    EXPECT_EQ(left.notStored[0].detail, "fuzzy");
    EXPECT_EQ(left.counts.filled, 1u);
    EXPECT_EQ(m_database.ReadLinkRecord(0, 2).text, 0u);

    options.fuzzy = true;
    const ImportResult fuzzy = Import(Format::Po, file, options);
    EXPECT_TRUE(fuzzy.notStored.empty());
    EXPECT_EQ(fuzzy.counts.filled + fuzzy.counts.replaced, 2u);
    const StoredLinkRecord record4 = m_database.ReadLinkRecord(0, 4);
    const StoredLinkRecord record5 = m_database.ReadLinkRecord(0, 5);
    const StoredLinkRecord record2 = m_database.ReadLinkRecord(0, 2);
    EXPECT_EQ(record4.flags & layout::kFlagTranslated, layout::kFlagTranslated);
    EXPECT_EQ(m_database.ReadLinkText(0, record5.text), "Печатать");
    EXPECT_EQ(record5.flags & layout::kFlagTranslated, 0) << "a fuzzy translation takes the tick";
    EXPECT_EQ(m_database.ReadLinkText(0, record2.text), "Сохранить");
    EXPECT_EQ(record2.flags & layout::kFlagTranslated, 0);
}

// A file that says it comes from another set, or holds other languages, is refused whole;
// --force imports it, finding its units by source alone.
TEST_F(ExchangeTest, AFileOfAnotherSetIsRefusedWhole) {
    const auto xliff = [](const std::string& file) {
        return "<xliff version='1.2' xmlns='urn:oasis:names:tc:xliff:document:1.2'><file " + file +
               "><body><trans-unit id='2'><source>Close</source><target>Закрыть</target>"
               "</trans-unit></body></file></xliff>";
    };
    const struct {
        Format format;
        std::string file;
        const char* error;
    } cases[] = {
        {Format::Xliff12, xliff("original='U_English_10'"),
         "the file comes from set U (its original is \"U_English_10\"), not from set M"},
        {Format::Xliff12, xliff("original='m' source-language='de'"),
         "its source language is de, not English"},
        {Format::Xliff12, xliff("original='m' target-language='uk'"),
         "its target language is uk, not Russian"},
        {Format::Tmx,
         "<tmx><header srclang='en' creationtool='NorvexDB'><prop type='x-original'>"
         "V_English_10</prop></header><body><tu tuid='2'><tuv xml:lang='en'><seg>Close</seg>"
         "</tuv><tuv xml:lang='ru'><seg>Закрыть</seg></tuv></tu></body></tmx>",
         "the file comes from set V"},
        {Format::Po,
         "msgid \"\"\nmsgstr \"Project-Id-Version: U_English_10\\n\"\n\n"
         "msgctxt \"2\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n",
         "the file comes from set U"},
    };
    const auto before = DatabaseFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const ImportResult refused = Import(c.format, c.file);
        EXPECT_NE(refused.error.find(c.error), std::string::npos) << refused.error;
        EXPECT_EQ(DatabaseFiles(), before);
        ImportOptions options;
        options.force = true;
        options.dryRun = true;
        const ImportResult forced = Import(c.format, c.file, options);
        EXPECT_EQ(forced.error, "");
        EXPECT_EQ(ChangedRecords(forced), std::vector<uint32_t>{4}) << "found by its source";
    }
}

// XLIFF and TMX files of other tools number their units their own way: those ids are no
// record numbers.
TEST_F(ExchangeTest, IdsOfOtherToolsFilesAreNotRecordNumbers) {
    ImportOptions options;
    options.dryRun = true;
    const ImportResult xliff =
        Import(Format::Xliff12,
               "<xliff version='1.2'><file original='messages.po'><body><trans-unit id='2'>"
               "<source>Close</source><target>Закрыть</target></trans-unit></body></file></xliff>",
               options);
    EXPECT_EQ(ChangedRecords(xliff), std::vector<uint32_t>{4});
    const ImportResult tmx =
        Import(Format::Tmx,
               "<tmx><header srclang='en' creationtool='Other'/><body><tu tuid='2'>"
               "<tuv xml:lang='en'><seg>Close</seg></tuv><tuv xml:lang='ru'><seg>Закрыть</seg>"
               "</tuv></tu></body></tmx>",
               options);
    EXPECT_EQ(ChangedRecords(tmx), std::vector<uint32_t>{4});
}

// A record that two units name is stored once per change: the second unit sees the first.
TEST_F(ExchangeTest, AUnitRepeatedInOneFileSeesTheFirst) {
    const ImportResult result =
        Import(Format::Csv, "id,source,target\n4,Close,Закрыть\n4,Close,Затворить\n");
    EXPECT_EQ(result.counts.filled, 1u);
    EXPECT_EQ(result.counts.skipped, 1u);
    EXPECT_EQ(m_database.ReadLinkText(0, m_database.ReadLinkRecord(0, 4).text), "Закрыть");
}

// A file damaged after good units writes nothing at all.
TEST_F(ExchangeTest, ADamagedFileWritesNothing) {
    const auto before = DatabaseFiles();
    const struct {
        Format format;
        std::string file;
    } cases[] = {
        {Format::Csv, "id,source,target\n4,Close,Закрыть\n5,\"unterminated\n"},
        {Format::Csv, "id,source,target\n4,Close,Закрыть\n5,Print,\"bad \xFF byte\"\n"},
        {Format::Xliff12,
         "<xliff><file><body><trans-unit id='4'><source>Close</source>"
         "<target>Закрыть</target></trans-unit><trans-unit>"},
        {Format::Po, "msgctxt \"4\"\nmsgid \"Close\"\nmsgstr \"Закрыть\"\n\nmsgid \"x\n"},
    };
    for (const auto& c : cases) {
        const ImportResult result = Import(c.format, c.file);
        EXPECT_NE(result.error, "");
        EXPECT_FALSE(result.partlyWritten);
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

// TBX carries each equivalent of an article as a term of its own, and the whole article as a
// note; the tables carry the whole article.
TEST(DictionaryExport, TbxAndTables) {
    TestDatabase database;
    database.WriteDictionary({{"adapter", "адаптер; переходник"}, {"a & b", "\"кавычки\""}});
    const struct {
        TermFormat format;
        std::string expected;
    } cases[] = {
        {TermFormat::Tbx,
         "<termEntry id=\"c1\">\n        <note>адаптер; переходник</note>\n"
         "        <langSet xml:lang=\"en\">\n          <tig>\n            <term>adapter</term>\n"
         "          </tig>\n        </langSet>\n        <langSet xml:lang=\"ru\">\n"
         "          <tig>\n            <term>адаптер</term>\n          </tig>\n          <tig>\n"
         "            <term>переходник</term>\n          </tig>\n        </langSet>\n"},
        {TermFormat::Tbx, "<term>a &amp; b</term>"},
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
