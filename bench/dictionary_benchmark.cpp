#include <string>

#include "bench/benchmark_pair.h"
#include "bench/engine_benchmarks.h"
#include "bench/floor_table.h"
#include "dbf/bytes.h"
#include "layout/dictionary_search.h"

namespace {

// A prefix that no term begins with: no syllable of the synthetic words starts with 'q'.
constexpr const char* kAbsentPrefix = "QU";

// Whether term begins with prefix, comparing term's letters a-z as upper case; prefix is
// upper case already. A term shorter than prefix ends in a mismatch at its terminating zero.
bool BeginsWith(const char* term, const std::string& prefix) {
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiUpper(term[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The window's search: the number of the first record whose "ENGLISH" term begins with the
// longest beginning of prefix that some term has; for these prefixes, that some term begins
// with the whole of or none of, the first record whose term begins with prefix, or 0.
uint32_t SearchWithEngine(const CDbfTable& dictionary, const std::string& prefix) {
    return layout::FindLongestBeginning(dictionary, prefix).record;
}

uint32_t SearchFloor(const FloorTable& dictionary, uint32_t count, uint32_t englishAt,
                     const std::string& prefix) {
    for (uint32_t r = 1; r <= count; ++r) {
        const char* term = dictionary.Text(
            FloorTable::Integer<BenchDatabase::kIntegerWidth>(dictionary.Record(r), englishAt));
        if (BeginsWith(term, prefix)) {
            return r;
        }
    }
    return 0;
}

std::string UpperCase(std::string text) {
    for (char& c : text) {
        c = AsciiUpper(c);
    }
    return text;
}

// Registers the search for prefix once it is known to stop at record expected (0: none).
bool RegisterSearch(const std::string& name, CDbfTable& dictionary, CDbfField* english,
                    const std::string& prefix, uint32_t expected) {
    const FloorTable floor(dictionary);
    const uint32_t count = dictionary.GetRecordCount();
    const uint32_t englishAt = english->GetOffset();
    if (SearchFloor(floor, count, englishAt, prefix) != expected) {
        return false;
    }
    return RegisterEngineAndFloor(
        name, [&dictionary, prefix] { return SearchWithEngine(dictionary, prefix); },
        [floor, count, englishAt, prefix] { return SearchFloor(floor, count, englishAt, prefix); },
        count, benchmark::kMicrosecond);
}

}  // namespace

bool RegisterDictionaryBenchmarks(BenchDatabase& database) {
    CDbfTable& dictionary = database.Dictionary();
    CDbfField* english = dictionary.FindField("ENGLISH");
    if (english == nullptr || english->GetLength() != BenchDatabase::kIntegerWidth) {
        return false;
    }
    // The terms are sorted, so only the last one begins with the whole of itself.
    const uint32_t last = dictionary.GetRecordCount();
    const char* lastTerm = dictionary.GetMappedText(english->GetUInt32(dictionary.GetRecord(last)));
    if (lastTerm == nullptr) {
        return false;
    }
    return RegisterSearch("dictionary_match_at_end", dictionary, english, UpperCase(lastTerm),
                          last) &&
           RegisterSearch("dictionary_no_match", dictionary, english, kAbsentPrefix, 0);
}
