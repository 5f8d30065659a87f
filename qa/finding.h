// What the quality checks report: the checks by name, one finding and its key, and the summary
// of a run.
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
    terminology,   // a glossary term without one of its Russian equivalents
    usage,         // a source word rendered otherwise than the team's own translations do
    spelling,      // words of the translation the Russian spelling dictionary does not know
    placeholders,  // printf, brace, markup, entities, escapes
    numbers,       // the digits
    punctuation,   // the final punctuation mark
    whitespace,    // white space at either end, line ends
    accelerators,  // the mnemonic marker of a menu item or a button
    doubled,       // a word written twice in a row
    brackets,      // brackets and quotes that open and close
    literals,      // URLs, e-mail addresses, paths and command-line options
    capitals,      // the case of the first letter
    length,        // a translation far longer or shorter than the set's usual share
};

inline constexpr size_t kCheckCount = 16;
inline constexpr std::array<Check, kCheckCount> kAllChecks = {
    Check::consistency, Check::twins,      Check::state,        Check::terminology,
    Check::usage,       Check::spelling,   Check::placeholders, Check::numbers,
    Check::punctuation, Check::whitespace, Check::accelerators, Check::doubled,
    Check::brackets,    Check::literals,   Check::capitals,     Check::length};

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
    // What is wrong, in few words that depend on the record's own texts alone (a missed term,
    // an unknown word, a missing placeholder): with the set, the record and the check it makes
    // the finding's key, which stays the same from run to run while the record's texts do.
    std::string what;
    std::string source;       // the English source text
    std::string translation;  // the translation the check looked at (see docs/qa.md)
    std::string comment;      // the comment the editor shows with it
    uint8_t flags = 0;        // the record's "FLAGS"
    std::string message;      // what is wrong, for a person
};

// One thing a check found wrong with a record, before it is made a finding (code page 1251).
struct Problem {
    std::string what;  // as Finding::what
    std::string message;
};

// The key of a finding, in UTF-8: "M:598:spelling:ошибкаа" (set, record, check, what).
std::string FindingKey(const Finding& finding);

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

// A glossary term that translations leave out, over the whole run.
struct MissedTerm {
    std::string term;  // code page 1251
    uint32_t missed = 0;
    uint32_t occurrences = 0;  // in sources whose translation is not empty
};

struct QaSummary {
    CheckSelection checks;  // the checks the run made
    std::vector<SetSummary> sets;
    std::vector<MissedTerm> missedTerms;  // the most often missed first
    std::vector<std::string> notes;       // what could not be checked, and why (UTF-8)
    // Findings left out of the report because an earlier run's report holds them, or a
    // reviewer judged them false.
    uint32_t inBaseline = 0;
    uint32_t ignored = 0;

    uint32_t FindingCount() const;
    uint32_t FindingCount(Check check) const;
};

// A share of a whole in percent; 0 for an empty whole.
double Percent(uint32_t part, uint32_t whole);

}  // namespace qa
