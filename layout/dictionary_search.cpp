#include "layout/dictionary_search.h"

#include <algorithm>
#include <string>

#include "dbf/bytes.h"
#include "dbf/dbf_format.h"
#include "layout/db_layout.h"
#include "layout/set_reader.h"
#include "layout/store_view.h"

namespace layout {

namespace {

// How many leading bytes of the term of the block at offset equal those of prefix (upper case
// already), the term's a-z folded: up to the first byte that differs or the term's zero, inside
// the block's N bytes; 0 for an offset that names no whole block.
size_t CommonBeginning(const StoreView& store, uint32_t offset, std::string_view prefix) {
    std::string_view term = store.BlockBytes(offset);
    term.remove_prefix(std::min<size_t>(term.size(), dbf_format::kBlockLengthSize));
    const size_t limit = std::min(prefix.size(), term.size());
    size_t n = 0;
    while (n < limit && term[n] != '\0' && AsciiUpper(term[n]) == prefix[n]) {
        ++n;
    }
    return n;
}

}  // namespace

DictionaryMatch FindLongestBeginning(const CDbfTable& dictionary, std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
    const std::string_view prefix = upper;
    const IntegerField english(dictionary, kDictEnglish);
    const StoreView store(dictionary);
    const uint32_t count = dictionary.GetRecordCount();
    // Records 1 to count lie whole inside the mapping (the engine counts no others), so the
    // scan steps from one to the next without a bound for each.
    const uint8_t* record = MappedRecord(dictionary, 1);
    const size_t recordLength = dictionary.GetRecordLength();
    DictionaryMatch best;
    if (!english || record == nullptr) {
        return best;
    }
    for (uint32_t r = 1; r <= count && best.length < prefix.size(); ++r, record += recordLength) {
        const uint32_t offset = english.Read(record);
        const size_t common = CommonBeginning(store, offset, prefix);
        // Only a longer beginning needs the term's end: a term without one is no text.
        if (common > best.length && store.HasTextEnd(offset)) {
            best = {r, common};
        }
    }
    return best;
}

}  // namespace layout
