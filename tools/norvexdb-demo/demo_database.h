// DemoDatabase: writes the database folder DB/ inside a folder, with the layout's file names:
// the dictionary table and its text store, and the four tables and two text stores of each
// table set. Existing files of those names are replaced; other files are left alone. WriteAll
// writes the whole demo database, as norvexdb-demo and the editor's first start do.
//
// The dictionary table has the binary fields "ENGLISH" (4) and "RUSSIAN" (4), the offsets of
// the term and its translation in the dictionary's text store, in the entries' order.
//
// Failures are results: false, with a message for a person in error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/norvexdb-demo/dictd_dictionary.h"
#include "tools/norvexdb-demo/text_set.h"

// Where the demo database's texts come from; the defaults are where Debian installs them.
struct DemoSources {
    std::string localeDir = "/usr/share/locale/ru/LC_MESSAGES";  // Russian message catalogs
    std::string dictDir = "/usr/share/dictd";  // the dictd dictionary mueller7 (mueller7-dict)
    uint32_t records = 0;  // made-up records per table set instead of the catalogs' texts (> 0)
};

// What WriteAll tells as it goes: the share of the work done (0 to 1), after each step the
// line that says what the step wrote ("set M_English_10: 1925 records, 113 twin groups; ...").
using DemoReport = std::function<void(double done, const std::string& written)>;

class DemoDatabase {
public:
    explicit DemoDatabase(std::string folder);

    // Writes the whole database: the folder, the dictionary from the sources (or a built-in
    // list of terms), then each table set from the catalogs (or built-in texts, or made-up
    // records). report, when given, hears of each step. The same sources give the same files.
    bool WriteAll(const DemoSources& sources, const DemoReport& report, std::string& error) const;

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
