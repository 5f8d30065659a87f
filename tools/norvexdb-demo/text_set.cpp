#include "tools/norvexdb-demo/text_set.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

constexpr size_t kCatalogsPerSet = 3;
constexpr size_t kMaxOtherOccurrences = 2;
constexpr size_t kMinTwinGroups = 3;
// "BLOCK" is one byte: the own catalogs and every catalog a twin may come from must fit.
constexpr size_t kMostTwinGroups =
    (kCatalogsPerSet * kTextsPerCatalog + kTwinShare - 1) / kTwinShare;
static_assert(kCatalogsPerSet + kMostTwinGroups * kMaxOtherOccurrences <= 256);

// An occurrence of an English text: a catalog (index into the catalog list) and its message.
struct Occurrence {
    size_t catalog;
    size_t message;
};

// count of the positions 0 .. size - 1, spread evenly (all of them when count >= size).
std::vector<size_t> Spread(size_t size, size_t count) {
    std::vector<size_t> picks;
    if (count >= size) {
        picks.resize(size);
        std::iota(picks.begin(), picks.end(), 0);
        return picks;
    }
    for (size_t k = 0; k < count; ++k) {
        picks.push_back(k * size / count);
    }
    return picks;
}

// The catalogs that hold messages, largest first, ties by name.
std::vector<size_t> RankCatalogs(const std::vector<MessageCatalog>& catalogs) {
    std::vector<size_t> ranked;
    for (size_t i = 0; i < catalogs.size(); ++i) {
        if (!catalogs[i].messages.empty()) {
            ranked.push_back(i);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [&](size_t a, size_t b) {
        if (catalogs[a].messages.size() != catalogs[b].messages.size()) {
            return catalogs[a].messages.size() > catalogs[b].messages.size();
        }
        return catalogs[a].name < catalogs[b].name;
    });
    return ranked;
}

std::vector<size_t> CatalogsOfSet(const std::vector<size_t>& ranked, size_t set) {
    std::vector<size_t> own;
    for (size_t rank = set; rank < ranked.size() && own.size() < kCatalogsPerSet;
         rank += kSetCount) {
        own.push_back(ranked[rank]);
    }
    if (own.empty()) {
        own.push_back(ranked[set % ranked.size()]);
    }
    return own;
}

// Builds one set: its own catalogs' texts, then the twins' occurrences.
class SetComposer {
public:
    SetComposer(const std::vector<MessageCatalog>& catalogs,
                const std::unordered_map<std::string_view, std::vector<Occurrence>>& occurrences)
        : m_catalogs(catalogs), m_occurrences(occurrences) {}

    TextSet Compose(const std::vector<size_t>& own) {
        for (const size_t catalog : own) {
            const auto& messages = m_catalogs[catalog].messages;
            for (const size_t message : Spread(messages.size(), kTextsPerCatalog)) {
                Add({catalog, message});
            }
        }
        AddTwins();
        return std::move(m_set);
    }

private:
    void Add(Occurrence occurrence) {
        const auto [block, added] = m_blockOf.try_emplace(occurrence.catalog, m_set.blocks.size());
        if (added) {
            m_set.blocks.push_back(m_catalogs[occurrence.catalog].name);
        }
        const MessagePair& message = m_catalogs[occurrence.catalog].messages[occurrence.message];
        m_set.texts.push_back(
            {message.english, message.russian, static_cast<uint8_t>(block->second)});
        m_sources.push_back(occurrence);
    }

    // Texts that already occur more than once count as twins; the others that are needed
    // come from other catalogs first, then from repeating texts of the set.
    void AddTwins() {
        const size_t ownCount = m_set.texts.size();
        std::unordered_map<std::string_view, size_t> counts;
        for (size_t i = 0; i < ownCount; ++i) {
            ++counts[m_set.texts[i].english];
        }
        const auto groups = static_cast<size_t>(std::count_if(
            counts.begin(), counts.end(), [](const auto& entry) { return entry.second > 1; }));
        std::vector<size_t> elsewhere;  // single texts that other catalogs also hold
        std::vector<size_t> single;     // the other single texts
        for (size_t i = 0; i < ownCount; ++i) {
            if (counts[m_set.texts[i].english] == 1) {
                (OthersOf(i).empty() ? single : elsewhere).push_back(i);
            }
        }
        const size_t wanted =
            std::max((ownCount + kTwinShare - 1) / kTwinShare, std::min(kMinTwinGroups, ownCount));
        const size_t needed = wanted > groups ? wanted - groups : 0;
        const std::vector<size_t> fromOthers = Spread(elsewhere.size(), needed);
        for (const size_t pick : fromOthers) {
            for (const Occurrence& other : OthersOf(elsewhere[pick])) {
                Add(other);
            }
        }
        for (const size_t pick : Spread(single.size(), needed - fromOthers.size())) {
            Add(m_sources[single[pick]]);
        }
    }

    // Up to kMaxOtherOccurrences occurrences of text i's English in other catalogs, in
    // catalog order.
    std::vector<Occurrence> OthersOf(size_t i) const {
        std::vector<Occurrence> others;
        for (const Occurrence& occurrence : m_occurrences.at(m_set.texts[i].english)) {
            if (occurrence.catalog != m_sources[i].catalog &&
                (others.empty() || others.back().catalog != occurrence.catalog) &&
                others.size() < kMaxOtherOccurrences) {
                others.push_back(occurrence);
            }
        }
        return others;
    }

    const std::vector<MessageCatalog>& m_catalogs;
    const std::unordered_map<std::string_view, std::vector<Occurrence>>& m_occurrences;
    std::map<size_t, size_t> m_blockOf;  // catalog -> block
    std::vector<Occurrence> m_sources;   // where each text of the set came from
    TextSet m_set;
};

}  // namespace

std::array<TextSet, kSetCount> ComposeTextSets(const std::vector<MessageCatalog>& catalogs) {
    std::array<TextSet, kSetCount> sets;
    const std::vector<size_t> ranked = RankCatalogs(catalogs);
    if (ranked.empty()) {
        return sets;
    }
    std::unordered_map<std::string_view, std::vector<Occurrence>> occurrences;
    for (size_t c = 0; c < catalogs.size(); ++c) {
        for (size_t m = 0; m < catalogs[c].messages.size(); ++m) {
            occurrences[catalogs[c].messages[m].english].push_back({c, m});
        }
    }
    for (size_t s = 0; s < kSetCount; ++s) {
        sets[s] = SetComposer(catalogs, occurrences).Compose(CatalogsOfSet(ranked, s));
    }
    return sets;
}
