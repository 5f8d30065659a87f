#include <cstring>
#include <random>
#include <vector>

#include "bench/benchmark_pair.h"
#include "bench/engine_benchmarks.h"
#include "bench/floor_table.h"

namespace {

constexpr uint32_t kSeed = 1251;

// What the main window reads of Link record n: "RECORD NUM" (the English record),
// "LINK TO", "BLOCK" and "FLAGS", then the English record's "TEXT" read in place.
struct DisplayFields {
    CDbfField* recordNum;
    CDbfField* linkTo;
    CDbfField* block;
    CDbfField* flags;
    CDbfField* englishText;
};

uint64_t ShowWithEngine(CDbfTable& link, CDbfTable& english, const DisplayFields& fields,
                        const std::vector<uint32_t>& numbers) {
    uint64_t checksum = 0;
    for (const uint32_t n : numbers) {
        const uint8_t* record = link.GetRecord(n);
        const uint32_t englishRecord = fields.recordNum->GetUInt32(record);
        const uint32_t linkTo = fields.linkTo->GetUInt32(record);
        const uint32_t block = fields.block->GetUInt32(record);
        const uint32_t flags = fields.flags->GetUInt32(record);
        const char* text =
            english.GetMappedText(fields.englishText->GetUInt32(english.GetRecord(englishRecord)));
        checksum +=
            englishRecord + linkTo + block + flags + (text != nullptr ? std::strlen(text) : 0);
    }
    return checksum;
}

uint64_t ShowFloor(const FloorTable& link, const FloorTable& english, const DisplayFields& fields,
                   const std::vector<uint32_t>& numbers) {
    constexpr size_t kWidth = BenchDatabase::kIntegerWidth;
    const uint32_t recordNumAt = fields.recordNum->GetOffset();
    const uint32_t linkToAt = fields.linkTo->GetOffset();
    const uint32_t blockAt = fields.block->GetOffset();
    const uint32_t flagsAt = fields.flags->GetOffset();
    const uint32_t englishTextAt = fields.englishText->GetOffset();
    uint64_t checksum = 0;
    for (const uint32_t n : numbers) {
        const uint8_t* record = link.Record(n);
        const uint32_t englishRecord = FloorTable::Integer<kWidth>(record, recordNumAt);
        const uint32_t linkTo = FloorTable::Integer<kWidth>(record, linkToAt);
        const uint32_t block = FloorTable::Integer<BenchDatabase::kBlockWidth>(record, blockAt);
        const uint32_t flags = FloorTable::Integer<BenchDatabase::kFlagsWidth>(record, flagsAt);
        const char* text =
            english.Text(FloorTable::Integer<kWidth>(english.Record(englishRecord), englishTextAt));
        checksum += englishRecord + linkTo + block + flags + std::strlen(text);
    }
    return checksum;
}

// As many record numbers as the table has records, so that a pass touches records all over
// the table, as browsing does, and the caches hold few of them from the pass before.
std::vector<uint32_t> DrawRecordNumbers(uint32_t count) {
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<uint32_t> record(1, count);
    std::vector<uint32_t> numbers(count);
    for (uint32_t& n : numbers) {
        n = record(random);
    }
    return numbers;
}

bool HasWidths(const DisplayFields& fields) {
    return fields.recordNum->GetLength() == BenchDatabase::kIntegerWidth &&
           fields.linkTo->GetLength() == BenchDatabase::kIntegerWidth &&
           fields.block->GetLength() == BenchDatabase::kBlockWidth &&
           fields.flags->GetLength() == BenchDatabase::kFlagsWidth &&
           fields.englishText->GetLength() == BenchDatabase::kIntegerWidth;
}

}  // namespace

bool RegisterRandomRecordBenchmarks(BenchDatabase& database) {
    CDbfTable& link = database.Link();
    CDbfTable& english = database.English();
    const DisplayFields fields{link.FindField("RECORD NUM"), link.FindField("LINK TO"),
                               link.FindField("BLOCK"), link.FindField("FLAGS"),
                               english.FindField("TEXT")};
    if (!fields.recordNum || !fields.linkTo || !fields.block || !fields.flags ||
        !fields.englishText || !HasWidths(fields)) {
        return false;
    }
    const std::vector<uint32_t> numbers = DrawRecordNumbers(link.GetRecordCount());
    const FloorTable linkFloor(link);
    const FloorTable englishFloor(english);
    return RegisterEngineAndFloor(
        "random_record",
        [&link, &english, fields, numbers] {
            return ShowWithEngine(link, english, fields, numbers);
        },
        [linkFloor, englishFloor, fields, numbers] {
            return ShowFloor(linkFloor, englishFloor, fields, numbers);
        },
        static_cast<int64_t>(numbers.size()), benchmark::kMillisecond);
}
