// SetTables: the English and Link tables of one table set, opened as the exchange needs them:
// the English table and store mapped read-only, the Link table mapped read-only with its store
// reached through the file (texts are read through it, as the window reads them). Nothing is
// written at Close in that state, so a walk or an import that changes nothing leaves every
// byte as it was. OpenForWriting reopens the Link table mapped read-write for the layout's
// save path; its header is then written back at Close, as the editor's is, with the saved
// position ("current record") it had before.
//
// Paths are the layout's (DB/...) under root. The tables are owned and closed by the object.
#pragma once

#include <memory>
#include <string>

#include "dbf/dbf_table.h"

namespace interchange {

class SetTables {
public:
    SetTables() = default;
    ~SetTables();
    SetTables(const SetTables&) = delete;
    SetTables& operator=(const SetTables&) = delete;

    // set is 0 (M), 1 (U) or 2 (V). False, with error saying which file, when a table cannot
    // be opened.
    bool Open(const std::string& root, int set, std::string& error);
    bool OpenForWriting(std::string& error);
    bool IsWritable() const { return m_link.GetMode() == modeMapWrite; }

    CDbfTable& English() { return m_english; }
    CDbfTable& Link() { return m_link; }
    // The database folder, which holds the journal.
    const std::string& Folder() const { return m_strFolder; }
    // The combo box item that names the set ("M_English_10").
    const char* SetName() const;

private:
    bool OpenLink(int mode, std::string& error);
    void CloseLink();

    std::string m_strRoot;
    std::string m_strFolder;
    int m_nSet = 0;
    uint32_t m_nSavedPosition = 0;
    CDbfTable m_english;
    CDbfTable m_link;
};

// The path of a database file under root: root/path (path itself for root "" or "."), found
// ignoring the case of its name as the program finds it.
std::string DatabasePath(const std::string& root, const char* path);

}  // namespace interchange
