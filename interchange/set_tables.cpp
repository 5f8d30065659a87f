#include "interchange/set_tables.h"

#include "layout/change.h"
#include "layout/db_layout.h"

namespace interchange {

std::string DatabasePath(const std::string& root, const char* path) {
    return layout::ResolvePath(
        (root.empty() || root == "." ? std::string(path) : root + "/" + path).c_str());
}

SetTables::~SetTables() {
    CloseLink();
    m_english.Close();
}

const char* SetTables::SetName() const {
    return layout::kTableSets[m_nSet].comboItem;
}

bool SetTables::Open(const std::string& root, int set, std::string& error) {
    m_strRoot = root;
    m_nSet = set;
    const layout::TableSpec& english = layout::kTableSets[set].english;
    const std::string dbf = DatabasePath(root, english.dbf);
    const std::string dbv = DatabasePath(root, english.dbv);
    if (!m_english.Open(dbf.c_str(), dbv.c_str(), modeMapRead, modeMapRead)) {
        error = dbf + " or " + dbv + ": cannot be opened as a table";
        return false;
    }
    m_strFolder = layout::FolderOf(dbf);
    if (!OpenLink(modeMapRead, error)) {
        return false;
    }
    m_nSavedPosition = m_link.GetCurrentRecord();
    return true;
}

bool SetTables::OpenForWriting(std::string& error) {
    CloseLink();
    return OpenLink(modeMapWrite, error);
}

bool SetTables::OpenLink(int mode, std::string& error) {
    const layout::TableSpec& link = layout::kTableSets[m_nSet].link;
    const std::string dbf = DatabasePath(m_strRoot, link.dbf);
    const std::string dbv = DatabasePath(m_strRoot, link.dbv);
    if (!m_link.Open(dbf.c_str(), dbv.c_str(), mode, modeFile)) {
        error = dbf + " or " + dbv + ": cannot be opened as a table";
        return false;
    }
    return true;
}

void SetTables::CloseLink() {
    if (m_link.IsOpen()) {
        m_link.SetCurrentRecord(m_nSavedPosition);
        m_link.Close();
    }
}

}  // namespace interchange
