// Checks of the engine's promises that the sanitizers cannot see.
//
// AddressSanitizer does not watch reads inside a mapped file, and the bytes past a file's end
// up to the end of its last page read as zero, so a record or text handed out partly outside
// its mapping would go unnoticed. Every record and mapped text the fuzz targets receive is
// therefore checked to lie inside its mapping. A broken promise prints what broke and aborts,
// which libFuzzer reports as a crash together with the input.
#pragma once

#include <cstdint>

#include "dbf/dbf_table.h"

// Aborts, naming the promise, unless condition holds.
void Require(bool condition, const char* promise);

// GetRecord(n), checked to lie wholly inside the table file's mapping when not null.
const uint8_t* CheckedRecord(CDbfTable& table, uint32_t n);

// field.GetValue(record), checked to come only from a field inside the record length.
const uint8_t* CheckedValue(const CDbfTable& table, CDbfField& field, const uint8_t* record);

// GetMappedText(offset), checked, when neither null nor empty, to start inside the store's
// mapping and to end with a zero byte inside it.
const char* CheckedMappedText(const CDbfTable& table, uint32_t offset);

// At most this many fields are visited per input, so that a header claiming thousands of
// empty fields over thousands of records cannot stall the fuzzer.
inline constexpr uint64_t kMaxFieldVisits = uint64_t{1} << 18;

// Calls visit(n, record) for every record n that the table hands out, checked, in record
// order, until the records visited hold kMaxFieldVisits fields.
template <typename Visit>
void ForEachRecord(CDbfTable& table, Visit visit) {
    const uint64_t fieldsPerRecord = table.GetFieldCount() > 0 ? table.GetFieldCount() : 1;
    const uint32_t count = table.GetRecordCount();
    for (uint64_t n = 1, visits = 0; n <= count && visits < kMaxFieldVisits;
         ++n, visits += fieldsPerRecord) {
        const uint8_t* record = CheckedRecord(table, static_cast<uint32_t>(n));
        if (record != nullptr) {
            visit(static_cast<uint32_t>(n), record);
        }
    }
}
