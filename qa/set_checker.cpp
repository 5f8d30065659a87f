#include "qa/set_checker.h"

#include <optional>

#include "layout/db_layout.h"
#include "qa/format_checks.h"
#include "qa/length_check.h"
#include "qa/record_groups.h"
#include "qa/state_check.h"
#include "qa/terminology_check.h"
#include "qa/text_rules.h"
#include "qa/ui_checks.h"
#include "qa/usage_check.h"

namespace qa {
namespace {

constexpr size_t kOthersListed = 10;
constexpr uint32_t kProgressStep = 4096;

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

// The checks of a source and its translation that need nothing else, in the order of Check.
using PairCheck = std::string (*)(std::string_view, std::string_view);
constexpr std::pair<Check, PairCheck> kPairChecks[] = {
    {Check::placeholders, CheckPlaceholders}, {Check::numbers, CheckNumbers},
    {Check::punctuation, CheckPunctuation},   {Check::whitespace, CheckWhitespace},
    {Check::accelerators, CheckAccelerators}, {Check::doubled, CheckDoubledWords},
    {Check::brackets, CheckBrackets},         {Check::literals, CheckLiterals},
    {Check::capitals, CheckCapitals},
};

// The checks of one pass over a set that learn from the whole set before they judge a record.
struct SetWideChecks {
    RecordGroups consistency{RecordGroups::Kind::consistency};
    RecordGroups twins{RecordGroups::Kind::twins};
    std::optional<UsageCheck> usage;
    std::optional<SpellingCheck> spelling;
    std::optional<LengthCheck> length;
    bool groupConsistency = false;
    bool groupTwins = false;

    bool NeedFirstPass() const {
        return groupConsistency || groupTwins || usage || spelling || length;
    }

    void Learn(uint32_t record, const LinkTexts& texts) {
        if (groupConsistency) {
            consistency.Collect(record, texts);
        }
        if (groupTwins) {
            twins.Collect(record, texts);
        }
        if (texts.english.empty() || texts.translation.empty()) {
            return;
        }
        if (usage && texts.linkTo == record &&
            (texts.flags & (layout::kFlagTranslated | layout::kFlagChecked)) != 0) {
            usage->Learn(texts.english, texts.translation);
        }
        if (spelling) {
            spelling->Learn(texts.translation);
        }
        if (length) {
            length->Learn(texts.english, texts.translation);
        }
    }

    void Decide(const SetReader& reader) {
        consistency.Find(reader);
        twins.Find(reader);
        if (usage) {
            usage->Decide();
        }
        if (spelling) {
            spelling->Decide();
        }
        if (length) {
            length->Decide();
        }
    }
};

class RecordRun {
public:
    RecordRun(char set, const SharedChecks& shared, SetWideChecks& setWide, SetResult& result)
        : m_set(set), m_shared(shared), m_setWide(setWide), m_result(result) {
        if (shared.glossary != nullptr) {
            m_terminology.emplace(*shared.glossary, m_stemmer);
        }
    }

    void Examine(uint32_t record, const LinkTexts& texts) {
        m_record = record;
        m_texts = &texts;
        if (const RecordGroup* group = m_setWide.consistency.GroupOf(record)) {
            Report(Check::consistency, texts.translation, {{}, ConsistencyMessage(*group, record)});
        }
        if (const RecordGroup* group = m_setWide.twins.GroupOf(record)) {
            Report(Check::twins, texts.held, {{}, TwinsMessage(*group, record, texts)});
        }
        if (Runs(Check::state)) {
            ReportMessage(Check::state, CheckState(texts, m_shared.bookmarks));
        }
        if (texts.english.empty() || texts.translation.empty()) {
            return;
        }
        if (m_terminology) {
            ReportAll(Check::terminology, m_terminology->Check(texts.english, texts.translation));
        }
        if (m_setWide.usage) {
            ReportAll(Check::usage, m_setWide.usage->Check(texts.english, texts.translation));
        }
        if (m_setWide.spelling) {
            ReportAll(Check::spelling, m_setWide.spelling->Check(texts.english, texts.translation));
        }
        for (const auto& [check, run] : kPairChecks) {
            if (Runs(check)) {
                ReportMessage(check, run(texts.english, texts.translation));
            }
        }
        if (m_setWide.length) {
            Report(Check::length, texts.translation,
                   m_setWide.length->Check(texts.english, texts.translation));
        }
    }

    void Finish() {
        if (m_terminology) {
            m_result.termOccurrences = m_terminology->Occurrences();
            m_result.termMisses = m_terminology->Misses();
        }
    }

private:
    bool Runs(Check check) const { return m_shared.checks.Has(check); }

    // A message that depends on the record's texts alone is its own "what".
    void ReportMessage(Check check, std::string message) {
        std::string what = message;
        Report(check, m_texts->translation, {std::move(what), std::move(message)});
    }

    void ReportAll(Check check, std::vector<Problem> problems) {
        for (Problem& problem : problems) {
            Report(check, m_texts->translation, std::move(problem));
        }
    }

    void Report(Check check, std::string_view translation, Problem problem) {
        if (problem.message.empty()) {
            return;
        }
        ++m_result.summary.findings[static_cast<size_t>(check)];
        m_result.findings.push_back(Finding{m_set, m_record, check, std::move(problem.what),
                                            std::string(m_texts->english), std::string(translation),
                                            std::string(m_texts->comment), m_texts->flags,
                                            std::move(problem.message)});
    }

    char m_set;
    const SharedChecks& m_shared;
    SetWideChecks& m_setWide;
    SetResult& m_result;
    RussianStemmer m_stemmer;
    std::optional<TerminologyCheck> m_terminology;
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

// Calls visit(n, texts) for every record of the set that can be read, raising readsDone now
// and then.
template <typename Visit>
void ReadEveryRecord(const SetReader& reader, std::atomic<uint64_t>* readsDone, Visit visit) {
    const uint32_t count = reader.RecordCount();
    LinkTexts texts;
    for (uint32_t n = 1; n <= count; ++n) {
        if (reader.Read(n, texts)) {
            visit(n, texts);
        }
        if (readsDone != nullptr && (n % kProgressStep == 0 || n == count)) {
            *readsDone += n % kProgressStep == 0 ? kProgressStep : n % kProgressStep;
        }
    }
}

}  // namespace

SetResult CheckTableSet(const SetReader& reader, char set, const SharedChecks& shared,
                        std::atomic<uint64_t>* readsDone) {
    SetWideChecks setWide;
    setWide.groupConsistency = shared.checks.Has(Check::consistency);
    setWide.groupTwins = shared.checks.Has(Check::twins) && reader.HasIndexFrom();
    if (shared.checks.Has(Check::usage)) {
        setWide.usage.emplace();
    }
    if (shared.speller != nullptr) {
        setWide.spelling.emplace(*shared.speller);
    }
    if (shared.checks.Has(Check::length)) {
        setWide.length.emplace();
    }
    if (setWide.NeedFirstPass()) {
        ReadEveryRecord(reader, readsDone,
                        [&](uint32_t n, const LinkTexts& texts) { setWide.Learn(n, texts); });
        setWide.Decide(reader);
    } else if (readsDone != nullptr) {
        *readsDone += reader.RecordCount();
    }

    SetResult result;
    result.summary.set = set;
    RecordRun run(set, shared, setWide, result);
    ReadEveryRecord(reader, readsDone, [&](uint32_t n, const LinkTexts& texts) {
        Count(texts, result.summary);
        run.Examine(n, texts);
    });
    run.Finish();
    return result;
}

}  // namespace qa
