#include "qa/qa_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <unordered_set>

#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "qa/database_reader.h"
#include "qa/glossary.h"
#include "qa/known_findings.h"
#include "qa/set_checker.h"
#include "qa/terminology_check.h"

namespace qa {
namespace {

constexpr size_t kMissedTermsListed = 20;
// A general dictionary's term that the translations miss more often than not, in this many
// sources or more, is a gap of the dictionary ("icon": "икона"), not of the translations.
constexpr uint32_t kFewestOccurrencesJudged = 3;
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

std::string SetName(int set) {
    return std::string("set ") + layout::SetLetter(set);
}

// What a run reads besides the sets, and the sets themselves, before anything is checked.
struct Preparation {
    explicit Preparation(const layout::Database& db) : database(db) {}
    const layout::Database& database;
    std::vector<std::pair<int, std::unique_ptr<SetReader>>> readers;
    std::unique_ptr<TermIndex> glossary;
    std::unique_ptr<Speller> speller;
    KnownFindings baseline;
    KnownFindings ignored;
    SharedChecks shared;
    std::vector<std::string> notes;
};

bool OpenSets(const QaOptions& options, Preparation& preparation, std::string& error) {
    std::vector<int> sets = options.sets;
    if (sets.empty()) {
        for (int set = 0; set < layout::kTableSetCount; ++set) {
            sets.push_back(set);
        }
    }
    for (const int set : sets) {
        if (set < 0 || set >= layout::kTableSetCount) {
            error = "no table set " + std::to_string(set);
            return false;
        }
        auto reader = std::make_unique<SetReader>();
        std::string reason;
        if (reader->Open(preparation.database, set, reason)) {
            preparation.readers.emplace_back(set, std::move(reader));
        } else if (!options.sets.empty()) {
            error = reason;
            return false;
        } else {
            preparation.notes.push_back(SetName(set) + " not checked: " + reason);
            error = reason;
        }
    }
    if (preparation.readers.empty()) {
        error = "no table set could be opened: " + error;
        return false;
    }
    return true;
}

// A check that cannot be made: a failure when the checks were named, else a note.
bool LeaveOut(Check check, const std::string& reason, const QaOptions& options,
              Preparation& preparation, std::string& error) {
    if (options.checksNamed) {
        error = std::string("the ") + CheckName(check) + " check " + reason;
        return false;
    }
    preparation.shared.checks.Set(check, false);
    preparation.notes.push_back(std::string(CheckName(check)) + " not checked: it " + reason);
    return true;
}

bool LoadGlossaries(const QaOptions& options, Preparation& preparation, std::string& error) {
    if (options.glossaries.empty()) {
        return LeaveOut(Check::terminology,
                        "needs a glossary (--glossary FILE, or --glossary dictionary for the "
                        "clear articles of the database's dictionary)",
                        options, preparation, error);
    }
    std::vector<DictionaryEntry> entries;
    for (const std::string& path : options.glossaries) {
        if (path == kDictionaryGlossary) {
            std::string reason;
            if (!ReadDictionary(preparation.database, entries, reason)) {
                error = "the dictionary cannot be read as a glossary: " + reason;
                return false;
            }
            continue;
        }
        GlossaryFile glossary;
        if (!ReadGlossary(path, glossary, error)) {
            return false;
        }
        if (glossary.unreadable > 0) {
            preparation.notes.push_back(path + ": " + std::to_string(glossary.unreadable) +
                                        " pairs left out: code page 1251 cannot hold them");
        }
        entries.insert(entries.end(), std::make_move_iterator(glossary.entries.begin()),
                       std::make_move_iterator(glossary.entries.end()));
    }
    RussianStemmer stemmer;
    preparation.glossary = std::make_unique<TermIndex>(entries, stemmer);
    preparation.shared.glossary = preparation.glossary.get();
    return true;
}

bool Prepare(const QaOptions& options, Preparation& preparation, std::string& error) {
    preparation.shared.checks = options.checks;
    preparation.shared.bookmarks = options.bookmarks;
    if (!OpenSets(options, preparation, error)) {
        return false;
    }
    if (options.checks.Has(Check::terminology) && !LoadGlossaries(options, preparation, error)) {
        return false;
    }
    if (options.checks.Has(Check::spelling)) {
        const std::string missing = Speller::MissingDictionary();
        if (!missing.empty()) {
            if (!LeaveOut(Check::spelling, "needs " + missing, options, preparation, error)) {
                return false;
            }
        } else {
            preparation.speller = Speller::Open(options.wordLists, error);
            if (!preparation.speller) {
                return false;
            }
            preparation.shared.speller = preparation.speller.get();
        }
    }
    if (!options.baseline.empty() && !preparation.baseline.Read(options.baseline, error)) {
        return false;
    }
    for (const std::string& path : options.ignore) {
        if (!preparation.ignored.Read(path, error)) {
            return false;
        }
    }
    for (const auto& [set, reader] : preparation.readers) {
        if (preparation.shared.checks.Has(Check::twins) && !reader->HasIndexFrom()) {
            preparation.notes.push_back(SetName(set) + ": no \"INDEX FROM\", twins not checked");
        }
    }
    return true;
}

// Checks one set whole, as it stood between two changes; nothing, with the reason in error,
// when a writer ended in the middle of a change while it was read.
std::optional<SetResult> CheckSet(const Preparation& preparation, int set,
                                  std::atomic<uint64_t>& readsDone, std::string& error) {
    SetResult result;
    bool attached = false;
    const layout::ReadFailure failure =
        preparation.database.ReadSet(set, [&](layout::SetTables& tables) {
            SetReader reader;
            attached = reader.Attach(tables, error);
            if (attached) {
                result =
                    CheckTableSet(reader, layout::SetLetter(set), preparation.shared, &readsDone);
            }
        });
    if (failure) {
        error = failure.Describe();
    }
    if (failure || !attached) {
        return std::nullopt;
    }
    return result;
}

// Checks each set on a thread of its own, telling progress from this one. A set read again
// after a change counts its reads again, so the share told may reach 1 early; it goes no
// further.
std::optional<std::vector<SetResult>> CheckSets(const Preparation& preparation,
                                                const QaProgress& progress, std::string& error) {
    std::atomic<uint64_t> readsDone{0};
    uint64_t reads = 0;
    std::vector<std::string> errors(preparation.readers.size());
    std::vector<std::future<std::optional<SetResult>>> running;
    for (size_t i = 0; i < preparation.readers.size(); ++i) {
        const auto& [set, reader] = preparation.readers[i];
        reads += ReadsOfSet(reader->RecordCount());
        running.push_back(std::async(std::launch::async, [&, set = set, i] {
            return CheckSet(preparation, set, readsDone, errors[i]);
        }));
    }
    std::vector<SetResult> results;
    for (size_t i = 0; i < running.size(); ++i) {
        while (progress && running[i].wait_for(kProgressInterval) != std::future_status::ready) {
            progress(reads == 0 ? 1.0 : std::min(1.0, static_cast<double>(readsDone) / reads));
        }
        std::optional<SetResult> set = running[i].get();
        if (!set) {
            error = errors[i];
            return std::nullopt;
        }
        results.push_back(std::move(*set));
    }
    return results;
}

// The general dictionary's terms that the translations render otherwise more often than not.
std::unordered_set<std::string> DictionaryGaps(const TermIndex& glossary,
                                               const std::vector<uint32_t>& occurrences,
                                               const std::vector<uint32_t>& misses) {
    std::unordered_set<std::string> gaps;
    for (size_t term = 0; term < occurrences.size(); ++term) {
        if (glossary.GetTerm(static_cast<TermIndex::TermId>(term)).general &&
            occurrences[term] >= kFewestOccurrencesJudged && misses[term] * 2 > occurrences[term]) {
            gaps.insert(glossary.GetTerm(static_cast<TermIndex::TermId>(term)).english);
        }
    }
    return gaps;
}

// The findings of every set that are neither in the baseline nor ignored, nor of a gap of the
// dictionary, and the summary.
QaResult Gather(std::vector<SetResult> sets, Preparation& preparation) {
    QaResult result;
    QaSummary& summary = result.summary;
    std::vector<uint32_t> occurrences;
    std::vector<uint32_t> misses;
    for (const SetResult& set : sets) {
        occurrences.resize(set.termOccurrences.size());
        misses.resize(set.termMisses.size());
        for (size_t term = 0; term < set.termOccurrences.size(); ++term) {
            occurrences[term] += set.termOccurrences[term];
            misses[term] += set.termMisses[term];
        }
    }
    std::unordered_set<std::string> gaps;
    if (preparation.glossary) {
        summary.missedTerms =
            MostMissed(*preparation.glossary, occurrences, misses, kMissedTermsListed);
        gaps = DictionaryGaps(*preparation.glossary, occurrences, misses);
        if (!gaps.empty()) {
            preparation.notes.push_back(
                "terminology: " + std::to_string(gaps.size()) +
                " terms of the dictionary left out that the translations render otherwise in "
                "most records");
        }
    }
    for (SetResult& set : sets) {
        set.summary.findings = {};
        for (Finding& finding : set.findings) {
            if (finding.check == Check::terminology && gaps.count(finding.what) != 0) {
                continue;
            }
            if (preparation.baseline.Holds(finding)) {
                ++summary.inBaseline;
            } else if (preparation.ignored.Holds(finding)) {
                ++summary.ignored;
            } else {
                ++set.summary.findings[static_cast<size_t>(finding.check)];
                result.findings.push_back(std::move(finding));
            }
        }
        summary.sets.push_back(set.summary);
    }
    summary.checks = preparation.shared.checks;
    summary.notes = preparation.notes;
    return result;
}

}  // namespace

std::optional<QaResult> RunQa(const layout::Database& database, const QaOptions& options,
                              std::string& error, const QaProgress& progress) {
    Preparation preparation(database);
    if (!Prepare(options, preparation, error)) {
        return std::nullopt;
    }
    std::optional<std::vector<SetResult>> sets = CheckSets(preparation, progress, error);
    if (!sets) {
        return std::nullopt;
    }
    return Gather(std::move(*sets), preparation);
}

}  // namespace qa
