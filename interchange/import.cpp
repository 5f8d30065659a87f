// Importing, in two stages. First the file is read unit by unit, and each unit is judged
// against the set as the window shows it, read in place as it stood between two changes of a
// writer beside a dry run (layout::Database::ReadSet): its records are found
// (the record its id names, or every record of its source), and for each record either a new
// translation is decided, or it is skipped by rule, or the reason it is not stored is reported.
// Decided translations go into a plan (import_plan.h), and later units see them; nothing is
// written while the file is read, so a damaged file, or one refused whole, writes nothing.
// Then the plan is stored through the layout's save path, many records to one all-or-nothing
// change, in batches so that the memory stays flat.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <unordered_set>

#include "codepage/cp1251.h"
#include "interchange/exchange.h"
#include "interchange/formats.h"
#include "interchange/import_plan.h"
#include "interchange/set_tables.h"
#include "interchange/text_checks.h"
#include "layout/change.h"
#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "layout/link_writes.h"
#include "layout/text_sharers.h"

namespace interchange {

namespace {

// A change holds at most this many records, or about this many bytes of text.
constexpr uint32_t kBatchRecords = 8192;
constexpr size_t kBatchBytes = 8u << 20;
// How many units are read, or translations stored, between two progress reports.
constexpr uint32_t kProgressStep = 4096;

// The hash of a text as layout::SameText compares texts: line ends made alike ("\r\n" and "\r"
// as "\n").
uint64_t HashOfText(std::string_view text) {
    if (text.find('\r') == std::string_view::npos) {
        return std::hash<std::string_view>()(text);
    }
    std::string alike;
    alike.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            alike += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            alike += '\n';
        }
    }
    return std::hash<std::string>()(alike);
}

bool SameText(std::string_view a, const std::string& b) {
    return a == b || layout::SameText(std::string(a), b);
}

// A text of the database for a report: UTF-8, on one line.
std::string Quote(std::string_view cp1251) {
    return "\"" + OneLine(cp1251::ToUtf8(cp1251)) + "\"";
}

// The Link records of each source text, by a hash of the text: 12 bytes a record, built the
// first time a unit needs it.
class SourceIndex {
public:
    std::vector<uint32_t> Find(const layout::SetReader& set, const std::string& source) {
        if (!m_bBuilt) {
            Build(set);
        }
        const uint64_t hash = HashOfText(source);
        auto at = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{hash, 0});
        std::vector<uint32_t> records;
        for (; at != m_entries.end() && at->hash == hash; ++at) {
            if (SameText(set.English(at->record), source)) {
                records.push_back(at->record);
            }
        }
        return records;
    }

private:
    struct Entry {
        uint64_t hash;
        uint32_t record;
        auto operator<=>(const Entry&) const = default;
    };

    void Build(const layout::SetReader& set) {
        m_bBuilt = true;
        m_entries.reserve(set.RecordCount());
        for (uint32_t n = 1; n <= set.RecordCount(); ++n) {
            m_entries.push_back({HashOfText(set.English(n)), n});
        }
        std::sort(m_entries.begin(), m_entries.end());
    }

    bool m_bBuilt = false;
    std::vector<Entry> m_entries;
};

// Why a file's claims do not fit the set it is imported into; empty when they do.
std::string Misfit(const FileClaims& claims, int set) {
    const int from = SetOfOriginal(claims.original);
    if (from >= 0 && from != set) {
        return std::string("the file comes from set ") + layout::SetLetter(from) +
               " (its original is \"" + claims.original + "\"), not from set " +
               layout::SetLetter(set);
    }
    if (!claims.sourceLanguage.empty() && !IsLanguage(claims.sourceLanguage, "en")) {
        return "its source language is " + claims.sourceLanguage + ", not English";
    }
    if (!claims.targetLanguage.empty() && !IsLanguage(claims.targetLanguage, "ru")) {
        return "its target language is " + claims.targetLanguage + ", not Russian";
    }
    return {};
}

// Judges the units of a file one by one against the set, reporting into result and planning
// the translations to store into plan.
class UnitJudge {
public:
    UnitJudge(const ImportOptions& options, const layout::SetReader& set, ImportPlan& plan,
              ImportResult& result)
        : m_options(options), m_set(set), m_plan(plan), m_result(result) {}

    // False, with the result's error, when the file is refused whole or the plan fails.
    bool Take(const Unit& unit, const FileClaims& claims) {
        ++m_result.counts.units;
        if (!CheckClaims(claims)) {
            return false;
        }
        if (!unit.codeProblem.empty()) {
            Report(unit, {NotStored::Codes, 0, unit.codeProblem});
            return true;
        }
        if (unit.target.empty()) {
            ++m_result.counts.untranslated;
            return true;
        }
        Miss miss;
        const std::optional<std::string> target = cp1251::FromUtf8(unit.target);
        std::vector<uint32_t> records;
        if (!target || target->find('\0') != std::string::npos) {
            miss = {NotStored::NotCodePage1251, 0,
                    "the target: " + WhyNotCodePage1251(unit.target)};
        } else {
            records = RecordsOf(unit, miss);
        }
        // A target the file does not count as final is reported only where it would change
        // something: our own files mark so every translation that is not ticked translated.
        if (!unit.notFinal.empty() && !m_options.fuzzy) {
            bool changes = records.empty();
            if (!records.empty() && !ChangesAny(records, *target, changes)) {
                return Fail(m_plan.Error());
            }
            if (changes) {
                Report(unit, {NotStored::NotFinal, 0, unit.notFinal});
                return true;
            }
        }
        if (records.empty()) {
            Report(unit, std::move(miss));
            return true;
        }
        ++m_result.counts.matched;
        for (const uint32_t n : records) {
            if (!JudgeRecord(unit, n, *target, unit.notFinal.empty())) {
                return false;
            }
        }
        return true;
    }

private:
    bool CheckClaims(const FileClaims& claims) {
        if (claims == m_claims) {
            return true;
        }
        const std::string misfit = Misfit(claims, m_options.set);
        if (!misfit.empty() && !m_options.force) {
            m_result.error = m_options.path + ": " + misfit + "; --force imports it all the same";
            return false;
        }
        m_claims = claims;
        // Ids are record numbers of the set the file comes from; with --force, a file of
        // another set is matched by source alone.
        const int from = SetOfOriginal(claims.original);
        m_bRecordIds = claims.recordIds && (from < 0 || from == m_options.set);
        return true;
    }

    // Why a unit, or a record of it, is not stored.
    struct Miss {
        NotStored reason = NotStored::NoRecord;
        uint32_t record = 0;
        std::string detail;
    };

    void Report(const Unit& unit, Miss miss) {
        ImportCounts& counts = m_result.counts;
        ++(miss.reason == NotStored::NoRecord || miss.reason == NotStored::SourceDiffers
               ? counts.unmatched
           : miss.reason == NotStored::NotFinal ? counts.notFinal
                                                : counts.refused);
        m_result.notStored.push_back(
            {unit.id, unit.source, miss.record, miss.reason, std::move(miss.detail)});
    }

    // The records of a unit: the record its id names, when its source is the unit's (or the
    // unit has none), else every record whose source is the unit's. None, with miss saying
    // why, when there is no such record.
    std::vector<uint32_t> RecordsOf(const Unit& unit, Miss& miss) {
        const std::optional<std::string> source = cp1251::FromUtf8(unit.source);
        const std::optional<uint32_t> id = m_bRecordIds ? RecordNumberOf(unit.id) : std::nullopt;
        if (id && *id > m_set.RecordCount()) {
            miss = {NotStored::NoRecord, 0,
                    "no record " + std::to_string(*id) + ": the set has " +
                        std::to_string(m_set.RecordCount()) + " records"};
            return {};
        }
        if (id) {
            const std::string_view english = m_set.English(*id);
            if (unit.source.empty() || (source && SameText(english, *source))) {
                return {*id};
            }
            miss = {NotStored::SourceDiffers, *id,
                    "record " + std::to_string(*id) + "'s source is " + Quote(english) +
                        ", the unit's \"" + OneLine(unit.source) + "\""};
            return {};
        }
        std::vector<uint32_t> records;
        if (source && !source->empty()) {
            records = m_index.Find(m_set, *source);
        }
        if (records.empty()) {
            miss = {NotStored::NoRecord, 0,
                    unit.source.empty() ? "the unit has neither a record number nor a source"
                                        : "no record has the unit's source"};
        }
        return records;
    }

    // Decides what becomes of record n, which the unit found: the translation is stored with
    // the record whose texts n shows (its holder), unless that changes nothing, the record
    // already shows one (without --overwrite), or it, its holder or another record sharing
    // the holder's texts is checked.
    bool JudgeRecord(const Unit& unit, uint32_t n, const std::string& target, bool final) {
        const uint32_t holder = Holder(n);
        if (holder == 0) {
            Report(unit, {NotStored::NoLink, n,
                          "record " + std::to_string(n) + "'s \"LINK TO\" names no record"});
            return true;
        }
        std::string shown;
        if (!Shown(n, shown)) {
            return Fail(m_plan.Error());
        }
        if (SameText(shown, target)) {
            ++m_result.counts.skipped;
            return true;
        }
        if (IsChecked(n)) {
            Report(unit, {NotStored::Checked, n, "record " + std::to_string(n) + " is checked"});
            return true;
        }
        if (const uint32_t checked = CheckedSharer(holder)) {
            Report(unit,
                   {NotStored::SharesChecked, n,
                    "record " + std::to_string(n) + " shows the translation of record " +
                        std::to_string(holder) + ", which checked record " +
                        std::to_string(checked) + (checked == holder ? " holds" : " shows too")});
            return true;
        }
        if (!shown.empty() && !m_options.overwrite) {
            ++m_result.counts.skipped;
            return true;
        }
        return Decide(holder, shown, target, final);
    }

    // Whether storing target would change what any of the records shows (changes); false
    // when the plan cannot be read.
    bool ChangesAny(const std::vector<uint32_t>& records, const std::string& target,
                    bool& changes) {
        for (const uint32_t n : records) {
            std::string shown;
            if (!Shown(n, shown)) {
                return false;
            }
            changes = changes || !SameText(shown, target);
        }
        return true;
    }

    // The record whose texts record n shows (its "LINK TO"); 0 when that names no record.
    uint32_t Holder(uint32_t n) const {
        const uint32_t holder = m_set.Fields().linkTo.Read(m_set.LinkRecord(n));
        return holder >= 1 && holder <= m_set.RecordCount() ? holder : 0;
    }

    // What record n shows: the translation its holder holds, or is to hold by this import.
    bool Shown(uint32_t n, std::string& shown) {
        const uint32_t holder = Holder(n);
        if (holder != 0 && holder < m_pending.size() && m_pending[holder] != 0) {
            return m_plan.TextAt(m_pending[holder] - 1, shown);
        }
        shown = m_set.Translation(n);
        return true;
    }

    bool IsChecked(uint32_t n) const {
        return (m_set.Fields().flags.Read(m_set.LinkRecord(n)) & layout::kFlagChecked) != 0;
    }

    // A checked record among the holder and those that show its texts; 0 when none is.
    uint32_t CheckedSharer(uint32_t holder) {
        if (IsChecked(holder)) {
            return holder;
        }
        for (const uint32_t sharer : Sharers().Of(holder)) {
            if (IsChecked(sharer)) {
                return sharer;
            }
        }
        return 0;
    }

    const layout::TextSharers& Sharers() {
        if (!m_sharers) {
            m_sharers.emplace(m_set);
        }
        return *m_sharers;
    }

    bool Decide(uint32_t holder, const std::string& shown, const std::string& target, bool final) {
        ImportPlan::Store store;
        store.record = holder;
        store.setFlags = final && m_options.markTranslated ? layout::kFlagTranslated : 0;
        store.clearFlags = final ? 0 : layout::kFlagTranslated;
        store.text = target;
        uint64_t at = 0;
        if (!m_plan.Add(store, at)) {
            return Fail(m_plan.Error());
        }
        if (m_pending.empty()) {
            m_pending.resize(size_t{m_set.RecordCount()} + 1);
        }
        m_pending[holder] = at + 1;
        const bool replaced = !shown.empty();
        ++(replaced ? m_result.counts.replaced : m_result.counts.filled);
        if (m_options.dryRun || m_options.listChanges) {
            const std::string oldText = cp1251::ToUtf8(shown);
            const std::string newText = cp1251::ToUtf8(target);
            for (const uint32_t sharer : Sharers().Of(holder)) {
                m_result.changes.push_back({sharer, oldText, newText, replaced});
            }
        }
        return true;
    }

    bool Fail(const std::string& error) {
        m_result.error = error;
        return false;
    }

    const ImportOptions& m_options;
    const layout::SetReader& m_set;
    ImportPlan& m_plan;
    ImportResult& m_result;
    SourceIndex m_index;
    std::optional<layout::TextSharers> m_sharers;  // built when first needed
    // Where the plan holds the translation each record is to hold, plus 1; 0 for none.
    std::vector<uint64_t> m_pending;
    std::optional<FileClaims> m_claims;  // the claims last found to fit
    bool m_bRecordIds = false;           // whether the file's ids name records of the set
};

// Reads and judges the whole file against tables; false, with the result's error, when it
// cannot be read or is refused.
bool JudgeAgainst(const layout::SetTables& tables, const ImportOptions& options, ImportPlan& plan,
                  ImportResult& result) {
    if (!tables.IsReadable()) {
        result.error = tables.Failure().Describe();
        return false;
    }
    const layout::SetReader set(&tables.english.table, tables.link.table);
    std::error_code ignored;
    const uintmax_t size = std::filesystem::file_size(options.path, ignored);
    const std::unique_ptr<UnitReader> reader =
        OpenUnitReader(options.format, options.path, options.encoding);
    UnitJudge judge(options, set, plan, result);
    Unit unit;
    while (reader->Next(unit)) {
        if (!judge.Take(unit, reader->Claims())) {
            return false;
        }
        if (options.progress && result.counts.units % kProgressStep == 0 && size > 0) {
            options.progress(ImportOptions::Stage::Reading,
                             static_cast<double>(reader->Position()) / static_cast<double>(size));
        }
    }
    result.error = reader->Error();
    return result.error.empty();
}

// Judges the file against the set as it stood between two changes of a writer beside the
// import (only a dry run reads beside one); the plan is made anew for each reading.
bool JudgeFile(const layout::Database& database, const ImportOptions& options,
               std::unique_ptr<ImportPlan>& plan, ImportResult& result) {
    bool judged = false;
    const layout::ReadFailure failure =
        database.ReadSet(options.set, [&](layout::SetTables& tables) {
            plan = std::make_unique<ImportPlan>();
            result = ImportResult{};
            judged = JudgeAgainst(tables, options, *plan, result);
        });
    if (failure) {
        result.error = failure.Describe();
        return false;
    }
    return judged;
}

// Stores the plan's translations, a batch of records to each change.
class PlanStorer {
public:
    PlanStorer(const ImportOptions& options, ImportResult& result)
        : m_options(options), m_result(result) {}

    void Run(const layout::Database& database, ImportPlan& plan) {
        std::string error;
        if (!m_tables.OpenForWriting(database, m_options.set, error)) {
            Fail(error);
            return;
        }
        m_nStamp = layout::MakeTimestamp(std::time(nullptr));
        ImportPlan::Store store;
        uint32_t stored = 0;
        if (!plan.Rewind()) {
            Fail(plan.Error());
            return;
        }
        while (plan.Next(store)) {
            if (!Store(store)) {
                return;
            }
            if (m_options.progress && ++stored % kProgressStep == 0) {
                m_options.progress(ImportOptions::Stage::Storing,
                                   static_cast<double>(stored) / plan.Count());
            }
        }
        if (!plan.Error().empty()) {
            Fail(plan.Error());
            return;
        }
        if (Commit()) {
            CloseTables();
        }
    }

private:
    bool Store(const ImportPlan::Store& store) {
        // A record is written at most once in a change: the layout takes its image from the
        // files as they are before the change.
        if (m_records.contains(store.record) && !Commit()) {
            return false;
        }
        if (!m_change) {
            m_change = std::make_unique<layout::Change>();
        }
        if (!layout::PlanStoreText(*m_change, m_tables.Link(), store.record, layout::kLinkText,
                                   store.text.c_str(), layout::StoredLength(store.text), m_nStamp,
                                   store.setFlags, store.clearFlags)) {
            return Fail("record " + std::to_string(store.record) +
                        ": the translation cannot be stored (no \"TEXT\" field or text store)");
        }
        m_records.insert(store.record);
        m_nBytes += store.text.size();
        return m_records.size() < kBatchRecords && m_nBytes < kBatchBytes ? true : Commit();
    }

    bool Commit() {
        if (!m_change) {
            return true;
        }
        const layout::WriteError error = m_change->Commit();
        m_change.reset();
        m_records.clear();
        m_nBytes = 0;
        if (error) {
            return Fail(error.refused
                            ? "the change was refused"
                            : error.Describe() + (error.undoPending ? " (the change is undone when "
                                                                      "the editor starts next)"
                                                                    : ""));
        }
        m_bWritten = true;
        return true;
    }

    // The headers go back through the journal too; a failure there is the import's.
    void CloseTables() {
        if (const layout::WriteError error = m_tables.Close()) {
            Fail(error.Describe() + " (when writing the set's headers back)");
        }
    }

    bool Fail(const std::string& error) {
        m_result.error = error;
        m_result.partlyWritten = m_bWritten;
        return false;
    }

    const ImportOptions& m_options;
    ImportResult& m_result;
    SetTables m_tables;
    std::unique_ptr<layout::Change> m_change;
    std::unordered_set<uint32_t> m_records;  // the records of the open change
    size_t m_nBytes = 0;
    uint32_t m_nStamp = 0;
    bool m_bWritten = false;
};

}  // namespace

const char* NotStoredName(NotStored reason) {
    switch (reason) {
        case NotStored::NoRecord:
            return "no record";
        case NotStored::SourceDiffers:
            return "source differs";
        case NotStored::Checked:
            return "checked";
        case NotStored::SharesChecked:
            return "shares a checked record's translation";
        case NotStored::NoLink:
            return "no linked record";
        case NotStored::NotCodePage1251:
            return "not code page 1251";
        case NotStored::Codes:
            return "inline codes";
        case NotStored::NotFinal:
            return "not final";
    }
    return "";
}

ImportResult RunImport(const layout::Database& database, const ImportOptions& options) {
    ImportResult result;
    std::unique_ptr<ImportPlan> plan;
    if (!JudgeFile(database, options, plan, result) || options.dryRun || plan->Count() == 0) {
        return result;
    }
    PlanStorer(options, result).Run(database, *plan);
    return result;
}

std::string DescribeCounts(const ImportCounts& counts) {
    std::string text;
    for (const auto& [name, count] :
         {std::pair{"units", counts.units}, std::pair{"untranslated", counts.untranslated},
          std::pair{"matched", counts.matched}, std::pair{"unmatched", counts.unmatched},
          std::pair{"filled", counts.filled}, std::pair{"replaced", counts.replaced},
          std::pair{"skipped", counts.skipped}, std::pair{"not final", counts.notFinal},
          std::pair{"refused", counts.refused}}) {
        text += (text.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(count);
    }
    return text;
}

}  // namespace interchange
