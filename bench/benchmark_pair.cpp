#include "bench/benchmark_pair.h"

#include <cinttypes>
#include <cstdio>

namespace {

void RegisterPass(const std::string& name, const MeasuredPass& pass, int64_t itemsPerPass,
                  benchmark::TimeUnit unit) {
    benchmark::RegisterBenchmark(name.c_str(), [pass, itemsPerPass](benchmark::State& state) {
        for (auto _ : state) {
            benchmark::DoNotOptimize(pass());
        }
        state.SetItemsProcessed(state.iterations() * itemsPerPass);
    })->Unit(unit);
}

}  // namespace

bool RegisterEngineAndFloor(const std::string& name, const MeasuredPass& engine,
                            const MeasuredPass& floor, int64_t itemsPerPass,
                            benchmark::TimeUnit unit) {
    const uint64_t engineChecksum = engine();
    const uint64_t floorChecksum = floor();
    if (engineChecksum != floorChecksum) {
        std::fprintf(stderr, "%s: the engine read %" PRIu64 ", the floor %" PRIu64 "\n",
                     name.c_str(), engineChecksum, floorChecksum);
        return false;
    }
    RegisterPass(name + "/engine", engine, itemsPerPass, unit);
    RegisterPass(name + "/floor", floor, itemsPerPass, unit);
    return true;
}
