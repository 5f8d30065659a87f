// Benchmarks of the table engine beside plain reads of the same bytes.
//
// Usage: norvex_bench_engine [--records=N] [--terms=N] [benchmark library flags]
//   --records  Link, English and Items records (default 1,000,000)
//   --terms    dictionary terms (default 46,000)
// The data is written to a temporary folder at start-up and removed at the end. The report
// ends with each engine figure as a multiple of its floor.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/bench_database.h"
#include "bench/engine_benchmarks.h"
#include "bench/ratio_reporter.h"

namespace {

struct DataSize {
    uint32_t records = 1'000'000;
    uint32_t terms = 46'000;
};

// Reads "--<name>=<positive number>" into value; false when argument is not that flag.
bool ReadSizeFlag(const char* argument, const char* name, uint32_t& value, bool& valid) {
    const std::string prefix = std::string("--") + name + "=";
    if (std::strncmp(argument, prefix.c_str(), prefix.size()) != 0) {
        return false;
    }
    const char* digits = argument + prefix.size();
    char* end = nullptr;
    const unsigned long number = std::strtoul(digits, &end, 10);
    valid = *digits >= '0' && *digits <= '9' && *end == '\0' && number > 0 && number <= UINT32_MAX;
    value = static_cast<uint32_t>(number);
    return true;
}

// Takes the size flags out of argv, leaving the rest for the benchmark library. False when a
// size flag holds something other than a positive number.
bool TakeSizeFlags(int& argc, char** argv, DataSize& size) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        bool valid = true;
        if (ReadSizeFlag(argv[i], "records", size.records, valid) ||
            ReadSizeFlag(argv[i], "terms", size.terms, valid)) {
            if (!valid) {
                std::fprintf(stderr, "%s: expected a positive number\n", argv[i]);
                return false;
            }
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    DataSize size;
    if (!TakeSizeFlags(argc, argv, size)) {
        return EXIT_FAILURE;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return EXIT_FAILURE;
    }
    BenchDatabase database;
    if (!database.Create(size.records, size.terms)) {
        std::fprintf(stderr, "cannot write or open the benchmark tables\n");
        return EXIT_FAILURE;
    }
    if (!RegisterScanBenchmarks(database) || !RegisterFieldNameBenchmarks(database) ||
        !RegisterRandomRecordBenchmarks(database) || !RegisterDictionaryBenchmarks(database) ||
        !RegisterSetWalkBenchmarks(database)) {
        std::fprintf(stderr, "a table lacks a field, or an engine pass and its floor differ\n");
        return EXIT_FAILURE;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
