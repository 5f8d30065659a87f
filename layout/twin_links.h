// The Twins window's look-ups and exchanges over the Link and Mapper tables.
//
// "LINK TO" of a Link record names the Link record whose translation it shows; twins (records
// of equal source texts) share one translation by naming one record. An exchange trades the
// "LINK TO" values of two Link records and notes the exchange in the Mapper: "LINK FROM" of
// the Mapper record keyed a becomes b, and of the one keyed b becomes a. Only those fields are
// ever written; "TIMESTAMP", "FLAGS" and the texts stay as they are.
//
// The look-ups are binary searches over the mapped records in place, which must be in
// ascending unsigned order of their key. They step by the table's own record length and read
// the key at the field's own offset, so they serve every layout the descriptors describe (on
// the usual layouts these are the fixed byte positions the files were made with). A table
// whose descriptors lack a key field is not searched.
#pragma once

#include <cstdint>

#include "dbf/dbf_table.h"
#include "layout/change.h"

namespace layout {

// The mapped record of table whose key field equals key (compared unsigned), or null. Only
// records within the record count are read, and none is fetched, so the table's current record
// stays as it was.
const uint8_t* FindMappedRecord(const CDbfTable& table, CDbfField* keyField, uint32_t key);

// The "LINK FROM" of the Link record whose "INDEX FROM" equals index; 0 when the table lacks
// either field or no record carries the index. Which record answers when several carry the
// index is not defined.
uint32_t FindLinkFromByIndex(const CDbfTable& link, uint32_t index);

// Plan, into change, the exchange of "LINK TO" of Link records a and b (a == b rewrites the
// record unchanged); false, planning nothing, when either record or the field does not exist.
// Reads record b, then a, which becomes the table's current record.
bool PlanSwapLinkTo(Change& change, CDbfTable& link, uint32_t a, uint32_t b);
// Plan, into change, "LINK FROM" := value of the Mapper record whose key (its first field)
// equals key; false, planning nothing, when no record carries the key.
bool PlanMapperLinkFrom(Change& change, CDbfTable& mapper, uint32_t key, uint32_t value);

// Each as one change: the "LINK TO" exchange alone, the Mapper note alone, and the whole
// exchange of a and b with both Mapper notes (the notes are left out for keys the Mapper does
// not carry; nothing is written when either Link record does not exist).
WriteError SwapLinkTo(CDbfTable& link, uint32_t a, uint32_t b);
WriteError SetMapperLinkFrom(CDbfTable& mapper, uint32_t key, uint32_t value);
WriteError ExchangeTwins(CDbfTable& link, CDbfTable& mapper, uint32_t a, uint32_t b);

}  // namespace layout
