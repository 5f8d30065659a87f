// How far the translation of a table set has come, counted over its Link records as the main
// window shows them.
#pragma once

#include <cstdint>
#include <functional>

#include "dbf/dbf_table.h"

namespace layout {

struct SetStatistics {
    uint32_t records = 0;
    uint32_t translated = 0;          // "FLAGS" bit 0
    uint32_t checked = 0;             // bit 1
    uint32_t bookmarked = 0;          // bit 2
    uint32_t withoutTranslation = 0;  // the translation the window shows is empty
    uint32_t withComment = 0;         // the comment the window shows is not empty
    uint32_t twinGroups = 0;          // "INDEX FROM" values that more than one record carries
    uint32_t oldest = 0;              // the smallest and largest "TIMESTAMP" other than 0; 0
    uint32_t newest = 0;              // when no record carries one
    uint64_t releasedBytes = 0;       // the bytes of the blocks on the released-block chain
    uint64_t storeBytes = 0;          // the Link store's size
};

// Counts over link, which must be open with a mapped store (OpenReadOnly). A damaged chain is
// followed only as far as it stays inside the store without a loop. progress, when given, is
// called now and then with the share of the records counted.
SetStatistics CountSet(const CDbfTable& link, const std::function<void(double)>& progress = {});

}  // namespace layout
