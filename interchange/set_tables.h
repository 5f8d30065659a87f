// SetTables: the tables of one table set opened for an import's writes, through the database
// (layout/database.h), as the editor opens them for the layout's save path. Close writes the
// headers back through the journal, the Link table keeping the saved position ("current
// record") it had. An import reads the set before, read-only (layout::Database::ReadSet).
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

    // Opens set (0 M, 1 U, 2 V) for writing. False, with error saying why, when the database is
    // not open for writing or a table cannot be opened. The database must outlive the object.
    bool OpenForWriting(const layout::Database& database, int set, std::string& error);
    // Closes the set; what went wrong writing its headers back, else none.
    layout::WriteError Close();

    CDbfTable& Link() { return m_tables->link.table; }

private:
    const layout::Database* m_pDatabase = nullptr;
    std::unique_ptr<layout::SetTables> m_tables;
};

}  // namespace interchange
