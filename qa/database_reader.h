// The database read for the quality checks: a table set's Link records with their texts, and
// the dictionary. Every file is mapped read-only, so a run writes nothing, not even a
// table's header, and works on a database that may not be written.
//
// Texts are read by the editor's rules (see layout/link_record.h): the source through
// "RECORD NUM" from the English store; the shown translation through "LINK TO"; every block by
// the rule of a text block (dbf/dbf_format.h). A damaged offset reads as an empty text. Texts
// are views into the mapped files: they stay valid while the reader is open.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbf_table.h"
#include "layout/set_reader.h"
#include "qa/term_index.h"

namespace qa {

// One Link record as the checks see it.
struct LinkTexts {
    std::string_view english;      // the source text
    std::string_view translation;  // the translation shown, through "LINK TO"
    std::string_view held;         // the record's own translation, its "TEXT"
    uint32_t linkTo = 0;           // "LINK TO": the record whose translation is shown
    uint32_t indexFrom = 0;        // "INDEX FROM": records of one English text share it
    uint8_t flags = 0;
};

class SetReader {
public:
    // Opens the English and Link tables of set (0 M, 1 U, 2 V) in folder/DB. False, with a
    // message for a person (UTF-8) in error, when a file is missing or is not a table with
    // its text store.
    bool Open(const std::string& folder, int set, std::string& error);

    uint32_t RecordCount() const { return m_link.GetRecordCount(); }
    // Whether the Link table has "INDEX FROM", which the twins check needs.
    bool HasIndexFrom() const { return m_reader && m_reader->Fields().indexFrom; }

    // Link record n (1 to RecordCount()); false when it cannot be read.
    bool Read(uint32_t n, LinkTexts& texts) const;

private:
    CDbfTable m_english;
    CDbfTable m_link;
    std::optional<layout::SetReader> m_reader;  // over the two tables, once they are open
};

// The dictionary of folder/DB: every record's headword and article, in record order. False,
// with a message in error, when it cannot be opened.
bool ReadDictionary(const std::string& folder, std::vector<DictionaryEntry>& entries,
                    std::string& error);

}  // namespace qa
