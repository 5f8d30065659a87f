#include "dbf/dbf_catalog.h"

#include <new>

#include "dbf/bytes.h"

namespace {

int CompareTableName(const void* slot, const void* key) {
    const auto* table = *static_cast<CDbfTable* const*>(slot);
    const auto* name = *static_cast<const char* const*>(key);
    return CompareNoCase(table->GetName(), name);
}

}  // namespace

CDbfCatalog::CDbfCatalog() {
    SetCompare(CompareTableName);
}

CDbfCatalog::~CDbfCatalog() {
    CloseAll();
}

CDbfTable* CDbfCatalog::OpenTable(const char* name, const char* path, const char* textPath,
                                  int mode, int textMode) {
    if (mode == modeNone || path == nullptr || *path == '\0') {
        return nullptr;
    }
    if (CDbfTable* open = FindTable(name)) {
        return open;
    }
    auto* table = new (std::nothrow) CDbfTable;
    if (table == nullptr) {
        return nullptr;
    }
    table->SetName(name);
    if (!table->Open(path, textPath, mode, textMode) || Add(table) < 0) {
        delete table;  // closes it first
        return nullptr;
    }
    return table;
}

CDbfTable* CDbfCatalog::FindTable(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    return static_cast<CDbfTable*>(Find(name));
}

bool CDbfCatalog::CloseTable(CDbfTable*& table) {
    if (table == nullptr) {
        return false;
    }
    Remove(table);  // a table that is not in the catalog is closed and destroyed all the same
    delete table;
    table = nullptr;
    return true;
}

bool CDbfCatalog::CloseTable(const char* name) {
    CDbfTable* table = FindTable(name);
    return table != nullptr && CloseTable(table);
}

void CDbfCatalog::CloseAll() {
    while (GetCount() > 0) {
        const uint32_t last = GetCount() - 1;
        CDbfTable* table = GetTable(last);
        RemoveAt(last);
        delete table;
    }
}
