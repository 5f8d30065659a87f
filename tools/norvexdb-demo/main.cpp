// norvexdb-demo: writes a complete demo database, FOLDER/DB/, from the machine's Russian
// message catalogs and the English-Russian dictionary, or large made-up sets for benchmarks.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "tools/norvexdb-demo/demo_database.h"

namespace {

constexpr const char* kUsage =
    "usage: norvexdb-demo [--records N] [--locale-dir DIR] [--dict-dir DIR] [FOLDER]\n"
    "Writes the demo database into FOLDER/DB (FOLDER defaults to the current folder).\n"
    "  --records N       N made-up records per table set, for benchmarks (1 to 10000000)\n"
    "  --locale-dir DIR  the Russian message catalogs (default /usr/share/locale/ru/LC_MESSAGES)\n"
    "  --dict-dir DIR    the dictd dictionary mueller7 (default /usr/share/dictd)\n"
    "Built-in texts stand in for catalogs or a dictionary that cannot be found.\n";

constexpr uint32_t kMaxRecords = 10'000'000;  // keeps the text stores well below 4 GB

struct Options {
    std::string folder = ".";
    DemoSources sources;
    bool help = false;
};

std::optional<uint32_t> ParseRecordCount(std::string_view text) {
    uint32_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value == 0 ||
        value > kMaxRecords) {
        return std::nullopt;
    }
    return value;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    bool folderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool takesValue = arg == "--records" || arg == "--locale-dir" || arg == "--dict-dir";
        if (takesValue && i + 1 == argc) {
            error = std::string(arg) + " needs a value";
            return std::nullopt;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--records") {
            const std::optional<uint32_t> records = ParseRecordCount(argv[++i]);
            if (!records) {
                error = "--records takes a number from 1 to " + std::to_string(kMaxRecords);
                return std::nullopt;
            }
            options.sources.records = *records;
        } else if (arg == "--locale-dir") {
            options.sources.localeDir = argv[++i];
        } else if (arg == "--dict-dir") {
            options.sources.dictDir = argv[++i];
        } else if (arg.starts_with("-") || folderGiven) {
            error = "unexpected argument " + std::string(arg);
            return std::nullopt;
        } else {
            options.folder = arg;
            folderGiven = true;
        }
    }
    return options;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "norvexdb-demo: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "norvexdb-demo: %s\n%s", error.c_str(), kUsage);
        return 1;
    }
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Each step's line as soon as it is written.
    const DemoReport print = [](double, const std::string& written) {
        if (!written.empty()) {
            std::printf("%s\n", written.c_str());
            std::fflush(stdout);
        }
    };
    if (!DemoDatabase(options->folder).WriteAll(options->sources, print, error)) {
        return Fail(error);
    }
    return 0;
}
