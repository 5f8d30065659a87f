// The four tables of a table set of the test database opened through a catalog with the
// layout's files and modes, as the main window opens them.
#pragma once

#include "dbf/dbf_catalog.h"
#include "layout/db_layout.h"

struct OpenedSet {
    explicit OpenedSet(int set = 0) {
        const layout::TableSet& tables = layout::kTableSets[set];
        english = Open(tables.english);
        russian = Open(tables.russian);
        link = Open(tables.link);
        mapper = Open(tables.mapper);
    }
    bool IsOpen() const {
        return english != nullptr && russian != nullptr && link != nullptr && mapper != nullptr;
    }

    CDbfCatalog catalog;
    CDbfTable* english;
    CDbfTable* russian;
    CDbfTable* link;
    CDbfTable* mapper;

private:
    CDbfTable* Open(const layout::TableSpec& spec) {
        return catalog.OpenTable(spec.name, spec.dbf, spec.dbv, spec.mode, spec.textMode);
    }
};
