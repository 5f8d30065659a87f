// norvexdb-demo: writes a complete demo database, FOLDER/DB/, from the machine's Russian
// message catalogs and the English-Russian dictionary, or large made-up sets for benchmarks.
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "layout/db_layout.h"
#include "tools/norvexdb-demo/builtin_texts.h"
#include "tools/norvexdb-demo/demo_database.h"
#include "tools/norvexdb-demo/dictd_dictionary.h"
#include "tools/norvexdb-demo/message_catalog.h"
#include "tools/norvexdb-demo/synthetic_text_set.h"
#include "tools/norvexdb-demo/text_set.h"

namespace {

constexpr const char* kUsage =
    "usage: norvexdb-demo [--records N] [--locale-dir DIR] [--dict-dir DIR] [FOLDER]\n"
    "Writes the demo database into FOLDER/DB (FOLDER defaults to the current folder).\n"
    "  --records N       N made-up records per table set, for benchmarks (1 to 10000000)\n"
    "  --locale-dir DIR  the Russian message catalogs (default /usr/share/locale/ru/LC_MESSAGES)\n"
    "  --dict-dir DIR    the dictd dictionary mueller7 (default /usr/share/dictd)\n"
    "Built-in texts stand in for catalogs or a dictionary that cannot be found.\n";

constexpr const char* kDictionaryName = "mueller7";
constexpr uint32_t kMaxRecords = 10'000'000;  // keeps the text stores well below 4 GB
constexpr size_t kBlocksNamed = 3;

struct Options {
    std::string folder = ".";
    std::string localeDir = "/usr/share/locale/ru/LC_MESSAGES";
    std::string dictDir = "/usr/share/dictd";
    uint32_t records = 0;  // 0: texts from the catalogs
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
            options.records = *records;
        } else if (arg == "--locale-dir") {
            options.localeDir = argv[++i];
        } else if (arg == "--dict-dir") {
            options.dictDir = argv[++i];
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

std::string BlockSummary(const TextSet& texts) {
    std::string summary;
    for (size_t b = 0; b < texts.blocks.size() && b < kBlocksNamed; ++b) {
        summary += (b == 0 ? "" : ", ") + texts.blocks[b];
    }
    if (texts.blocks.size() > kBlocksNamed) {
        summary += " and " + std::to_string(texts.blocks.size() - kBlocksNamed) + " more";
    }
    return summary;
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
    const DemoDatabase database(options->folder);
    if (!database.CreateFolder(error)) {
        return Fail(error);
    }

    std::optional<std::vector<DictionaryEntry>> dictionary =
        LoadDictdDictionary(options->dictDir, kDictionaryName);
    const bool builtInDictionary = !dictionary || dictionary->empty();
    if (builtInDictionary) {
        dictionary = BuiltInDictionary();
    }
    if (!database.WriteDictionary(*dictionary, error)) {
        return Fail(error);
    }
    std::printf("%s: %zu terms from %s\n", layout::kDictionary.dbf, dictionary->size(),
                builtInDictionary ? "the built-in list" : kDictionaryName);

    std::array<TextSet, kSetCount> composed;
    if (options->records == 0) {
        std::vector<MessageCatalog> catalogs = LoadMessageCatalogs(options->localeDir);
        if (catalogs.empty()) {
            catalogs = BuiltInCatalogs();
        }
        composed = ComposeTextSets(catalogs);
    }
    for (int set = 0; set < kSetCount; ++set) {
        const TextSet texts = options->records != 0 ? SyntheticTextSet(set, options->records)
                                                    : std::move(composed[set]);
        uint32_t twinGroups = 0;
        if (!database.WriteTableSet(set, texts, twinGroups, error)) {
            return Fail(error);
        }
        std::printf("set %s: %zu records, %u twin groups; blocks: %s\n",
                    layout::kTableSets[set].comboItem, texts.texts.size(), twinGroups,
                    BlockSummary(texts).c_str());
    }
    return 0;
}
