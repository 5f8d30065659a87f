// The checks that compare records with one another: consistency (one source, different
// translations) and twins (records of one English text holding different translations).
//
// Both work in two steps over a set: Collect is given every record once, keeping only a key
// and the record number; Find then reads the records of each candidate group again and keeps
// the groups that disagree. GroupOf tells, afterwards, the group of a record.
//
// Consistency: records whose sources are equal after folding case and white space
// (text_rules.h), among those whose source and shown translation are not empty. A group
// disagrees when its translations differ after the same folding, or when records with sources
// of equal bytes have translations of different bytes. So "Open" -> "Открыть" and "open" ->
// "открыть" agree, and "Open" -> "Открыть" and "Open" -> "открыть" do not.
//
// Twins: records with one "INDEX FROM" (one English text, as the Twins window pairs them)
// whose own translations ("TEXT" of each record, not the one shown through "LINK TO") are not
// empty. A group disagrees when those translations differ in any byte.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "qa/database_reader.h"

namespace qa {

struct RecordGroup {
    std::vector<uint32_t> records;  // ascending
    uint32_t variants = 0;          // distinct translations, by bytes
    bool sourcesDiffer = false;     // the sources differ in case or white space
};

class RecordGroups {
public:
    enum class Kind { consistency, twins };

    explicit RecordGroups(Kind kind) : m_kind(kind) {}

    void Collect(uint32_t record, const LinkTexts& texts);
    // Finds the disagreeing groups among the collected records, reading them again.
    void Find(const SetReader& reader);

    // The disagreeing group that holds record, or null.
    const RecordGroup* GroupOf(uint32_t record) const;

private:
    void Judge(const SetReader& reader, const std::vector<uint32_t>& records);
    void Keep(RecordGroup group);

    Kind m_kind;
    std::vector<std::pair<uint64_t, uint32_t>> m_keys;  // key, record
    std::vector<RecordGroup> m_groups;
    std::vector<uint32_t> m_groupOf;  // by record: index into m_groups plus 1, or 0
};

}  // namespace qa
