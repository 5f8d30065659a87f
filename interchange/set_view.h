// SetView: a table set as the main window shows it, for reading in place: the English and Link
// tables opened read-only with both stores mapped (layout/database_files.h), and a
// layout::SetReader over them. Nothing is written. While a view is open no program may open
// the set's tables for writing, this one neither.
#pragma once

#include <optional>
#include <string>

#include "dbf/dbf_table.h"
#include "layout/set_reader.h"

namespace interchange {

class SetView {
public:
    SetView() = default;
    SetView(const SetView&) = delete;
    SetView& operator=(const SetView&) = delete;

    // Opens set set (0 M, 1 U, 2 V) of the database under root; why not ("DB/...: is
    // missing"), or an empty string.
    std::string Open(const std::string& root, int set);
    // Valid after a successful Open.
    const layout::SetReader& Reader() const { return *m_reader; }

private:
    CDbfTable m_english;
    CDbfTable m_link;
    std::optional<layout::SetReader> m_reader;
};

}  // namespace interchange
