#include "layout/statistics.h"

#include <algorithm>
#include <vector>

#include "dbf/dbf_format.h"
#include "layout/block_bits.h"
#include "layout/db_layout.h"
#include "layout/set_reader.h"

namespace layout {

namespace {

constexpr uint32_t kProgressStep = 1 << 14;

// The groups of equal values that have more than one member.
uint32_t GroupsOfMoreThanOne(std::vector<uint32_t> values) {
    if (!std::is_sorted(values.begin(), values.end())) {
        std::sort(values.begin(), values.end());
    }
    uint32_t groups = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        groups += values[i] == values[i - 1] && (i == 1 || values[i - 1] != values[i - 2]);
    }
    return groups;
}

// The bytes a released block takes: its length word, its text and its padding, and at least
// the 8 bytes that hold the chain's next link; never past the store's end.
uint64_t ReleasedExtent(const StoreView& store, uint32_t offset) {
    const uint64_t end = dbf_format::NextBlockOffset(
        dbf_format::ReleasedBlockEnd(offset, store.BlockLength(offset)));
    return std::min(end, store.Size()) - offset;
}

uint64_t ReleasedBytes(const StoreView& store) {
    BlockBits visited(store.Size());
    uint64_t bytes = 0;
    for (uint32_t offset = store.ChainHead();
         store.IsWholeBlock(offset) &&
         dbf_format::ReleasedBlockEnd(offset, store.BlockLength(offset)) <= store.Size() &&
         !visited.Has(offset);
         offset = store.ChainLink(offset)) {
        visited.Set(offset);
        bytes += ReleasedExtent(store, offset);
    }
    return bytes;
}

}  // namespace

SetStatistics CountSet(const CDbfTable& link, const std::function<void(double)>& progress) {
    const SetReader reader(nullptr, link);
    const LinkFields& fields = reader.Fields();
    SetStatistics statistics;
    statistics.records = reader.RecordCount();
    std::vector<uint32_t> indexes;
    indexes.reserve(statistics.records);
    for (uint32_t n = 1; n <= statistics.records; ++n) {
        const uint8_t* record = reader.LinkRecord(n);
        const uint32_t flags = fields.flags.Read(record);
        statistics.translated += (flags & kFlagTranslated) != 0;
        statistics.checked += (flags & kFlagChecked) != 0;
        statistics.bookmarked += (flags & kFlagBookmark) != 0;
        statistics.withoutTranslation += reader.Translation(n).empty();
        statistics.withComment += !reader.Comment(n).empty();
        if (const uint32_t stamp = fields.timestamp.Read(record); stamp != 0) {
            statistics.oldest = statistics.oldest == 0 ? stamp : std::min(statistics.oldest, stamp);
            statistics.newest = std::max(statistics.newest, stamp);
        }
        indexes.push_back(fields.indexFrom.Read(record));
        if (progress && n % kProgressStep == 0) {
            progress(static_cast<double>(n) / statistics.records);
        }
    }
    statistics.twinGroups = fields.indexFrom ? GroupsOfMoreThanOne(std::move(indexes)) : 0;
    statistics.releasedBytes = ReleasedBytes(reader.LinkStore());
    statistics.storeBytes = reader.LinkStore().Size();
    return statistics;
}

}  // namespace layout
