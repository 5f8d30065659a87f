#include <cstring>

#include "bench/benchmark_pair.h"
#include "bench/engine_benchmarks.h"
#include "bench/floor_table.h"

namespace {

constexpr const char* kNumber = "NUMBER";
constexpr const char* kQuantity = "QUANTITY";
constexpr const char* kName = "name";  // looked up in another case than the table spells it

// The window's pattern: each field looked up by name for each record, its value decoded.
int64_t NumberByName(CDbfTable& items, const uint8_t* record, const char* name) {
    CDbfField* field = items.FindField(name);
    const uint8_t* value = field != nullptr ? field->GetValue(record) : nullptr;
    int64_t number = 0;
    if (value != nullptr) {
        std::memcpy(&number, value, sizeof number);
    }
    return number;
}

size_t TextLengthByName(CDbfTable& items, const uint8_t* record, const char* name) {
    CDbfField* field = items.FindField(name);
    const uint8_t* value = field != nullptr ? field->GetValue(record) : nullptr;
    return value != nullptr ? std::strlen(reinterpret_cast<const char*>(value)) : 0;
}

uint64_t ReadByNameWithEngine(CDbfTable& items) {
    uint64_t checksum = 0;
    const uint32_t count = items.GetRecordCount();
    for (uint32_t n = 1; n <= count; ++n) {
        const uint8_t* record = items.GetRecord(n);
        checksum += NumberByName(items, record, kNumber) + NumberByName(items, record, kQuantity) +
                    TextLengthByName(items, record, kName);
    }
    return checksum;
}

// A numeric field of digits after leading spaces, as the synthetic table holds.
int64_t ParseNumber(const uint8_t* bytes, size_t width) {
    size_t i = 0;
    while (i < width && bytes[i] == ' ') {
        ++i;
    }
    int64_t number = 0;
    for (; i < width && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        number = number * 10 + (bytes[i] - '0');
    }
    return number;
}

struct ItemOffsets {
    uint32_t number;
    uint32_t quantity;
    uint32_t name;
};

uint64_t ReadFloor(const FloorTable& items, uint32_t count, const ItemOffsets& at) {
    constexpr size_t kNumberWidth = BenchDatabase::kNumberWidth;
    uint64_t checksum = 0;
    for (uint32_t n = 1; n <= count; ++n) {
        const uint8_t* record = items.Record(n);
        checksum +=
            ParseNumber(record + at.number, kNumberWidth) +
            ParseNumber(record + at.quantity, kNumberWidth) +
            ::strnlen(reinterpret_cast<const char*>(record + at.name), BenchDatabase::kNameWidth);
    }
    return checksum;
}

}  // namespace

bool RegisterFieldNameBenchmarks(BenchDatabase& database) {
    CDbfTable& items = database.Items();
    const CDbfField* number = items.FindField(kNumber);
    const CDbfField* quantity = items.FindField(kQuantity);
    const CDbfField* name = items.FindField(kName);
    if (number == nullptr || quantity == nullptr || name == nullptr ||
        number->GetLength() != BenchDatabase::kNumberWidth ||
        quantity->GetLength() != BenchDatabase::kNumberWidth ||
        name->GetLength() != BenchDatabase::kNameWidth) {
        return false;
    }
    const FloorTable floor(items);
    const uint32_t count = items.GetRecordCount();
    const ItemOffsets at{number->GetOffset(), quantity->GetOffset(), name->GetOffset()};
    return RegisterEngineAndFloor(
        "fields_by_name", [&items] { return ReadByNameWithEngine(items); },
        [floor, count, at] { return ReadFloor(floor, count, at); }, count, benchmark::kMillisecond);
}
