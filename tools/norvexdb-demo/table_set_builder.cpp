#include "tools/norvexdb-demo/table_set_builder.h"

#include <algorithm>
#include <ctime>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "codepage/cp1251.h"
#include "layout/db_layout.h"

namespace {

constexpr const char* kMapperKey = "RECORD NUM";
constexpr const char* kRussianRecordNum = "RECORD NUM";
constexpr const char* kRussianIndex = "INDEX";
constexpr const char* kRussianBlock = "BLOCK";

constexpr uint32_t kMaxShortLinkTo = 0xFFFF;
constexpr uint32_t kMaxLinkCount = 0xFF;

// The shares of records, in percent, that get each state.
constexpr uint32_t kNoTranslationPercent = 6;
constexpr uint32_t kEmptyTranslationPercent = 4;
constexpr uint32_t kTranslatedPercent = 70;  // of the records holding a translation
constexpr uint32_t kCheckedPercent = 30;     // of the translated ones
constexpr uint32_t kBookmarkPercent = 2;
constexpr uint32_t kCommentPercent = 8;

// Edited records are stamped within two years from 1 January 2004, 00:00 UTC.
constexpr std::time_t kEditedFrom = 1072915200;
constexpr uint32_t kEditedSpan = 2 * 365 * 24 * 3600;

constexpr std::string_view kComments[] = {
    "Проверить термин по глоссарию",
    "Уточнить контекст у разработчиков",
    "Строка длинная: сократить?",
    "Сохранить %s и %d как есть",
    "Согласовать с переводом в соседнем модуле",
    "Перевод временный",
};

uint32_t Fnv1a32(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    }
    return hash;
}

uint64_t Fnv1a64(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return hash;
}

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::vector<uint8_t> GuidOf(std::string_view text) {
    std::vector<uint8_t> guid(layout::kGuidLength);
    uint64_t state = Fnv1a64(text);
    for (size_t i = 0; i < guid.size(); i += 8) {
        const uint64_t word = SplitMix64(state);
        for (size_t b = 0; b < 8; ++b) {
            guid[i + b] = static_cast<uint8_t>(word >> (8 * b));
        }
    }
    return guid;
}

}  // namespace

TableSetBuilder::TableSetBuilder(const TextSet& texts, uint32_t seed)
    : m_texts(texts), m_random(seed) {
    for (const std::string_view comment : kComments) {
        m_comments.push_back(cp1251::FromUtf8Literal(comment));
    }
}

TableSetFiles TableSetBuilder::Build() {
    AssignIndexes();
    OrderLinks();
    const uint32_t twinGroups = BindTwins();
    TextStoreWriter englishStore;
    DbfWriter english = WriteEnglish(englishStore);
    TextStoreWriter linkStore;
    for (LinkRow& row : m_links) {
        Decorate(row, linkStore);
    }
    return TableSetFiles{std::move(english),   std::move(englishStore), WriteRussian(), WriteLink(),
                         std::move(linkStore), WriteMapper(),           twinGroups};
}

void TableSetBuilder::AssignIndexes() {
    std::unordered_map<std::string_view, uint32_t> indexOfText;
    std::unordered_set<uint32_t> used;
    indexOfText.reserve(m_texts.texts.size());
    used.reserve(m_texts.texts.size());
    m_indexes.reserve(m_texts.texts.size());
    for (const SetText& text : m_texts.texts) {
        const auto [entry, added] = indexOfText.try_emplace(text.english, 0);
        if (added) {
            uint32_t index = Fnv1a32(text.english);
            while (index == 0 || !used.insert(index).second) {
                ++index;
            }
            entry->second = index;
        }
        m_indexes.push_back(entry->second);
    }
}

void TableSetBuilder::OrderLinks() {
    std::vector<uint32_t> order(m_texts.texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return m_indexes[a] < m_indexes[b]; });
    m_links.resize(order.size());
    for (size_t n = 0; n < order.size(); ++n) {
        m_links[n].english = order[n] + 1;
    }
}

// Twins are neighbours in Link order, since they share their index.
uint32_t TableSetBuilder::BindTwins() {
    uint32_t groups = 0;
    for (size_t first = 0; first < m_links.size();) {
        const uint32_t index = m_indexes[m_links[first].english - 1];
        size_t end = first + 1;
        while (end < m_links.size() && m_indexes[m_links[end].english - 1] == index) {
            ++end;
        }
        for (size_t n = first; n < end; ++n) {
            m_links[n].linkTo = static_cast<uint32_t>(first + 1);
            m_links[n].twinCount = static_cast<uint32_t>(end - first);
        }
        groups += end - first > 1 ? 1 : 0;
        first = end;
    }
    return groups;
}

bool TableSetBuilder::Chance(uint32_t percent) {
    return m_random() % 100 < percent;
}

void TableSetBuilder::Decorate(LinkRow& row, TextStoreWriter& linkStore) {
    const std::string& translation = m_texts.texts[row.english - 1].russian;
    if (!translation.empty() && !Chance(kNoTranslationPercent)) {
        if (Chance(kEmptyTranslationPercent)) {
            row.text = linkStore.Append("");
        } else {
            row.text = linkStore.Append(translation);
            row.flags |= layout::kFlagHasTranslation;
            if (Chance(kTranslatedPercent)) {
                row.flags |= layout::kFlagTranslated;
                row.flags |= Chance(kCheckedPercent) ? layout::kFlagChecked : 0;
            }
        }
    }
    if (Chance(kCommentPercent)) {
        row.comment = linkStore.Append(m_comments[m_random() % m_comments.size()]);
        row.flags |= layout::kFlagHasComment;
    }
    row.flags |= Chance(kBookmarkPercent) ? layout::kFlagBookmark : 0;
    constexpr uint8_t kEdited = layout::kFlagTranslated | layout::kFlagChecked |
                                layout::kFlagBookmark | layout::kFlagHasComment;
    if ((row.flags & kEdited) != 0) {
        row.timestamp = layout::MakeTimestamp(kEditedFrom + m_random() % kEditedSpan);
    }
}

DbfWriter TableSetBuilder::WriteEnglish(TextStoreWriter& englishStore) const {
    DbfWriter table({BinaryField(layout::kEnglishIndex, 4),
                     BinaryField(layout::kEnglishGuid, layout::kGuidLength),
                     BinaryField(layout::kEnglishText, 4)});
    std::vector<uint8_t> record = table.NewRecord();
    for (size_t i = 0; i < m_texts.texts.size(); ++i) {
        const std::string& text = m_texts.texts[i].english;
        const std::vector<uint8_t> guid = GuidOf(text);
        table.SetUInt(record, layout::kEnglishIndex, m_indexes[i]);
        table.SetBytes(record, layout::kEnglishGuid, guid.data(), guid.size());
        table.SetUInt(record, layout::kEnglishText, englishStore.Append(text));
        table.AddRecord(record);
    }
    return table;
}

DbfWriter TableSetBuilder::WriteLink() const {
    const uint8_t linkToWidth = m_links.size() > kMaxShortLinkTo ? 4 : 2;
    DbfWriter table({BinaryField(layout::kLinkRecordNum, 4), BinaryField(layout::kLinkIndexFrom, 4),
                     BinaryField(layout::kLinkLinkFrom, 4),
                     BinaryField(layout::kLinkLinkTo, linkToWidth),
                     BinaryField(layout::kLinkLinkCount, 1), BinaryField(layout::kLinkText, 4),
                     BinaryField(layout::kLinkComment, 4), BinaryField(layout::kLinkBlock, 1),
                     BinaryField(layout::kLinkFlags, 1), BinaryField(layout::kLinkTimestamp, 4)});
    std::vector<uint8_t> record = table.NewRecord();
    for (const LinkRow& row : m_links) {
        table.SetUInt(record, layout::kLinkRecordNum, row.english);
        table.SetUInt(record, layout::kLinkIndexFrom, m_indexes[row.english - 1]);
        table.SetUInt(record, layout::kLinkLinkFrom, row.linkTo);
        table.SetUInt(record, layout::kLinkLinkTo, row.linkTo);
        table.SetUInt(record, layout::kLinkLinkCount, std::min(row.twinCount, kMaxLinkCount));
        table.SetUInt(record, layout::kLinkText, row.text);
        table.SetUInt(record, layout::kLinkComment, row.comment);
        table.SetUInt(record, layout::kLinkBlock, m_texts.texts[row.english - 1].block);
        table.SetUInt(record, layout::kLinkFlags, row.flags);
        table.SetUInt(record, layout::kLinkTimestamp, row.timestamp);
        table.AddRecord(record);
    }
    // A new translator begins at the beginning.
    table.SetCurrentRecord(m_links.empty() ? 0 : 1);
    return table;
}

DbfWriter TableSetBuilder::WriteRussian() const {
    DbfWriter table({BinaryField(kRussianRecordNum, 4), BinaryField(kRussianIndex, 4),
                     BinaryField(kRussianBlock, 1)});
    std::vector<uint8_t> record = table.NewRecord();
    for (size_t n = 0; n < m_links.size(); ++n) {
        const uint32_t english = m_links[n].english;
        table.SetUInt(record, kRussianRecordNum, n + 1);
        table.SetUInt(record, kRussianIndex, m_indexes[english - 1]);
        table.SetUInt(record, kRussianBlock, m_texts.texts[english - 1].block);
        table.AddRecord(record);
    }
    return table;
}

DbfWriter TableSetBuilder::WriteMapper() const {
    DbfWriter table({BinaryField(kMapperKey, 4), BinaryField(layout::kMapperLinkFrom, 4)});
    std::vector<uint8_t> record = table.NewRecord();
    for (size_t n = 1; n <= m_links.size(); ++n) {
        table.SetUInt(record, kMapperKey, n);
        table.SetUInt(record, layout::kMapperLinkFrom, n);
        table.AddRecord(record);
    }
    return table;
}
