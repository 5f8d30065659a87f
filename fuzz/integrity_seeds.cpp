// Writes the seed corpus of the integrity fuzz target: for each table it can replace, the sound
// table (and its text store) of the demo database with the selector of that table.
//
// Usage: norvex_integrity_seeds <folder>   (the folder is emptied first)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/integrity_database.h"
#include "fuzz/two_file_input.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path root = folder / "database";
    std::error_code error;
    fs::remove_all(folder, error);
    if (!fs::create_directories(folder, error) || !WriteSoundDatabase(root.string())) {
        std::fprintf(stderr, "cannot write the database in %s\n", folder.c_str());
        return 1;
    }
    const std::vector<layout::TableSpec>& tables = ReplaceableTables();
    for (size_t i = 0; i < tables.size(); ++i) {
        const std::vector<uint8_t> store =
            *tables[i].dbv != '\0' ? Contents(root / tables[i].dbv) : std::vector<uint8_t>();
        std::vector<uint8_t> seed = JoinTwoFileInput(Contents(root / tables[i].dbf), store);
        seed.insert(seed.begin(), static_cast<uint8_t>(i));
        if (seed.size() == 1 || !WriteWholeFile((folder / tables[i].name).string(), seed)) {
            std::fprintf(stderr, "cannot write the seed of %s\n", tables[i].name);
            return 1;
        }
    }
    fs::remove_all(root, error);
    return 0;
}
