#include "qa/set_checker.h"

#include "layout/db_layout.h"
#include "qa/format_checks.h"
#include "qa/record_groups.h"
#include "qa/state_check.h"

#include "qa/text_rules.h"

namespace qa {
namespace {

constexpr size_t kOthersListed = 10;

// The other records of a group, for a message: "12, 57 and 3 more".
std::string Others(const RecordGroup& group, uint32_t record) {
    std::string list;
    size_t listed = 0;
    for (const uint32_t other : group.records) {
        if (other != record && listed++ < kOthersListed) {
            AppendItem(list, ", ", std::to_string(other));
        }
    }
    if (listed > kOthersListed) {
        list += " and " + std::to_string(listed - kOthersListed) + " more";
    }
    return list;
}

std::string ConsistencyMessage(const RecordGroup& group, uint32_t record) {
    return std::to_string(group.records.size()) + " records with this source" +
           (group.sourcesDiffer ? " (some differing only in case or white space)" : "") + " have " +
           std::to_string(group.variants) +
           " different translations; the others: " + Others(group, record);
}

std::string TwinsMessage(const RecordGroup& group, uint32_t record, const LinkTexts& texts) {
    std::string message = std::to_string(group.records.size()) + " twins hold " +
                          std::to_string(group.variants) +
                          " different translations; the others: " + Others(group, record);
    if (texts.linkTo != record) {
        message += "; the editor shows record " + std::to_string(texts.linkTo) + "'s";
    }
    return message;
}

class RecordRun {
public:
    RecordRun(char set, const CheckOptions& options, TerminologyCheck* terminology,
              FindingSink& sink, SetSummary& summary)
        : m_set(set),
          m_options(options),
          m_terminology(terminology),
          m_sink(sink),
          m_summary(summary) {}

    void Examine(uint32_t record, const LinkTexts& texts, const RecordGroups& consistency,
                 const RecordGroups& twins) {
        m_record = record;
        m_texts = &texts;
        if (const RecordGroup* group = consistency.GroupOf(record)) {
            Report(Check::consistency, texts.translation, ConsistencyMessage(*group, record));
        }
        if (const RecordGroup* group = twins.GroupOf(record)) {
            Report(Check::twins, texts.held, TwinsMessage(*group, record, texts));
        }
        if (m_options.checks.Has(Check::state)) {
            Report(Check::state, texts.translation, CheckState(texts, m_options.bookmarks));
        }
        if (texts.english.empty() || texts.translation.empty()) {
            return;
        }
        if (m_terminology != nullptr && m_options.checks.Has(Check::terminology)) {
            Report(Check::terminology, texts.translation,
                   m_terminology->Check(texts.english, texts.translation));
        }
        ReportIf(Check::placeholders, CheckPlaceholders);
        ReportIf(Check::numbers, CheckNumbers);
        ReportIf(Check::punctuation, CheckPunctuation);
    }

private:
    using PairCheck = std::string (*)(std::string_view, std::string_view);

    void ReportIf(Check check, PairCheck run) {
        if (m_options.checks.Has(check)) {
            Report(check, m_texts->translation, run(m_texts->english, m_texts->translation));
        }
    }

    void Report(Check check, std::string_view translation, std::string message) {
        if (message.empty()) {
            return;
        }
        ++m_summary.findings[static_cast<size_t>(check)];
        m_sink.Add(Finding{m_set, m_record, check, std::string(m_texts->english),
                           std::string(translation), std::move(message)});
    }

    char m_set;
    const CheckOptions& m_options;
    TerminologyCheck* m_terminology;
    FindingSink& m_sink;
    SetSummary& m_summary;
    uint32_t m_record = 0;
    const LinkTexts* m_texts = nullptr;
};

void Count(const LinkTexts& texts, SetSummary& summary) {
    ++summary.records;
    summary.withTranslation += texts.translation.empty() ? 0 : 1;
    summary.translated += (texts.flags & layout::kFlagTranslated) != 0 ? 1 : 0;
    summary.checked += (texts.flags & layout::kFlagChecked) != 0 ? 1 : 0;
    summary.bookmarked += (texts.flags & layout::kFlagBookmark) != 0 ? 1 : 0;
}

}  // namespace

SetSummary CheckTableSet(SetReader& reader, char set, const CheckOptions& options,
                         TerminologyCheck* terminology, FindingSink& sink) {
    RecordGroups consistency(RecordGroups::Kind::consistency);
    RecordGroups twins(RecordGroups::Kind::twins);
    const bool groupConsistency = options.checks.Has(Check::consistency);
    const bool groupTwins = options.checks.Has(Check::twins) && reader.HasIndexFrom();
    const uint32_t count = reader.RecordCount();
    LinkTexts texts;
    if (groupConsistency || groupTwins) {
        for (uint32_t n = 1; n <= count; ++n) {
            if (reader.Read(n, texts)) {
                if (groupConsistency) {
                    consistency.Collect(n, texts);
                }
                if (groupTwins) {
                    twins.Collect(n, texts);
                }
            }
        }
        consistency.Find(reader);
        twins.Find(reader);
    }

    SetSummary summary;
    summary.set = set;
    RecordRun run(set, options, terminology, sink, summary);
    for (uint32_t n = 1; n <= count; ++n) {
        if (reader.Read(n, texts)) {
            Count(texts, summary);
            run.Examine(n, texts, consistency, twins);
        }
    }
    return summary;
}

}  // namespace qa
