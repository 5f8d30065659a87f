#include <cstring>

#include "bench/benchmark_pair.h"
#include "bench/engine_benchmarks.h"
#include "bench/floor_table.h"

namespace {

struct ScanFields {
    CDbfField* recordNum;
    CDbfField* linkTo;
    CDbfField* text;
};

uint64_t ScanWithEngine(CDbfTable& link, const ScanFields& fields) {
    uint64_t checksum = 0;
    const uint32_t count = link.GetRecordCount();
    for (uint32_t n = 1; n <= count; ++n) {
        const uint8_t* record = link.GetRecord(n);
        const char* text = link.GetMappedText(fields.text->GetUInt32(record));
        checksum += fields.recordNum->GetUInt32(record) + fields.linkTo->GetUInt32(record) +
                    (text != nullptr ? std::strlen(text) : 0);
    }
    return checksum;
}

uint64_t ScanFloor(const FloorTable& link, uint32_t count, const ScanFields& fields) {
    constexpr size_t kWidth = BenchDatabase::kIntegerWidth;
    const uint32_t recordNumAt = fields.recordNum->GetOffset();
    const uint32_t linkToAt = fields.linkTo->GetOffset();
    const uint32_t textAt = fields.text->GetOffset();
    uint64_t checksum = 0;
    for (uint32_t n = 1; n <= count; ++n) {
        const uint8_t* record = link.Record(n);
        const char* text = link.Text(FloorTable::Integer<kWidth>(record, textAt));
        checksum += FloorTable::Integer<kWidth>(record, recordNumAt) +
                    FloorTable::Integer<kWidth>(record, linkToAt) + std::strlen(text);
    }
    return checksum;
}

}  // namespace

bool RegisterScanBenchmarks(BenchDatabase& database) {
    CDbfTable& link = database.Link();
    const ScanFields fields{link.FindField("RECORD NUM"), link.FindField("LINK TO"),
                            link.FindField("TEXT")};
    for (const CDbfField* field : {fields.recordNum, fields.linkTo, fields.text}) {
        if (field == nullptr || field->GetLength() != BenchDatabase::kIntegerWidth) {
            return false;
        }
    }
    const FloorTable floor(link);
    const uint32_t count = link.GetRecordCount();
    return RegisterEngineAndFloor(
        "scan_all_records", [&link, fields] { return ScanWithEngine(link, fields); },
        [floor, count, fields] { return ScanFloor(floor, count, fields); }, count,
        benchmark::kMillisecond);
}
