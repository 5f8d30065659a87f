#include <cstring>

#include "bench/benchmark_pair.h"
#include "bench/engine_benchmarks.h"
#include "bench/floor_table.h"
#include "layout/db_layout.h"
#include "layout/set_reader.h"

namespace {

// What norvexdb's check, stats and find read of every Link record: its flags, its English
// text through "RECORD NUM", its translation and comment through "LINK TO".
uint64_t WalkWithReader(const CDbfTable& english, const CDbfTable& link) {
    const layout::SetReader reader(&english, link);
    const layout::IntegerField& flags = reader.Fields().flags;
    uint64_t checksum = 0;
    const uint32_t count = reader.RecordCount();
    for (uint32_t n = 1; n <= count; ++n) {
        checksum += flags.Read(reader.LinkRecord(n)) + reader.English(n).size() +
                    reader.Translation(n).size() + reader.Comment(n).size();
    }
    return checksum;
}

struct WalkOffsets {
    uint32_t recordNum;
    uint32_t linkTo;
    uint32_t text;
    uint32_t comment;
    uint32_t flags;
    uint32_t englishText;
};

// A Link store text: the block's bytes up to the first zero; offset 0 is no text.
size_t BlockTextLength(const FloorTable& link, uint32_t offset) {
    return offset != 0 ? ::strnlen(link.Text(offset), link.BlockLength(offset)) : 0;
}

uint64_t WalkFloor(const FloorTable& english, const FloorTable& link, uint32_t count,
                   const WalkOffsets& at) {
    constexpr size_t kWidth = BenchDatabase::kIntegerWidth;
    uint64_t checksum = 0;
    for (uint32_t n = 1; n <= count; ++n) {
        const uint8_t* record = link.Record(n);
        const uint8_t* source = english.Record(FloorTable::Integer<kWidth>(record, at.recordNum));
        const uint8_t* target = link.Record(FloorTable::Integer<kWidth>(record, at.linkTo));
        checksum += FloorTable::Integer<BenchDatabase::kFlagsWidth>(record, at.flags) +
                    std::strlen(english.Text(FloorTable::Integer<kWidth>(source, at.englishText))) +
                    BlockTextLength(link, FloorTable::Integer<kWidth>(target, at.text)) +
                    BlockTextLength(link, FloorTable::Integer<kWidth>(target, at.comment));
    }
    return checksum;
}

}  // namespace

bool RegisterSetWalkBenchmarks(BenchDatabase& database) {
    CDbfTable& english = database.English();
    CDbfTable& link = database.Link();
    const layout::LinkFields fields(link);
    const layout::IntegerField englishText(english, layout::kEnglishText);
    for (const layout::IntegerField* field :
         {&fields.recordNum, &fields.linkTo, &fields.text, &fields.comment, &englishText}) {
        if (!*field || field->Field()->GetLength() != BenchDatabase::kIntegerWidth) {
            return false;
        }
    }
    if (!fields.flags || fields.flags.Field()->GetLength() != BenchDatabase::kFlagsWidth) {
        return false;
    }
    const WalkOffsets at{fields.recordNum.Field()->GetOffset(), fields.linkTo.Field()->GetOffset(),
                         fields.text.Field()->GetOffset(),      fields.comment.Field()->GetOffset(),
                         fields.flags.Field()->GetOffset(),     englishText.Field()->GetOffset()};
    const FloorTable englishFloor(english);
    const FloorTable linkFloor(link);
    const uint32_t count = link.GetRecordCount();
    return RegisterEngineAndFloor(
        "walk_set", [&english, &link] { return WalkWithReader(english, link); },
        [englishFloor, linkFloor, count, at] {
            return WalkFloor(englishFloor, linkFloor, count, at);
        },
        count, benchmark::kMillisecond);
}
