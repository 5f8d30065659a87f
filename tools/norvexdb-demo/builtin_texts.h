// The texts the demo database falls back on when the machine has no message catalog or no
// dictionary: a few dozen interface messages in three small catalogs (some messages in more
// than one of them, so the sets have twins) and a few dozen technical terms. Code page 1251.
#pragma once

#include <vector>

#include "tools/norvexdb-demo/dictd_dictionary.h"
#include "tools/norvexdb-demo/message_catalog.h"

std::vector<MessageCatalog> BuiltInCatalogs();
std::vector<DictionaryEntry> BuiltInDictionary();
