#include "layout/dictionary_search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "codepage/case_fold.h"
#include "layout/db_layout.h"
#include "layout/set_reader.h"
#include "layout/store_view.h"

namespace layout {

namespace {

// How many leading bytes of the text of the block at offset equal those of prefix (folded
// already), the text's folded as searches fold: up to the first byte that differs, the text's
// zero or the store's end.
size_t CommonBeginning(const StoreView& store, uint32_t offset, std::string_view prefix) {
    const uint64_t start = uint64_t{offset} + 4;
    if (start >= store.Size()) {
        return 0;
    }
    const char* text = reinterpret_cast<const char*>(store.Data() + start);
    const size_t limit =
        static_cast<size_t>(std::min<uint64_t>(prefix.size(), store.Size() - start));
    size_t n = 0;
    while (n < limit && text[n] != '\0' && cp1251::FoldForSearch(text[n]) == prefix[n]) {
        ++n;
    }
    return n;
}

// Whether the text of the block at offset, whose first `known` bytes are not zero, ends with a
// zero inside the store.
bool EndsInside(const StoreView& store, uint32_t offset, size_t known) {
    const uint64_t from = uint64_t{offset} + 4 + known;
    return from < store.Size() &&
           std::memchr(store.Data() + from, 0, store.Size() - from) != nullptr;
}

}  // namespace

DictionaryMatch FindLongestBeginning(const CDbfTable& dictionary, std::string_view text) {
    const std::string folded = cp1251::FoldForSearch(text);
    const std::string_view prefix = folded;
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
        // Only a longer beginning needs the term's end: its zero must lie inside the store.
        if (common > best.length && EndsInside(store, offset, common)) {
            best = {r, common};
        }
    }
    return best;
}

}  // namespace layout
