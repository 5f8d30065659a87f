#include "interchange/set_tables.h"

namespace interchange {

bool SetTables::OpenForWriting(const layout::Database& database, int set, std::string& error) {
    if (!database.IsWritable()) {
        error = database.Folder() + ": the database is not open for writing";
        return false;
    }
    m_pDatabase = &database;
    m_tables = database.OpenSet(set, layout::Access::write);
    for (const layout::OpenTable* table :
         {&m_tables->english, &m_tables->russian, &m_tables->link, &m_tables->mapper}) {
        if (!table->IsOpen()) {
            error = table->failure.Describe();
            return false;
        }
    }
    return true;
}

layout::WriteError SetTables::Close() {
    layout::WriteError error;
    if (m_tables) {
        error = m_pDatabase->CloseSet(*m_tables);
    }
    m_tables.reset();
    return error;
}

}  // namespace interchange
