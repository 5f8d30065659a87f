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
#include "layout/database.h"
#include "layout/set_reader.h"
#include "qa/term_index.h"

namespace qa {

// One Link record as the checks see it.
struct LinkTexts {
    std::string_view english;      // the source text
    std::string_view translation;  // the translation shown, through "LINK TO"
    std::string_view held;         // the record's own translation, its "TEXT"
    std::string_view comment;      // the comment shown, through "LINK TO"
    uint32_t linkTo = 0;           // "LINK TO": the record whose translation is shown
    uint32_t indexFrom = 0;        // "INDEX FROM": records of one English text share it
    uint8_t flags = 0;
};

class SetReader {
public:
    // Opens the English and Link tables of set (0 M, 1 U, 2 V) of the database. False, with a
    // message for a person (UTF-8) in error, when a file is missing or is not a table with
    // its text store.
    bool Open(const layout::Database& database, int set, std::string& error);
    // Reads tables opened by another (a pass of layout::Database::ReadSet), which must stay
    // open while the reader is used; false, with the message in error, as Open.
    bool Attach(const layout::SetTables& tables, std::string& error);

    uint32_t RecordCount() const { return m_reader ? m_reader->RecordCount() : 0; }
    // Whether the Link table has "INDEX FROM", which the twins check needs.
    bool HasIndexFrom() const { return m_reader && m_reader->Fields().indexFrom; }

    // Link record n (1 to RecordCount()); false when it cannot be read.
    bool Read(uint32_t n, LinkTexts& texts) const;

private:
    std::unique_ptr<layout::SetTables> m_tables;  // when the reader opened them itself
    std::optional<layout::SetReader> m_reader;    // over the two tables, once they are open
};

// The dictionary of the database: every record's headword and article, in record order, each
// marked general. False, with a message in error, when it cannot be opened.
bool ReadDictionary(const layout::Database& database, std::vector<DictionaryEntry>& entries,
                    std::string& error);

}  // namespace qa
