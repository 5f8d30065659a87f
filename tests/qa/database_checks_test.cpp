// Whole runs over small databases written in code: the checks that compare records, the state
// check, and RunQa's results, reports, baseline and ignore files, and promise to write nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "layout/db_layout.h"
#include "qa/database_reader.h"
#include "qa/qa_run.h"
#include "qa/report_writers.h"
#include "qa/set_checker.h"
#include "tests/qa/cp1251_text.h"
#include "tests/support/open_database.h"
#include "tests/support/test_database.h"

namespace {

using layout::kFlagBookmark;
using layout::kFlagChecked;
using layout::kFlagHasTranslation;
using layout::kFlagTranslated;

// The records of the findings of one check, in the order they came.
std::vector<uint32_t> Records(const std::vector<qa::Finding>& findings, qa::Check check) {
    std::vector<uint32_t> records;
    for (const qa::Finding& f : findings) {
        if (f.check == check) {
            records.push_back(f.record);
        }
    }
    return records;
}

const qa::Finding* Find(const std::vector<qa::Finding>& findings, qa::Check check,
                        uint32_t record) {
    for (const qa::Finding& f : findings) {
        if (f.check == check && f.record == record) {
            return &f;
        }
    }
    return nullptr;
}

TestRecord Record(const char* english, const char* translation, uint8_t flags,
                  uint32_t linkTo = 0) {
    TestRecord record;
    record.english = english;
    record.translation = translation;
    record.flags = flags;
    record.linkTo = linkTo;
    return record;
}

// A record with its translation and the "has translation" bit that saving it would set.
TestRecord Translated(const char* english, const char* translation, uint32_t linkTo = 0,
                      uint32_t indexFrom = 0) {
    TestRecord record = Record(english, translation,
                               std::string(translation).empty() ? 0 : kFlagHasTranslation, linkTo);
    record.indexFrom = indexFrom;
    return record;
}

qa::SetResult CheckSetM(const TestTableSet& contents, const char* checks, bool bookmarks = false) {
    TestDatabase database;
    database.WriteTableSet(0, contents);
    qa::SetReader reader;
    std::string error;
    EXPECT_TRUE(reader.Open(*OpenDatabase("."), 0, error)) << error;
    std::string unknown;
    qa::SharedChecks shared;
    shared.checks = *qa::CheckSelection::Parse(checks, unknown);
    shared.bookmarks = bookmarks;
    return qa::CheckTableSet(reader, 'M', shared);
}

TEST(ConsistencyCheck, ReportsEachRecordOfASourceTranslatedDifferently) {
    TestTableSet set;
    set.records = {
        Translated("Open file", "Открыть файл"),      // 1
        Translated("Open file", "Открыть документ"),  // 2: the same source, another text
        Translated("open  File", "открыть файл"),     // 3: folded, joins 1 and 2
        Translated("Close", "Закрыть"),               // 4
        Translated("close", "закрыть"),               // 5: differs in case on both sides
        Translated("Save", "Сохранить"),              // 6
        Translated("Save", "", 6),                    // 7: shows 6's translation
        Translated("Quit", ""),                       // 8: untranslated
        Translated("Quit", "Выйти"),                  // 9
        Translated("Help", "Справка"),                // 10
        Translated("Help", "справка"),                // 11: one source, case differs
    };
    const std::vector<qa::Finding> findings = CheckSetM(set, "consistency").findings;
    EXPECT_EQ(Records(findings, qa::Check::consistency), (std::vector<uint32_t>{1, 2, 3, 10, 11}));
    const qa::Finding& second = *Find(findings, qa::Check::consistency, 2);
    EXPECT_EQ(Utf8(second.translation), "Открыть документ");
    EXPECT_EQ(second.message,
              "3 records with this source (some differing only in case or white space) have 3 "
              "different translations; the others: 1, 3");
}

TEST(TwinsCheck, ReportsTwinsHoldingDifferentTranslations) {
    TestTableSet set;
    set.records = {
        Translated("Cancel", "Отмена", 0, 100),    // 1
        Translated("Cancel", "Отменить", 1, 100),  // 2: holds its own, shows 1's
        Translated("Error", "Ошибка", 0, 200),     // 3
        Translated("Error", "Ошибка", 3, 200),     // 4: twins with equal texts
        Translated("Help", "Справка", 0, 300),     // 5
        Translated("Help", "", 5, 300),            // 6: a twin that holds nothing
    };
    const std::vector<qa::Finding> findings = CheckSetM(set, "twins,consistency").findings;
    EXPECT_EQ(Records(findings, qa::Check::twins), (std::vector<uint32_t>{1, 2}));
    // Both show "Отмена": what the editor shows agrees.
    EXPECT_TRUE(Records(findings, qa::Check::consistency).empty());
    const qa::Finding& second = *Find(findings, qa::Check::twins, 2);
    EXPECT_EQ(Utf8(second.translation), "Отменить");
    EXPECT_EQ(second.message,
              "2 twins hold 2 different translations; the others: 1; the editor shows record "
              "1's");
}

TEST(StateCheck, ComparesTheFlagsWithTheTexts) {
    TestTableSet set;
    set.records = {
        Record("One", "", kFlagTranslated),
        Record("Two", "", kFlagChecked | kFlagTranslated),
        Record("Three", "Три", 0),
        Record("Four", "", kFlagHasTranslation),
        Record("Five", "Пять",
               kFlagHasTranslation | kFlagBookmark | kFlagTranslated | kFlagChecked),
        Record("Six", "", kFlagTranslated, 5),  // ticked, showing record 5's translation
    };

    const qa::SetResult result = CheckSetM(set, "state");
    const std::vector<qa::Finding>& findings = result.findings;
    const qa::SetSummary& summary = result.summary;
    EXPECT_EQ(Records(findings, qa::Check::state), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Find(findings, qa::Check::state, 1)->message,
              "ticked translated, but the translation is empty");
    EXPECT_EQ(Find(findings, qa::Check::state, 2)->message,
              "ticked translated and checked, but the translation is empty");
    EXPECT_EQ(Find(findings, qa::Check::state, 3)->message,
              "holds a translation, but its \"has translation\" bit is clear");
    EXPECT_EQ(Find(findings, qa::Check::state, 4)->message,
              "its \"has translation\" bit is set, but it holds no translation");
    EXPECT_EQ(summary.records, 6u);
    EXPECT_EQ(summary.withTranslation, 3u);
    EXPECT_EQ(summary.translated, 4u);
    EXPECT_EQ(summary.checked, 2u);
    EXPECT_EQ(summary.bookmarked, 1u);
    EXPECT_EQ(summary.findings[static_cast<size_t>(qa::Check::state)], 4u);

    const std::vector<qa::Finding> withBookmarks = CheckSetM(set, "state", true).findings;
    EXPECT_EQ(Records(withBookmarks, qa::Check::state), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Find(withBookmarks, qa::Check::state, 5)->message, "bookmarked");
}

TEST(SetReader, ReadsDamagedOffsetsAsEmptyTexts) {
    TestTableSet set;
    TestRecord misaligned = Translated("Open", "Открыть");
    misaligned.rawTextOffset = 12;
    TestRecord pastTheEnd = Translated("Close", "Закрыть");
    pastTheEnd.rawTextOffset = 0x7FFFFFF8;
    TestRecord missingTarget = Translated("Save", "Сохранить", 99);
    set.records = {misaligned, pastTheEnd, missingTarget};
    TestDatabase database;
    database.WriteTableSet(0, set);
    qa::SetReader reader;
    std::string error;
    ASSERT_TRUE(reader.Open(*OpenDatabase("."), 0, error)) << error;
    for (uint32_t n = 1; n <= 3; ++n) {
        qa::LinkTexts texts;
        ASSERT_TRUE(reader.Read(n, texts));
        EXPECT_EQ(texts.translation, "") << n;
    }
    qa::LinkTexts texts;
    EXPECT_FALSE(reader.Read(4, texts));
}

// A database of set M with one finding of each check that needs no glossary, and the
// dictionary for the terminology check.
class RunQaTest : public testing::Test {
protected:
    void SetUp() override {
        TestTableSet set;
        set.records = {
            Translated("Cannot open %s", "Не удаётся открыть файл"),
            Translated("Retry in 30 seconds", "Повтор через 3 секунды"),
            Translated("Done.", "Готово"),
            Translated("Open file", "Открыть документ"),
            Translated("Clean", "Чистый"),
        };
        m_database.WriteTableSet(0, set);
        m_database.WriteDictionary({{"file", "_n. файл"}});
    }

    // The run's text report in m_out and its error in m_error; nothing when it failed.
    std::optional<qa::QaResult> Run(const qa::QaOptions& options) {
        m_out.str({});
        m_error.clear();
        std::optional<qa::QaResult> result = qa::RunQa(*OpenDatabase("."), options, m_error);
        if (result) {
            qa::WriteTextReport(m_out, *result, false);
        }
        return result;
    }

    static qa::QaOptions SetMWithDictionary() {
        qa::QaOptions options;
        options.sets = {0};
        options.glossaries = {qa::kDictionaryGlossary};
        return options;
    }

    TestDatabase m_database;
    std::ostringstream m_out;
    std::string m_error;
};

TEST_F(RunQaTest, WritesOneTextLinePerFindingWithItsKey) {
    ASSERT_TRUE(Run(SetMWithDictionary())) << m_error;
    EXPECT_EQ(m_out.str(),
              "M\t1\tplaceholders\tCannot open %s\tНе удаётся открыть файл\t"
              "placeholders missing from the translation: %s\t"
              "M:1:placeholders:placeholders missing from the translation: %s\n"
              "M\t2\tnumbers\tRetry in 30 seconds\tПовтор через 3 секунды\t"
              "numbers missing from the translation: 30; numbers not in the source: 3\t"
              "M:2:numbers:numbers missing from the translation: 30; numbers not in the source: 3\n"
              "M\t3\tpunctuation\tDone.\tГотово\t"
              "the source ends with \".\", the translation with no final punctuation\t"
              "M:3:punctuation:the source ends with \".\", the translation with no final "
              "punctuation\n"
              "M\t4\tterminology\tOpen file\tОткрыть документ\t\"file\": expected файл\t"
              "M:4:terminology:file\n");
}

TEST_F(RunQaTest, GivesJsonWithKeysAndTheSummary) {
    const std::optional<qa::QaResult> result = Run(SetMWithDictionary());
    ASSERT_TRUE(result) << m_error;
    std::ostringstream json;
    qa::WriteJsonReport(json, *result);
    const nlohmann::json report = nlohmann::json::parse(json.str());
    ASSERT_EQ(report["findings"].size(), 4u);
    EXPECT_EQ(report["findings"][3], (nlohmann::json{{"set", "M"},
                                                     {"record", 4},
                                                     {"check", "terminology"},
                                                     {"key", "M:4:terminology:file"},
                                                     {"source", "Open file"},
                                                     {"translation", "Открыть документ"},
                                                     {"message", "\"file\": expected файл"}}));
    const nlohmann::json& set = report["summary"]["sets"][0];
    EXPECT_EQ(set["records"], 5);
    EXPECT_EQ(set["findings"]["numbers"], 1);
    EXPECT_EQ(report["summary"]["total_findings"], 4);
    EXPECT_EQ(report["summary"]["missed_terms"][0]["term"], "file");
}

TEST_F(RunQaTest, ReportsOnlyFindingsNotInTheBaselineNorIgnored) {
    const std::optional<qa::QaResult> first = Run(SetMWithDictionary());
    ASSERT_TRUE(first) << m_error;
    std::ofstream("ignored.txt") << "# judged false: numbers written otherwise\n"
                                 << FindingKey(first->findings[1]) << "\n";
    // An earlier run knew only the placeholders finding.
    qa::QaResult earlier = *first;
    earlier.findings.resize(1);
    std::ofstream baseline("baseline.json");
    qa::WriteJsonReport(baseline, earlier);
    baseline.close();

    qa::QaOptions options = SetMWithDictionary();
    options.baseline = "baseline.json";
    options.ignore = {"ignored.txt"};
    const std::optional<qa::QaResult> result = Run(options);
    ASSERT_TRUE(result) << m_error;
    EXPECT_EQ(Records(result->findings, qa::Check::punctuation), std::vector<uint32_t>{3});
    EXPECT_EQ(Records(result->findings, qa::Check::terminology), std::vector<uint32_t>{4});
    EXPECT_EQ(result->findings.size(), 2u);
    EXPECT_EQ(result->summary.inBaseline, 1u);
    EXPECT_EQ(result->summary.ignored, 1u);
    EXPECT_EQ(result->summary.FindingCount(), 2u);

    // The lines of a text report serve as an ignore file too.
    std::ofstream("judged.txt") << m_out.str();
    options.ignore = {"ignored.txt", "judged.txt"};
    ASSERT_TRUE(Run(options)) << m_error;
    EXPECT_EQ(m_out.str(), "");

    std::ofstream("not-a-report.json") << "{\"sets\": []}";
    options.baseline = "not-a-report.json";
    EXPECT_FALSE(Run(options));
    EXPECT_NE(m_error.find("is not a report"), std::string::npos) << m_error;
}

TEST_F(RunQaTest, LeavesOutWhatItCannotCheckUnlessTheCheckWasNamed) {
    qa::QaOptions options;
    std::string unknown;
    const std::optional<qa::QaResult> all = Run(options);
    ASSERT_TRUE(all) << m_error;
    // Sets U and V are not in the database, and no glossary was given: said so.
    const std::vector<std::string>& notes = all->summary.notes;
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& note) {
        return note.find("set U not checked") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& note) {
        return note.find("terminology not checked") != std::string::npos;
    }));
    EXPECT_FALSE(all->summary.checks.Has(qa::Check::terminology));

    options.checks = *qa::CheckSelection::Parse("terminology", unknown);
    options.checksNamed = true;
    EXPECT_FALSE(Run(options));
    EXPECT_NE(m_error.find("needs a glossary"), std::string::npos) << m_error;

    options.checks = *qa::CheckSelection::Parse("state,consistency,twins", unknown);
    const std::optional<qa::QaResult> clean = Run(options);
    ASSERT_TRUE(clean) << m_error;
    EXPECT_TRUE(clean->findings.empty());
    EXPECT_EQ(clean->summary.sets.at(0).records, 5u);
}

TEST_F(RunQaTest, FailsWhenWhatWasAskedForCannotBeRead) {
    qa::QaOptions options = SetMWithDictionary();
    options.sets = {1};
    EXPECT_FALSE(Run(options));
    EXPECT_NE(m_error.find("U_English_10"), std::string::npos) << m_error;

    options.sets = {0};
    options.glossaries = {"no-such-glossary.tbx"};
    EXPECT_FALSE(Run(options));
    EXPECT_NE(m_error.find("no-such-glossary.tbx"), std::string::npos) << m_error;

    m_database.RemoveFile(layout::kDictionary.dbf);
    options.glossaries = {qa::kDictionaryGlossary};
    EXPECT_FALSE(Run(options));
    EXPECT_NE(m_error.find("dictionary cannot be read"), std::string::npos) << m_error;
}

TEST_F(RunQaTest, WritesNothingIntoTheDatabase) {
    std::map<std::string, std::vector<uint8_t>> before;
    for (const auto& entry : std::filesystem::directory_iterator(layout::kDbFolder)) {
        before[entry.path().string()] = ReadWholeFile(entry.path().string());
    }
    ASSERT_TRUE(Run(SetMWithDictionary())) << m_error;
    for (const auto& [path, bytes] : before) {
        EXPECT_EQ(ReadWholeFile(path), bytes) << path;
    }
}

TEST(CheckSelection, ParsesCommaSeparatedNames) {
    std::string unknown;
    const auto selection = qa::CheckSelection::Parse("state,numbers", unknown);
    ASSERT_TRUE(selection);
    EXPECT_TRUE(selection->Has(qa::Check::state));
    EXPECT_TRUE(selection->Has(qa::Check::numbers));
    EXPECT_FALSE(selection->Has(qa::Check::terminology));
    EXPECT_FALSE(qa::CheckSelection::Parse("state,grammar", unknown));
    EXPECT_EQ(unknown, "grammar");
    EXPECT_FALSE(qa::CheckSelection::Parse(",", unknown));
}

}  // namespace
