#include "interchange/set_tables.h"

#include "layout/db_layout.h"

namespace interchange {

namespace {

// The failure of the first table the exchange needs that is not open; none when both are.
std::string FailureOf(const layout::SetTables& tables) {
    return tables.IsReadable() ? std::string() : tables.Failure().Describe();
}

}  // namespace

const char* SetTables::SetName() const {
    return layout::kTableSets[m_tables->set].comboItem;
}

bool SetTables::Open(const layout::Database& database, int set, std::string& error) {
    m_pDatabase = &database;
    m_tables = database.OpenSet(set);
    error = FailureOf(*m_tables);
    return error.empty();
}

bool SetTables::OpenForWriting(std::string& error) {
    if (!m_pDatabase->IsWritable()) {
        error = m_pDatabase->Folder() + ": the database is not open for writing";
        return false;
    }
    const int set = m_tables->set;
    m_tables.reset();
    m_tables = m_pDatabase->OpenSet(set, layout::Access::write);
    m_bWritable = true;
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
    if (m_tables && m_bWritable) {
        error = m_pDatabase->CloseSet(*m_tables);
    }
    m_tables.reset();
    m_bWritable = false;
    return error;
}

}  // namespace interchange
