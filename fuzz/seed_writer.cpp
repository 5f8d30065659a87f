// Writes the seed corpus of the fuzz targets.
//
// Usage: norvex_fuzz_seeds <folder> [table file...]
//   <folder>/table_file/       small valid tables, and each table file given, as they are
//   <folder>/table_and_store/  the same tables joined with a text store (two_file_input.h)
// The folders are emptied first. The tables cover the database's integer layouts with texts,
// every field kind, a table with no fields and one with no records.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/two_file_input.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

namespace fs = std::filesystem;

struct Seed {
    std::string name;
    std::vector<uint8_t> table;
    std::vector<uint8_t> store;
};

// Link records: texts and comments in the store, an empty text, no text, a shared block.
Seed LinkSeed() {
    DbfWriter link({BinaryField("RECORD NUM", 4), BinaryField("LINK TO", 4),
                    BinaryField("LINK CNT", 2), BinaryField("TEXT", 4), BinaryField("COMMENT", 4),
                    BinaryField("BLOCK", 2), BinaryField("FLAGS", 1), BinaryField("TIMESTAMP", 4)});
    TextStoreWriter store;
    const uint32_t translation = store.Append("translation");
    const uint32_t comment = store.Append("a comment");
    const uint32_t empty = store.Append("");
    const uint32_t texts[][2] = {{translation, comment}, {empty, 0}, {0, 0}, {comment, comment}};
    std::vector<uint8_t> record = link.NewRecord();
    for (uint32_t n = 1; n <= std::size(texts); ++n) {
        link.SetUInt(record, "RECORD NUM", n);
        link.SetUInt(record, "LINK TO", n == 4 ? 1 : n);
        link.SetUInt(record, "LINK CNT", 1);
        link.SetUInt(record, "TEXT", texts[n - 1][0]);
        link.SetUInt(record, "COMMENT", texts[n - 1][1]);
        link.SetUInt(record, "FLAGS", 0x19);
        link.SetUInt(record, "TIMESTAMP", 0x306E63C5);
        link.AddRecord(record);
    }
    link.SetCurrentRecord(2);
    return {"link", link.Bytes(), store.Bytes()};
}

Seed DictionarySeed() {
    DbfWriter dictionary({BinaryField("ENGLISH", 4), BinaryField("RUSSIAN", 4)}, 0x30);
    TextStoreWriter store;
    std::vector<uint8_t> record = dictionary.NewRecord();
    for (const char* term : {"ABSORBER", "absorption", "ACCESS", "Accumulator"}) {
        dictionary.SetUInt(record, "ENGLISH", store.Append(term));
        dictionary.SetUInt(record, "RUSSIAN", store.Append("\xCF\xE5\xF0\xE5\xE2\xEE\xE4"));
        dictionary.AddRecord(record);
    }
    return {"dictionary", dictionary.Bytes(), store.Bytes()};
}

// One field of every kind the engine decodes, and some it has no value for.
Seed EveryKindSeed() {
    DbfWriter table({{"NAME", 'C', 10},
                     BinaryField("BINARY", 4),
                     {"TEXTBIN", 'C', 6, 0, 5},
                     {"DATE", 'D', 8},
                     {"SHORTDATE", 'D', 6},
                     {"FLAG", 'L', 1},
                     {"COUNT", 'N', 5},
                     {"PRICE", 'N', 8, 2},
                     {"RAW", 'c', 4},
                     {"FLOAT", 'F', 8},
                     {"MEMO", 'M', 10}},
                    0x8B);
    TextStoreWriter store;
    store.Append("memo");
    const char* dates[] = {"20040314", "19000101", "21551231", "20230229"};
    const char* counts[] = {"   42", "  -7", "99999", "+12ab"};
    std::vector<uint8_t> record = table.NewRecord();
    for (size_t i = 0; i < std::size(dates); ++i) {
        table.SetText(record, "NAME", i % 2 == 0 ? "name  " : "ten chars!");
        table.SetUInt(record, "BINARY", 0x01020304u * (i + 1));
        table.SetText(record, "TEXTBIN", "tb");
        table.SetText(record, "DATE", dates[i]);
        table.SetText(record, "SHORTDATE", "040314");
        table.SetText(record, "FLAG", i % 2 == 0 ? "T" : "t");
        table.SetText(record, "COUNT", counts[i]);
        table.SetText(record, "PRICE", "   12.50");
        table.SetBytes(record, "RAW", "\x00\xFF\x7F\x80", 4);
        table.SetText(record, "FLOAT", "3.25");
        table.SetText(record, "MEMO", "         8");
        table.AddRecord(record);
    }
    return {"every_kind", table.Bytes(), store.Bytes()};
}

Seed NoFieldsSeed() {
    DbfWriter table({});
    const std::vector<uint8_t> record = table.NewRecord();
    table.AddRecord(record);
    table.AddRecord(record);
    return {"no_fields", table.Bytes(), TextStoreWriter().Bytes()};
}

Seed NoRecordsSeed() {
    DbfWriter table({BinaryField("TEXT", 4), BinaryField("FLAGS", 1)});
    return {"no_records", table.Bytes(), TextStoreWriter().Bytes()};
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (!WriteWholeFile(path.string(), bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteSeed(const fs::path& folder, const Seed& seed) {
    const std::vector<uint8_t> joined = JoinTwoFileInput(seed.table, seed.store);
    if (joined.empty()) {
        std::fprintf(stderr, "%s: too long to join with a store\n", seed.name.c_str());
        return false;
    }
    return WriteFile(folder / "table_file" / seed.name, seed.table) &&
           WriteFile(folder / "table_and_store" / seed.name, joined);
}

bool EmptyFolder(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    return fs::create_directories(folder, error) && !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [table file...]\n", argv[0]);
        return 2;
    }
    const fs::path folder = argv[1];
    if (!EmptyFolder(folder / "table_file") || !EmptyFolder(folder / "table_and_store")) {
        std::fprintf(stderr, "cannot prepare %s\n", folder.c_str());
        return 1;
    }
    const Seed link = LinkSeed();
    for (const Seed& seed :
         {link, DictionarySeed(), EveryKindSeed(), NoFieldsSeed(), NoRecordsSeed()}) {
        if (!WriteSeed(folder, seed)) {
            return 1;
        }
    }
    // Real tables carry the Link seed's store, so that their binary fields may name its texts.
    for (int i = 2; i < argc; ++i) {
        const fs::path path = argv[i];
        Seed seed{"real_" + path.parent_path().filename().string() + "_" + path.filename().string(),
                  {},
                  link.store};
        if (!ReadFile(path, seed.table) || !WriteSeed(folder, seed)) {
            return 1;
        }
    }
    return 0;
}
