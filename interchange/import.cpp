// Importing: the file is read whole once to check it (a damaged file writes nothing), then
// again unit by unit. Each unit finds its records: the record its id names when that record's
// source is the unit's source (or the unit has none), else every record whose source is the
// unit's source (twins alike). Each record is judged on what the window shows for it, then
// stored through the layout's save path, many records to one all-or-nothing change, in
// batches so that the memory stays flat.
#include <algorithm>
#include <ctime>
#include <unordered_map>
#include <vector>

#include "codepage/cp1251.h"
#include "interchange/exchange.h"
#include "interchange/set_tables.h"
#include "layout/change.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "layout/link_writes.h"

namespace interchange {

namespace {

// A change holds at most this many records, or about this many bytes of text.
constexpr uint32_t kBatchRecords = 8192;
constexpr size_t kBatchBytes = 8u << 20;
// How often the progress hears of the units done.
constexpr uint32_t kUnitsPerReport = 4096;

size_t SequenceLength(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
}

// Why a UTF-8 text cannot be stored in code page 1251: its first character that cannot.
std::string WhyNotCp1251(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = std::min(SequenceLength(text[i]), text.size() - i);
        const std::string_view piece = text.substr(i, length);
        if (!cp1251::FromUtf8(piece)) {
            if (length == 1 && static_cast<unsigned char>(piece[0]) >= 0x80) {
                return "the translation is not valid UTF-8";
            }
            return "the translation holds \"" + std::string(piece) +
                   "\", which code page 1251 cannot hold";
        }
        i += length;
    }
    return "the translation is not valid UTF-8";
}

// Line ends made alike ("\r\n" and "\r" as "\n"), as the window compares texts.
std::string WithNewlines(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            result += '\n';
        }
    }
    return result;
}

std::string SourceOf(SetTables& tables, uint32_t n) {
    const uint32_t english = layout::ReadFieldUInt32(&tables.Link(), n, layout::kLinkRecordNum);
    return layout::ReadMappedText(&tables.English(), english, layout::kEnglishText);
}

// The Link records of each source text, by a hash of the text: 12 bytes a record, built the
// first time a unit needs it.
class SourceIndex {
public:
    std::vector<uint32_t> Find(SetTables& tables, const std::string& source) {
        if (!m_bBuilt) {
            Build(tables);
        }
        const uint64_t hash = Hash(source);
        auto at = std::lower_bound(m_entries.begin(), m_entries.end(), Entry{hash, 0});
        std::vector<uint32_t> records;
        for (; at != m_entries.end() && at->hash == hash; ++at) {
            if (layout::SameText(SourceOf(tables, at->record), source)) {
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

    static uint64_t Hash(std::string_view text) {
        return std::hash<std::string>()(WithNewlines(text));
    }

    void Build(SetTables& tables) {
        m_bBuilt = true;
        const uint32_t count = tables.Link().GetRecordCount();
        m_entries.reserve(count);
        for (uint32_t n = 1; n <= count; ++n) {
            m_entries.push_back({Hash(SourceOf(tables, n)), n});
        }
        std::sort(m_entries.begin(), m_entries.end());
    }

    bool m_bBuilt = false;
    std::vector<Entry> m_entries;
};

class Importer {
public:
    Importer(const ImportOptions& options, const ImportEvents& events, SetTables& tables,
             ImportResult& result)
        : m_options(options), m_events(events), m_tables(tables), m_result(result) {}

    // units: how many the file holds, for the progress.
    bool Run(UnitReader& reader, uint32_t units) {
        Unit unit;
        while (reader.Next(unit)) {
            if (!Apply(unit)) {
                return false;
            }
            if (m_options.progress && m_result.counts.units % kUnitsPerReport == 0) {
                m_options.progress(static_cast<double>(m_result.counts.units) / units);
            }
        }
        if (!reader.Error().empty()) {
            return Fail(reader.Error());
        }
        return Commit();
    }

private:
    // A record that gets the unit's translation, and the record that holds the texts it shows
    // (its "LINK TO"), where the translation is stored: import writes where export reads.
    struct Decision {
        uint32_t record;
        uint32_t holder;
        std::string shown;
    };

    bool Apply(const Unit& unit) {
        ++m_result.counts.units;
        const std::optional<std::string> target = cp1251::FromUtf8(unit.target);
        if (!target) {
            ++m_result.counts.refused;
            if (m_events.onRefusal) {
                m_events.onRefusal({unit.id, unit.source, WhyNotCp1251(unit.target)});
            }
            return true;
        }
        const std::vector<uint32_t> records = RecordsOf(unit);
        ++(records.empty() ? m_result.counts.unmatched : m_result.counts.matched);
        if (target->empty()) {
            m_result.counts.skipped += static_cast<uint32_t>(records.size());
            return true;
        }
        std::vector<Decision> decisions;
        for (const uint32_t n : records) {
            Judge(n, *target, decisions);
        }
        // A record already planned into the open change is committed first: the layout takes
        // each record's image from the files.
        if (!m_options.dryRun &&
            std::any_of(decisions.begin(), decisions.end(),
                        [this](const Decision& d) { return m_pending.contains(d.holder); }) &&
            !Commit()) {
            return false;
        }
        for (const Decision& decision : decisions) {
            if (!Store(decision, *target)) {
                return false;
            }
        }
        return m_nBatchRecords < kBatchRecords && m_nBatchBytes < kBatchBytes ? true : Commit();
    }

    std::vector<uint32_t> RecordsOf(const Unit& unit) {
        const std::optional<std::string> source = cp1251::FromUtf8(unit.source);
        const std::optional<uint32_t> id = RecordNumberOf(unit.id);
        if (id && *id <= m_tables.Link().GetRecordCount() &&
            (unit.source.empty() ||
             (source && layout::SameText(SourceOf(m_tables, *id), *source)))) {
            return {*id};
        }
        return source && !source->empty() ? m_index.Find(m_tables, *source)
                                          : std::vector<uint32_t>();
    }

    // Every record of a unit is judged on what it showed before the unit. The translation is
    // stored with the record whose texts it shows (its "LINK TO"), so records that share one
    // translation through "LINK TO" get it by one write; neither record may be checked.
    void Judge(uint32_t n, const std::string& target, std::vector<Decision>& decisions) {
        CDbfTable& link = m_tables.Link();
        layout::LinkRecordView view;
        if (!layout::ReadLinkRecord(&m_tables.English(), &link, n, view) ||
            link.GetRecord(view.target) == nullptr || (view.flags & layout::kFlagChecked) != 0 ||
            (layout::ReadFieldUInt32(&link, view.target, layout::kLinkFlags) &
             layout::kFlagChecked) != 0 ||
            std::any_of(decisions.begin(), decisions.end(),
                        [&](const Decision& d) { return d.holder == view.target; })) {
            ++m_result.counts.skipped;
            return;
        }
        const auto pending = m_pending.find(view.target);
        std::string shown = pending != m_pending.end() ? pending->second : view.russian;
        if (layout::SameText(shown, target) || (!shown.empty() && !m_options.overwrite)) {
            ++m_result.counts.skipped;
            return;
        }
        decisions.push_back({n, view.target, std::move(shown)});
    }

    bool Store(const Decision& decision, const std::string& target) {
        const bool replaced = !decision.shown.empty();
        ++(replaced ? m_result.counts.replaced : m_result.counts.filled);
        if (m_events.onChange) {
            m_events.onChange({decision.record, cp1251::ToUtf8(decision.shown),
                               cp1251::ToUtf8(target), replaced});
        }
        m_pending[decision.holder] = target;
        if (m_options.dryRun) {
            return true;
        }
        std::string error;
        if (!m_tables.IsWritable() && !m_tables.OpenForWriting(error)) {
            return Fail(error);
        }
        if (!m_change) {
            m_change = std::make_unique<layout::Change>();
            m_nStamp = layout::MakeTimestamp(std::time(nullptr));
        }
        const uint8_t extra = m_options.markTranslated ? layout::kFlagTranslated : 0;
        if (!layout::PlanStoreText(*m_change, m_tables.Link(), decision.holder, layout::kLinkText,
                                   target.c_str(), layout::StoredLength(target), m_nStamp, extra)) {
            return Fail("record " + std::to_string(decision.holder) +
                        ": the translation cannot be stored (no \"TEXT\" field or text store)");
        }
        ++m_nBatchRecords;
        m_nBatchBytes += target.size();
        return true;
    }

    bool Commit() {
        if (m_options.dryRun || !m_change) {
            return true;
        }
        const layout::WriteError error = m_change->Commit();
        m_change.reset();
        m_pending.clear();
        m_nBatchRecords = 0;
        m_nBatchBytes = 0;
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

    bool Fail(const std::string& error) {
        m_result.error = error;
        m_result.partlyWritten = m_bWritten;
        return false;
    }

    const ImportOptions& m_options;
    const ImportEvents& m_events;
    SetTables& m_tables;
    ImportResult& m_result;
    SourceIndex m_index;
    std::unique_ptr<layout::Change> m_change;
    // The translations stored (or, in a dry run, to be stored) and not yet committed, by record.
    std::unordered_map<uint32_t, std::string> m_pending;
    uint32_t m_nBatchRecords = 0;
    size_t m_nBatchBytes = 0;
    uint32_t m_nStamp = 0;
    bool m_bWritten = false;
};

// Reads the whole file once, counting its units; the error of a damaged one.
std::string CheckFile(const ImportOptions& options, uint32_t& units) {
    const std::unique_ptr<UnitReader> reader = OpenUnitReader(options.format, options.path);
    Unit unit;
    for (units = 0; reader->Next(unit); ++units) {
    }
    return reader->Error();
}

}  // namespace

ImportResult RunImport(const ImportOptions& options, const ImportEvents& events) {
    ImportResult result;
    SetTables tables;
    if (!tables.Open(options.root, options.set, result.error)) {
        return result;
    }
    if (!options.dryRun && layout::HasInterruptedChange(tables.Folder())) {
        result.error = layout::JournalPath(tables.Folder()) +
                       ": a change that was interrupted waits to be undone; start the editor "
                       "once, then import again";
        return result;
    }
    uint32_t units = 0;
    result.error = CheckFile(options, units);
    if (!result.error.empty()) {
        return result;
    }
    const std::unique_ptr<UnitReader> reader = OpenUnitReader(options.format, options.path);
    Importer(options, events, tables, result).Run(*reader, units);
    return result;
}

std::string DescribeCounts(const ImportCounts& counts) {
    return "units " + std::to_string(counts.units) + ", matched " + std::to_string(counts.matched) +
           ", unmatched " + std::to_string(counts.unmatched) + ", filled " +
           std::to_string(counts.filled) + ", replaced " + std::to_string(counts.replaced) +
           ", skipped " + std::to_string(counts.skipped) + ", refused " +
           std::to_string(counts.refused);
}

}  // namespace interchange
