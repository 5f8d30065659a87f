// DemoDatabase: writes the database folder DB/ inside a folder, with the layout's file names:
// the dictionary table and its text store, and the four tables and two text stores of each
// table set. Existing files of those names are replaced; other files are left alone.
//
// The dictionary table has the binary fields "ENGLISH" (4) and "RUSSIAN" (4), the offsets of
// the term and its translation in the dictionary's text store, in the entries' order.
//
// Failures are results: false, with a message for a person in error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/norvexdb-demo/dictd_dictionary.h"
#include "tools/norvexdb-demo/text_set.h"

class DemoDatabase {
public:
    explicit DemoDatabase(std::string folder);

    // Creates the folder and its DB/ when they are missing.
    bool CreateFolder(std::string& error) const;
    bool WriteDictionary(const std::vector<DictionaryEntry>& entries, std::string& error) const;
    // Writes table set number set (0 to 2, M U V) built from texts, the set number seeding
    // the records' states; twinGroups receives the number of English texts with twins.
    bool WriteTableSet(int set, const TextSet& texts, uint32_t& twinGroups,
                       std::string& error) const;

    // The path of a file given relative to the folder.
    std::string PathOf(const std::string& relative) const;

private:
    bool WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes,
                   std::string& error) const;

    std::string m_strFolder;
};
