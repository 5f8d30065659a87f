#include "bench/bench_database.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "bench/synthetic_text.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

constexpr uint32_t kSeed = 20040314;
constexpr uint32_t kRecordsPerBlock = 500;
constexpr uint32_t kCommentEvery = 16;
constexpr uint32_t kTimestamp = 0x306E63C5;
constexpr uint8_t kGuidWidth = 16;

constexpr const char* kLinkStem = "link";
constexpr const char* kEnglishStem = "english";
constexpr const char* kDictionaryStem = "dictionary";
constexpr const char* kItemsStem = "items";

std::filesystem::path MakeScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "norvex-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern)
                                                : std::filesystem::path();
}

}  // namespace

BenchDatabase::~BenchDatabase() {
    m_link.Close();
    m_english.Close();
    m_dictionary.Close();
    m_items.Close();
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool BenchDatabase::Create(uint32_t records, uint32_t terms) {
    if (records == 0 || terms == 0 || !m_folder.empty()) {
        return false;
    }
    m_folder = MakeScratchFolder();
    return !m_folder.empty() && WriteLinkAndEnglish(records) && WriteDictionary(terms) &&
           WriteItems(records) && OpenTable(m_link, kLinkStem) &&
           OpenTable(m_english, kEnglishStem) && OpenTable(m_dictionary, kDictionaryStem) &&
           OpenTable(m_items, kItemsStem, false);
}

bool BenchDatabase::WriteLinkAndEnglish(uint32_t records) const {
    SyntheticText text(kSeed);
    DbfWriter english({BinaryField("INDEX", kIntegerWidth), BinaryField("TEXT", kIntegerWidth),
                       BinaryField("GUID", kGuidWidth)});
    TextStoreWriter englishStore;
    std::vector<uint8_t> record = english.NewRecord();
    for (uint32_t e = 1; e <= records; ++e) {
        uint8_t guid[kGuidWidth];
        std::generate(std::begin(guid), std::end(guid), [&] { return text.Below(256); });
        english.SetUInt(record, "INDEX", e);
        english.SetUInt(record, "TEXT", englishStore.Append(text.Sentence(3, 9)));
        english.SetBytes(record, "GUID", guid, sizeof guid);
        english.AddRecord(record);
    }

    std::vector<uint32_t> englishRecords(records);
    std::iota(englishRecords.begin(), englishRecords.end(), 1u);
    std::shuffle(englishRecords.begin(), englishRecords.end(), std::mt19937(kSeed));

    DbfWriter link({BinaryField("RECORD NUM", kIntegerWidth),
                    BinaryField("INDEX FROM", kIntegerWidth),
                    BinaryField("LINK FROM", kIntegerWidth), BinaryField("LINK TO", kIntegerWidth),
                    BinaryField("LINK CNT", 2), BinaryField("TEXT", kIntegerWidth),
                    BinaryField("COMMENT", kIntegerWidth), BinaryField("BLOCK", kBlockWidth),
                    BinaryField("FLAGS", kFlagsWidth), BinaryField("TIMESTAMP", kIntegerWidth)});
    TextStoreWriter linkStore;
    record = link.NewRecord();
    for (uint32_t n = 1; n <= records; ++n) {
        const uint32_t englishRecord = englishRecords[n - 1];
        link.SetUInt(record, "RECORD NUM", englishRecord);
        link.SetUInt(record, "INDEX FROM", englishRecord);
        link.SetUInt(record, "LINK FROM", n);
        link.SetUInt(record, "LINK TO", n);
        link.SetUInt(record, "LINK CNT", 1);
        link.SetUInt(record, "TEXT", linkStore.Append(text.Sentence(3, 9)));
        link.SetUInt(record, "COMMENT",
                     n % kCommentEvery == 0 ? linkStore.Append(text.Sentence(2, 6)) : 0);
        link.SetUInt(record, "BLOCK", (n - 1) / kRecordsPerBlock);
        link.SetUInt(record, "FLAGS", text.Below(0x20));
        link.SetUInt(record, "TIMESTAMP", kTimestamp);
        link.AddRecord(record);
    }
    return english.WriteFile(PathOf(kEnglishStem, ".dbf")) &&
           englishStore.WriteFile(PathOf(kEnglishStem, ".dbv")) &&
           link.WriteFile(PathOf(kLinkStem, ".dbf")) &&
           linkStore.WriteFile(PathOf(kLinkStem, ".dbv"));
}

bool BenchDatabase::WriteDictionary(uint32_t terms) const {
    SyntheticText text(kSeed + 1);
    std::set<std::string> sorted;
    while (sorted.size() < terms) {
        sorted.insert(text.Word(2, 5));
    }
    DbfWriter dictionary(
        {BinaryField("ENGLISH", kIntegerWidth), BinaryField("RUSSIAN", kIntegerWidth)});
    TextStoreWriter store;
    std::vector<uint8_t> record = dictionary.NewRecord();
    for (const std::string& term : sorted) {
        dictionary.SetUInt(record, "ENGLISH", store.Append(term));
        dictionary.SetUInt(record, "RUSSIAN", store.Append(text.Sentence(1, 4)));
        dictionary.AddRecord(record);
    }
    return dictionary.WriteFile(PathOf(kDictionaryStem, ".dbf")) &&
           store.WriteFile(PathOf(kDictionaryStem, ".dbv"));
}

bool BenchDatabase::WriteItems(uint32_t records) const {
    SyntheticText text(kSeed + 2);
    DbfWriter items({FieldSpec{"NUMBER", 'N', kNumberWidth},
                     FieldSpec{"QUANTITY", 'N', kNumberWidth}, FieldSpec{"NAME", 'C', kNameWidth}});
    std::vector<uint8_t> record = items.NewRecord();
    for (uint32_t n = 1; n <= records; ++n) {
        const std::string number = std::to_string(n);
        const std::string quantity = std::to_string(text.Below(100'000));
        items.SetText(record, "NUMBER", std::string(kNumberWidth - number.size(), ' ') + number);
        items.SetText(record, "QUANTITY",
                      std::string(kNumberWidth - quantity.size(), ' ') + quantity);
        items.SetText(record, "NAME", text.Sentence(2, 6));
        items.AddRecord(record);
    }
    return items.WriteFile(PathOf(kItemsStem, ".dbf"));
}

bool BenchDatabase::OpenTable(CDbfTable& table, const char* stem, bool withStore) {
    table.SetName(stem);
    const std::string store = withStore ? PathOf(stem, ".dbv").string() : std::string();
    return table.Open(PathOf(stem, ".dbf").c_str(), store.c_str(), modeMapRead, modeMapRead);
}

std::filesystem::path BenchDatabase::PathOf(const char* stem, const char* extension) const {
    return m_folder / (std::string(stem) + extension);
}
