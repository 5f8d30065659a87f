// The dictionary's prefix search, as the main window runs it on every change of its search
// box: a linear scan of the "ENGLISH" terms in record order for the longest beginning of the
// search text that some term has, letters a-z folded to upper case on both sides and every
// other byte compared as it is. Of the terms that have that beginning the first wins; a term
// that is no text by the rule of a text block (dbf/dbf_format.h) counts as empty, as the
// window's list shows it.
//
// The scan reads the mapped table and store in place and stops comparing a term at the first
// byte that differs, never reading past its block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dbf/dbf_table.h"

namespace layout {

struct DictionaryMatch {
    uint32_t record = 0;  // the first record whose term begins with the matched beginning
    size_t length = 0;    // the matched beginning's length; 0, with no record, when none
};

// The longest beginning of text that a term of dictionary has, and the first record that has
// it. The scan stops early once a term begins with the whole text. A dictionary without a
// mapped store or an "ENGLISH" field matches nothing.
DictionaryMatch FindLongestBeginning(const CDbfTable& dictionary, std::string_view text);

}  // namespace layout
