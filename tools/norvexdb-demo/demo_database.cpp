#include "tools/norvexdb-demo/demo_database.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "layout/db_layout.h"
#include "tools/norvexdb-demo/table_set_builder.h"

DemoDatabase::DemoDatabase(std::string folder) : m_strFolder(std::move(folder)) {}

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
