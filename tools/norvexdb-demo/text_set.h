// The texts of one table set before they become tables: English texts in the order they were
// read, each with its Russian translation and the block (the catalog within the set) it came
// from, and the three sets drawn from the machine's message catalogs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/norvexdb-demo/message_catalog.h"

inline constexpr int kSetCount = 3;

// One source text, code page 1251; the translation may be empty.
struct SetText {
    std::string english;
    std::string russian;
    uint8_t block = 0;
};

struct TextSet {
    std::vector<std::string> blocks;  // the name of each block's catalog, by block number
    std::vector<SetText> texts;
};

inline constexpr size_t kTextsPerCatalog = 600;
inline constexpr size_t kTwinShare = 16;

// The three sets (M, U, V) drawn from catalogs, deterministic for the same catalogs:
//   - the catalogs are ranked by message count, largest first (ties by name), and dealt out
//     in turn: set s takes ranks s, s + 3 and s + 6, or rank s modulo the count when there are
//     fewer than three catalogs; each of its catalogs is one block;
//   - each catalog gives at most kTextsPerCatalog messages, spread evenly over the catalog;
//   - twins: about one text in kTwinShare, and at least three texts, get duplicates. A text
//     whose English original also occurs in other catalogs is taken again from up to two of
//     them, with their translations, each such catalog becoming a block of the set; when too
//     few texts have such duplicates, texts of the set are repeated as they are. These
//     occurrences follow the set's own texts. Texts that already occur twice count as twins.
// Empty sets when no catalog holds a message.
std::array<TextSet, kSetCount> ComposeTextSets(const std::vector<MessageCatalog>& catalogs);
