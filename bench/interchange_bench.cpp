// One timed step of an exchange, for bench/interchange.sh: the step's wall time, the
// processor time it took (the steadier measure on a busy machine) and the process's peak
// resident memory, on the database in the current folder (DB/).
//
//   norvex_bench_interchange walk                  every Link record of set M read as
//                                                  the window shows it, the floor an export and
//                                                  an import stand on
//   norvex_bench_interchange cat FILE              the file's bytes read, the floor of its write
//                                                  or read
//   norvex_bench_interchange export FORMAT FILE    set M exported
//   norvex_bench_interchange edited FORMAT FILE    set M exported with every translation
//                                                  changed, for an import that writes
//   norvex_bench_interchange import FORMAT FILE [--overwrite]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/open_database.h"
#include "interchange/exchange.h"
#include "layout/set_reader.h"

namespace {

using namespace interchange;

uint64_t Walk() {
    const std::unique_ptr<layout::Database> database = OpenOrExit(".");
    const std::unique_ptr<layout::SetTables> tables = database->OpenSet(0);
    if (!tables->IsReadable()) {
        const std::string error = tables->Failure().Describe();
        std::fprintf(stderr, "%s\n", error.c_str());
        return 0;
    }
    const layout::SetReader set(&tables->english.table, tables->link.table, &database->Lock());
    layout::RecordCopy copy;
    uint64_t bytes = 0;
    for (uint32_t n = 1; n <= set.RecordCount(); ++n) {
        if (set.Read(n, copy)) {
            bytes += copy.english.size() + copy.translation.size() + copy.comment.size();
        }
    }
    return bytes;
}

uint64_t Cat(const char* path) {
    std::ifstream in(path, std::ios::binary);
    static char buffer[1 << 17];
    uint64_t bytes = 0;
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes += static_cast<uint64_t>(in.gcount());
    }
    return bytes;
}

// Set M's units with every translation changed, written as format.
uint64_t ExportEdited(Format format, const char* path) {
    ExportOptions options;
    options.format = Format::Csv;
    const std::string csv = std::string(path) + ".csv";
    {
        std::ofstream out(csv, std::ios::binary);
        RunExport(*OpenOrExit("."), options, out);
    }
    std::ofstream out(path, std::ios::binary);
    const std::unique_ptr<UnitWriter> writer = MakeUnitWriter(format, out, {});
    const std::unique_ptr<UnitReader> reader = OpenUnitReader(Format::Csv, csv);
    Unit unit;
    uint64_t units = 0;
    while (reader->Next(unit)) {
        unit.target = unit.target.empty() ? "Новый перевод" : unit.target + " (правка)";
        writer->Write(unit);
        ++units;
    }
    writer->Finish();
    std::remove(csv.c_str());
    return units;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s walk | cat FILE | export|edited|import FORMAT FILE\n",
                     argv[0]);
        return 2;
    }
    const std::string step = argv[1];
    const auto start = std::chrono::steady_clock::now();
    uint64_t amount = 0;
    std::string error;
    if (step == "walk") {
        amount = Walk();
    } else if (step == "cat" && argc >= 3) {
        amount = Cat(argv[2]);
    } else if (argc >= 4 && FormatByName(argv[2])) {
        const Format format = *FormatByName(argv[2]);
        if (step == "export") {
            std::ofstream out(argv[3], std::ios::binary);
            ExportOptions options;
            options.format = format;
            const ExportResult result = RunExport(*OpenOrExit("."), options, out);
            amount = result.units;
            error = result.error;
        } else if (step == "edited") {
            amount = ExportEdited(format, argv[3]);
        } else if (step == "import") {
            ImportOptions options;
            options.path = argv[3];
            options.format = format;
            options.overwrite = argc >= 5 && std::strcmp(argv[4], "--overwrite") == 0;
            const ImportResult result = RunImport(*OpenOrExit(".", layout::Access::write), options);
            amount = result.counts.filled + result.counts.replaced;
            error = result.error;
        }
    } else {
        std::fprintf(stderr, "unknown step %s\n", step.c_str());
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto cpu = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    std::printf("%-8s %-7s %8.2f s  cpu %8.2f s  peak RSS %7.1f MiB  (%llu)%s%s\n", step.c_str(),
                argc >= 3 ? argv[2] : "-", seconds, cpu(usage.ru_utime) + cpu(usage.ru_stime),
                usage.ru_maxrss / 1024.0, static_cast<unsigned long long>(amount),
                error.empty() ? "" : "  error: ", error.c_str());
    return error.empty() ? 0 : 1;
}
