// CDbfCatalog: the registry of open tables, by name, compared ignoring the case of a-z.
//
// Every element is an open table created and opened by OpenTable, in opening order; a second
// request for a name that is open returns that table (its paths and modes are not compared).
// The catalog owns its tables: CloseTable and CloseAll close and destroy them, and the
// destructor closes them all, the most recently opened first, so every table opened for
// writing writes its header back. Failures are reported by the results only.
#pragma once

#include "dbf/dbf_table.h"
#include "dbf/pointer_array.h"

class CDbfCatalog : public CPointerArray {
public:
    CDbfCatalog();
    ~CDbfCatalog() override;

    // The open table of that name, or a newly opened one (CDbfTable::Open's arguments); null
    // for modeNone, a missing path, or a table that cannot be opened.
    CDbfTable* OpenTable(const char* name, const char* path, const char* textPath, int mode,
                         int textMode);
    CDbfTable* FindTable(const char* name) const;
    // Closes and destroys the table and sets the caller's pointer to null; false for null.
    bool CloseTable(CDbfTable*& table);
    bool CloseTable(const char* name);
    void CloseAll();

    CDbfTable* GetTable(uint32_t index) const { return static_cast<CDbfTable*>(GetAt(index)); }
};
