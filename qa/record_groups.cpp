#include "qa/record_groups.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "qa/text_rules.h"

namespace qa {
namespace {

// FNV-1a over the text as FoldCaseAndSpace gives it, without making that text.
uint64_t FoldedHash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](char c) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    };
    bool pendingSpace = false;
    bool started = false;
    for (const char c : text) {
        if (IsSpace(c)) {
            pendingSpace = started;
            continue;
        }
        if (pendingSpace) {
            add(' ');
            pendingSpace = false;
        }
        add(FoldCase(c));
        started = true;
    }
    return hash;
}

struct Member {
    uint32_t record;
    std::string_view source;
    std::string_view translation;
};

// Whether members of one folded source disagree: by folded translations, or by bytes among
// members of byte-equal sources.
bool Disagree(const std::vector<Member>& members) {
    std::set<std::string> folded;
    std::map<std::string_view, std::string_view> bySource;
    for (const Member& member : members) {
        folded.insert(FoldCaseAndSpace(member.translation));
        const auto [entry, added] = bySource.try_emplace(member.source, member.translation);
        if (!added && entry->second != member.translation) {
            return true;
        }
    }
    return folded.size() > 1;
}

RecordGroup GroupOfMembers(const std::vector<Member>& members) {
    RecordGroup group;
    std::set<std::string_view> translations;
    for (const Member& member : members) {
        group.records.push_back(member.record);
        translations.insert(member.translation);
        group.sourcesDiffer = group.sourcesDiffer || member.source != members.front().source;
    }
    group.variants = static_cast<uint32_t>(translations.size());
    return group;
}

}  // namespace

void RecordGroups::Collect(uint32_t record, const LinkTexts& texts) {
    if (m_kind == Kind::consistency && !texts.english.empty() && !texts.translation.empty()) {
        m_keys.emplace_back(FoldedHash(texts.english), record);
    } else if (m_kind == Kind::twins && !texts.held.empty()) {
        m_keys.emplace_back(texts.indexFrom, record);
    }
}

void RecordGroups::Find(const SetReader& reader) {
    std::sort(m_keys.begin(), m_keys.end());
    m_groupOf.assign(size_t{reader.RecordCount()} + 1, 0);
    std::vector<uint32_t> run;
    for (size_t i = 0; i < m_keys.size();) {
        size_t end = i + 1;
        while (end < m_keys.size() && m_keys[end].first == m_keys[i].first) {
            ++end;
        }
        if (end - i > 1) {
            run.clear();
            for (size_t k = i; k < end; ++k) {
                run.push_back(m_keys[k].second);
            }
            Judge(reader, run);
        }
        i = end;
    }
    m_keys = {};
}

void RecordGroups::Judge(const SetReader& reader, const std::vector<uint32_t>& records) {
    // Members by their folded source: a hash may join sources that differ.
    std::map<std::string, std::vector<Member>> bySource;
    LinkTexts texts;
    for (const uint32_t record : records) {
        if (!reader.Read(record, texts)) {
            continue;
        }
        const std::string_view translation =
            m_kind == Kind::consistency ? texts.translation : texts.held;
        const std::string key =
            m_kind == Kind::consistency ? FoldCaseAndSpace(texts.english) : std::string();
        bySource[key].push_back({record, texts.english, translation});
    }
    for (const auto& [key, members] : bySource) {
        if (members.size() < 2) {
            continue;
        }
        RecordGroup group = GroupOfMembers(members);
        const bool disagree = m_kind == Kind::consistency ? Disagree(members) : group.variants > 1;
        if (disagree) {
            Keep(std::move(group));
        }
    }
}

void RecordGroups::Keep(RecordGroup group) {
    m_groups.push_back(std::move(group));
    for (const uint32_t record : m_groups.back().records) {
        m_groupOf[record] = static_cast<uint32_t>(m_groups.size());
    }
}

const RecordGroup* RecordGroups::GroupOf(uint32_t record) const {
    return record < m_groupOf.size() && m_groupOf[record] != 0 ? &m_groups[m_groupOf[record] - 1]
                                                               : nullptr;
}

}  // namespace qa
