#include "tools/norvexdb-demo/demo_database.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "layout/db_layout.h"
#include "tools/norvexdb-demo/builtin_texts.h"
#include "tools/norvexdb-demo/message_catalog.h"
#include "tools/norvexdb-demo/synthetic_text_set.h"
#include "tools/norvexdb-demo/table_set_builder.h"

namespace {

constexpr const char* kDictionaryName = "mueller7";
constexpr size_t kBlocksNamed = 3;

// The share of the work each step takes, roughly: reading and writing the dictionary, reading
// the catalogs, and writing each table set.
constexpr double kDictionaryShare = 0.6;
constexpr double kCatalogsShare = 0.25;
constexpr double kSetShare = (1.0 - kDictionaryShare - kCatalogsShare) / kSetCount;

std::string BlockSummary(const TextSet& texts) {
    std::string summary;
    for (size_t b = 0; b < texts.blocks.size() && b < kBlocksNamed; ++b) {
        summary += (b == 0 ? "" : ", ") + texts.blocks[b];
    }
    if (texts.blocks.size() > kBlocksNamed) {
        summary += " and " + std::to_string(texts.blocks.size() - kBlocksNamed) + " more";
    }
    return summary;
}

}  // namespace

DemoDatabase::DemoDatabase(std::string folder) : m_strFolder(std::move(folder)) {}

bool DemoDatabase::WriteAll(const DemoSources& sources, const DemoReport& report,
                            std::string& error) const {
    const auto tell = [&report](double done, const std::string& written) {
        if (report) {
            report(done, written);
        }
    };
    if (!CreateFolder(error)) {
        return false;
    }
    std::optional<std::vector<DictionaryEntry>> dictionary =
        LoadDictdDictionary(sources.dictDir, kDictionaryName);
    const bool builtInDictionary = !dictionary || dictionary->empty();
    if (builtInDictionary) {
        dictionary = BuiltInDictionary();
    }
    if (!WriteDictionary(*dictionary, error)) {
        return false;
    }
    tell(kDictionaryShare, std::string(layout::kDictionary.dbf) + ": " +
                               std::to_string(dictionary->size()) + " terms from " +
                               (builtInDictionary ? "the built-in list" : kDictionaryName));

    std::array<TextSet, kSetCount> composed;
    if (sources.records == 0) {
        std::vector<MessageCatalog> catalogs = LoadMessageCatalogs(sources.localeDir);
        if (catalogs.empty()) {
            catalogs = BuiltInCatalogs();
        }
        composed = ComposeTextSets(catalogs);
    }
    double done = kDictionaryShare + kCatalogsShare;
    tell(done, "");
    for (int set = 0; set < kSetCount; ++set) {
        const TextSet texts = sources.records != 0 ? SyntheticTextSet(set, sources.records)
                                                   : std::move(composed[set]);
        uint32_t twinGroups = 0;
        if (!WriteTableSet(set, texts, twinGroups, error)) {
            return false;
        }
        done += kSetShare;
        tell(set + 1 == kSetCount ? 1.0 : done,
             std::string("set ") + layout::kTableSets[set].comboItem + ": " +
                 std::to_string(texts.texts.size()) + " records, " + std::to_string(twinGroups) +
                 " twin groups; blocks: " + BlockSummary(texts));
    }
    return true;
}

std::string DemoDatabase::PathOf(const std::string& relative) const {
    return (std::filesystem::path(m_strFolder) / relative).string();
}

bool DemoDatabase::CreateFolder(std::string& error) const {
    const std::string db = PathOf(layout::kDbFolder);
    std::error_code failure;
    std::filesystem::create_directories(db, failure);
    if (failure || !std::filesystem::is_directory(db)) {
        error = "cannot create the folder " + db + ": " +
                (failure ? failure.message() : "a file of that name is in the way");
        return false;
    }
    return true;
}

bool DemoDatabase::WriteDictionary(const std::vector<DictionaryEntry>& entries,
                                   std::string& error) const {
    DbfWriter table({BinaryField(layout::kDictEnglish, 4), BinaryField(layout::kDictRussian, 4)});
    TextStoreWriter store;
    std::vector<uint8_t> record = table.NewRecord();
    for (const DictionaryEntry& entry : entries) {
        table.SetUInt(record, layout::kDictEnglish, store.Append(entry.english));
        table.SetUInt(record, layout::kDictRussian, store.Append(entry.russian));
        table.AddRecord(record);
    }
    return WriteFile(layout::kDictionary.dbf, table.Bytes(), error) &&
           WriteFile(layout::kDictionary.dbv, store.Bytes(), error);
}

bool DemoDatabase::WriteTableSet(int set, const TextSet& texts, uint32_t& twinGroups,
                                 std::string& error) const {
    const layout::TableSet& names = layout::kTableSets[set];
    const TableSetFiles files = TableSetBuilder(texts, static_cast<uint32_t>(set + 1)).Build();
    twinGroups = files.twinGroups;
    return WriteFile(names.english.dbf, files.english.Bytes(), error) &&
           WriteFile(names.english.dbv, files.englishStore.Bytes(), error) &&
           WriteFile(names.russian.dbf, files.russian.Bytes(), error) &&
           WriteFile(names.link.dbf, files.link.Bytes(), error) &&
           WriteFile(names.link.dbv, files.linkStore.Bytes(), error) &&
           WriteFile(names.mapper.dbf, files.mapper.Bytes(), error);
}

bool DemoDatabase::WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes,
                             std::string& error) const {
    const std::string path = PathOf(relative);
    errno = 0;
    if (!WriteWholeFile(path, bytes)) {
        error =
            "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}
