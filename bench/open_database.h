// The database under a root folder opened as norvexdb opens it (layout/database.h), for the
// benchmark programs; a database that cannot be opened ends the program with the reason.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "layout/database.h"

inline std::unique_ptr<layout::Database> OpenOrExit(const std::string& root,
                                                    layout::Access access = layout::Access::read) {
    layout::DatabaseOptions options;
    options.access = access;
    options.holder = "a benchmark";
    layout::OpenError error;
    std::unique_ptr<layout::Database> database = layout::Database::Open(root, options, error);
    if (!database) {
        std::fprintf(stderr, "%s\n", error.Describe().c_str());
        std::exit(2);
    }
    return database;
}
