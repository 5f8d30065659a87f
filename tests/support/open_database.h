// The database of a test folder opened as a program opens it (layout/database.h), for tests that
// call the libraries' entry points directly. A database that cannot be opened fails the test
// that asked for it (and yields null).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "layout/compact.h"
#include "layout/database.h"
#include "layout/integrity.h"

// Opens root/DB for reading (putting right what a crash interrupted; with inspect, leaving it
// to be reported as the integrity check does) or for writing.
inline std::unique_ptr<layout::Database> OpenDatabase(const std::string& root,
                                                      layout::Access access = layout::Access::read,
                                                      bool inspect = false) {
    layout::DatabaseOptions options;
    options.access = access;
    options.holder = "a test";
    options.recover = !inspect;
    layout::OpenError error;
    std::unique_ptr<layout::Database> database = layout::Database::Open(root, options, error);
    EXPECT_TRUE(database) << error.Describe();
    return database;
}

// The integrity check of root/DB as norvexdb check runs it.
inline layout::IntegrityReport CheckDatabaseAt(const std::string& root,
                                               const layout::IntegrityOptions& options = {}) {
    const std::unique_ptr<layout::Database> database =
        OpenDatabase(root, layout::Access::read, true);
    return database ? layout::CheckDatabase(*database, options) : layout::IntegrityReport{};
}

// A compact of root/DB as norvexdb compact runs it: for writing, or for reading in a dry run.
inline layout::CompactReport CompactAt(const std::string& root, const std::vector<int>& sets,
                                       const layout::CompactOptions& options = {}) {
    const std::unique_ptr<layout::Database> database =
        OpenDatabase(root, options.dryRun ? layout::Access::read : layout::Access::write);
    return database ? layout::Compact(*database, sets, options) : layout::CompactReport{};
}
