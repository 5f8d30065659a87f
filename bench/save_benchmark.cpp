// The cost of one save of a translation, as wall time (a save waits for the disk):
//   unprotected  the engine's append, release and record write in a row, made durable by
//                nothing: how a save was made before changes went through the journal;
//   journaled    layout::StoreText: the same writes inside a journaled, durable change.
// The database is a synthetic set M of --records records (default 10,000) written to a new
// folder under the system's temporary folder (TMPDIR), so the figures are those of that disk.
//
// Usage: norvex_bench_save [--records=N] [benchmark library flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "dbf/dbf_catalog.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "layout/link_writes.h"
#include "tools/norvexdb-demo/demo_database.h"
#include "tools/norvexdb-demo/synthetic_text_set.h"

namespace {

uint32_t g_records = 10'000;
CDbfTable* g_link = nullptr;

std::string NextText(int64_t i) {
    return "Translation number " + std::to_string(i) + " of the save benchmark";
}

uint32_t RecordOf(int64_t i) {
    return static_cast<uint32_t>(i % g_records) + 1;
}

void Unprotected(benchmark::State& state) {
    CDbfTable& link = *g_link;
    CDbfField* text = link.FindField(layout::kLinkText);
    int64_t i = 0;
    for (auto _ : state) {
        const uint32_t n = RecordOf(++i);
        const std::string translation = NextText(i);
        const uint8_t* record = link.GetRecord(n);
        const uint32_t old = text->GetUInt32(record);
        std::vector<uint8_t> image(record, record + link.GetRecordLength());
        const uint32_t added =
            link.AppendText(translation.c_str(), layout::StoredLength(translation));
        if (old != 0) {
            link.ReleaseText(old);
        }
        text->SetUInt32(image.data(), added);
        link.WriteRecord(n, image.data());
    }
}

void Journaled(benchmark::State& state) {
    int64_t i = 0;
    for (auto _ : state) {
        const std::string translation = NextText(++i);
        if (layout::StoreText(*g_link, RecordOf(i), layout::kLinkText, translation.c_str(),
                              layout::StoredLength(translation),
                              layout::MakeTimestamp(std::time(nullptr)))) {
            state.SkipWithError("the save failed");
            return;
        }
    }
}

BENCHMARK(Unprotected)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Journaled)->UseRealTime()->Unit(benchmark::kMillisecond);

bool TakeRecordsFlag(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--records=", 10) == 0) {
            g_records = static_cast<uint32_t>(std::strtoul(argv[i] + 10, nullptr, 10));
            if (g_records == 0) {
                return false;
            }
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!TakeRecordsFlag(argc, argv)) {
        std::fprintf(stderr, "--records: expected a positive number\n");
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("norvex-save-" + std::to_string(::getpid()));
    const DemoDatabase database(folder.string());
    uint32_t twinGroups = 0;
    std::string error;
    if (!database.CreateFolder(error) ||
        !database.WriteTableSet(0, SyntheticTextSet(0, g_records), twinGroups, error)) {
        std::fprintf(stderr, "cannot write the database: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        CDbfCatalog catalog;
        const layout::TableSpec& spec = layout::kTableSets[0].link;
        g_link = catalog.OpenTable(spec.name, spec.dbf, spec.dbv, spec.mode, spec.textMode);
        if (g_link == nullptr) {
            std::fprintf(stderr, "cannot open the Link table\n");
            return 1;
        }
        benchmark::RunSpecifiedBenchmarks();
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    benchmark::Shutdown();
    return 0;
}
