// The state check: a record's "FLAGS" against its texts.
//
//   - ticked translated or checked while the translation it shows is empty;
//   - its own translation ("TEXT") not empty while the "has translation" bit is clear, or the
//     bit set while its own translation is empty (saving a translation keeps the two together);
//   - with bookmarks on, a bookmarked record is listed.
#pragma once

#include <string>

#include "qa/database_reader.h"

namespace qa {

// What is wrong with the record's state, for a person; empty when nothing is.
std::string CheckState(const LinkTexts& texts, bool bookmarks);

}  // namespace qa
