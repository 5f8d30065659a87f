// The database the integrity fuzz target damages: the demo database's built-in dictionary and
// texts, and which of its files an input replaces.
//
// An input is one selector byte and a two-file input (two_file_input.h): the selector picks the
// table (and text store) of set M, or the dictionary, whose files the two files replace. A table
// without a text store ignores the second file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "layout/db_layout.h"

// The tables an input can replace, in the order of the selector's values (taken modulo their
// count).
const std::vector<layout::TableSpec>& ReplaceableTables();

// Writes the sound database into root/DB; false on failure.
bool WriteSoundDatabase(const std::string& root);
