#include "fuzz/engine_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void Require(bool condition, const char* promise) {
    if (!condition) {
        std::fprintf(stderr, "engine promise broken: %s\n", promise);
        std::abort();
    }
}

const uint8_t* CheckedRecord(CDbfTable& table, uint32_t n) {
    const uint8_t* record = table.GetRecord(n);
    if (record != nullptr) {
        const uint8_t* start = table.GetData();
        Require(start != nullptr && record >= start &&
                    uint64_t(record - start) + table.GetRecordLength() <= table.GetDataLength(),
                "a record lies wholly inside the table file's mapping");
    }
    return record;
}

const uint8_t* CheckedValue(const CDbfTable& table, CDbfField& field, const uint8_t* record) {
    const uint8_t* value = field.GetValue(record);
    Require(value == nullptr ||
                uint64_t{field.GetOffset()} + field.GetLength() <= table.GetRecordLength(),
            "a field with a value lies inside the record length");
    return value;
}

const char* CheckedMappedText(const CDbfTable& table, uint32_t offset) {
    const char* text = table.GetMappedText(offset);
    // The empty text of a block of no bytes is the engine's own.
    if (text != nullptr && *text != '\0') {
        const auto* start = reinterpret_cast<const char*>(table.GetTextData());
        const uint32_t length = table.GetTextDataLength();
        Require(start != nullptr && text >= start && text < start + length &&
                    std::memchr(text, 0, length - (text - start)) != nullptr,
                "a mapped text starts inside the store and ends with a zero inside it");
    }
    return text;
}
