// What the quality checks report: the checks by name, one finding, where findings go, and
// the summary of a run.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qa {

enum class Check : uint8_t {
    consistency,   // one source, different translations across records
    twins,         // records of one English text (one "INDEX FROM") holding different texts
    state,         // the flags against the texts; bookmarks on request
    terminology,   // a dictionary term without one of its Russian equivalents
    placeholders,  // printf, brace, markup, entities, escapes
    numbers,       // the digits
    punctuation,   // white space at either end and the final punctuation mark
};

inline constexpr size_t kCheckCount = 7;
inline constexpr std::array<Check, kCheckCount> kAllChecks = {
    Check::consistency,  Check::twins,   Check::state,      Check::terminology,
    Check::placeholders, Check::numbers, Check::punctuation};

// The check's name, as --check takes it and the reports write it.
const char* CheckName(Check check);
std::optional<Check> CheckByName(std::string_view name);

// A set of checks.
class CheckSelection {
public:
    static CheckSelection All();
    // The checks named in a comma-separated list ("state,numbers"); nullopt, with the
    // unknown name in unknown, when a name is not a check or the list names none.
    static std::optional<CheckSelection> Parse(std::string_view list, std::string& unknown);

    bool Has(Check check) const { return m_on[static_cast<size_t>(check)]; }
    void Set(Check check, bool on) { m_on[static_cast<size_t>(check)] = on; }

private:
    std::array<bool, kCheckCount> m_on{};
};

// One finding: a record of a table set and what one check found wrong with it. The texts are
// code page 1251.
struct Finding {
    char set = 'M';       // 'M', 'U' or 'V'
    uint32_t record = 0;  // the Link record's number, as the editor's go-to box takes it
    Check check = Check::consistency;
    std::string source;       // the English source text
    std::string translation;  // the translation the check looked at (see docs/qa.md)
    std::string message;      // what is wrong, for a person
};

// Where findings go, in the order the checks make them: set by set, record by record, and
// for one record in the order of Check.
class FindingSink {
public:
    virtual ~FindingSink() = default;
    virtual void Add(const Finding& finding) = 0;
};

// One table set's progress and findings.
struct SetSummary {
    char set = 'M';
    uint32_t records = 0;
    uint32_t withTranslation = 0;  // records that show a translation that is not empty
    uint32_t translated = 0;       // ticked translated
    uint32_t checked = 0;          // ticked checked
    uint32_t bookmarked = 0;
    std::array<uint32_t, kCheckCount> findings{};

    uint32_t FindingCount() const;
};

// A dictionary term that translations leave out, over the whole run.
struct MissedTerm {
    std::string term;  // code page 1251
    uint32_t missed = 0;
    uint32_t occurrences = 0;  // in sources whose translation is not empty
};

struct QaSummary {
    std::vector<SetSummary> sets;
    std::vector<MissedTerm> missedTerms;  // the most often missed first
    std::vector<std::string> notes;       // what could not be checked, and why (UTF-8)

    uint32_t FindingCount() const;
};

// A share of a whole in percent; 0 for an empty whole.
double Percent(uint32_t part, uint32_t whole);

}  // namespace qa
