// SetTables: the English and Link tables of one table set as an exchange needs them, opened
// through the database (layout/database.h): for reading first, every file mapped read-only, so
// that a walk or an import that changes nothing leaves every byte as it was; OpenForWriting
// then reopens the set as the editor opens it, for the layout's save path, and Close writes
// its headers back through the journal, the Link table keeping the saved position ("current
// record") it had.
#pragma once

#include <memory>
#include <string>

#include "dbf/dbf_table.h"
#include "layout/database.h"

namespace interchange {

class SetTables {
public:
    SetTables() = default;
    ~SetTables() { Close(); }
    SetTables(const SetTables&) = delete;
    SetTables& operator=(const SetTables&) = delete;

    // set is 0 (M), 1 (U) or 2 (V). False, with error saying which file, when a table cannot
    // be opened. The database must outlive the object.
    bool Open(const layout::Database& database, int set, std::string& error);
    // False, with error, when the database is not open for writing or a table cannot be
    // opened for writing.
    bool OpenForWriting(std::string& error);
    bool IsWritable() const { return m_bWritable; }
    // Closes the set; what went wrong writing its headers back (after a write), else none.
    layout::WriteError Close();

    CDbfTable& English() { return m_tables->english.table; }
    CDbfTable& Link() { return m_tables->link.table; }
    // The database folder, which holds the journal.
    const std::string& Folder() const { return m_pDatabase->Folder(); }
    // The combo box item that names the set ("M_English_10").
    const char* SetName() const;

private:
    const layout::Database* m_pDatabase = nullptr;
    std::unique_ptr<layout::SetTables> m_tables;
    bool m_bWritable = false;
};

}  // namespace interchange
