#include "tools/norvexdb-demo/message_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/tools/mo_image.h"

namespace {

using namespace std::string_literals;

const MoEntries kEntries = {
    {"", "Content-Type: text/plain; charset=UTF-8\n"},  // the header entry
    {"Open", "Открыть"},
    {"menu\x04"
     "File",
     "Файл"},                                                 // with a context
    {"%d file\0%d files"s, "%d файл\0%d файла\0%d файлов"s},  // plural forms
    {"Caf\xC3\xA9", "Кафе"},                                  // English text outside the code page
};

std::vector<MessagePair> Expected() {
    return {{"Open", "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"},
            {"File", "\xD4\xE0\xE9\xEB"},
            {"%d file", "%d \xF4\xE0\xE9\xEB"}};
}

TEST(MessageCatalog, ReadsEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        const auto messages = ParseMessageCatalog(MoImage(kEntries, bigEndian).Bytes());
        ASSERT_TRUE(messages.has_value()) << "big-endian " << bigEndian;
        EXPECT_EQ(*messages, Expected()) << "big-endian " << bigEndian;
    }
}

TEST(MessageCatalog, RefusesADamagedImage) {
    const MoImage mo(kEntries);
    const std::string good = mo.Bytes();
    const uint32_t size = static_cast<uint32_t>(good.size());
    struct Damage {
        const char* what;
        size_t pos;
        uint32_t word;
    };
    const Damage damages[] = {
        {"unknown magic word", 0, 0x12345678},
        {"unknown major revision", 4, 0x00020000},
        {"count beyond the tables", 8, 1000},
        {"originals table past the end", 12, size - 8},
        {"translations table past the end", 16, size},
        {"string offset past the end", 28 + 8 + 4, size},
        {"string length past the end", 28 + 8, 1000},
        {"offset plus length wrapping around", 28 + 8 + 4, 0xFFFFFFF0},
    };
    for (const Damage& damage : damages) {
        std::string image = good;
        mo.Patch(image, damage.pos, damage.word);
        EXPECT_EQ(ParseMessageCatalog(image), std::nullopt) << damage.what;
    }
    for (size_t cut : {0, 3, 19}) {
        EXPECT_EQ(ParseMessageCatalog(good.substr(0, cut)), std::nullopt) << "cut at " << cut;
    }
}

TEST(MessageCatalog, LoadsTheReadableCatalogsOfAFolderOnce) {
    TempDir dir;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir.File(name), std::ios::binary) << bytes;
    };
    write("beta.mo", MoImage(kEntries).Bytes());
    write("alpha.mo", MoImage(MoEntries{{"Close", "Закрыть"}}).Bytes());
    write("damaged.mo", MoImage(kEntries).Bytes().substr(0, 40));
    write("header-only.mo", MoImage(MoEntries{{"", "Project-Id-Version: x\n"}}).Bytes());
    write("notes.txt", MoImage(kEntries).Bytes());
    std::filesystem::create_symlink("beta.mo", dir.File("gamma.mo"));

    const std::vector<MessageCatalog> catalogs = LoadMessageCatalogs(dir.Path().string());
    ASSERT_EQ(catalogs.size(), 2u);
    EXPECT_EQ(catalogs[0].name, "alpha");
    EXPECT_EQ(catalogs[1].name, "beta");
    EXPECT_EQ(catalogs[1].messages, Expected());
    EXPECT_TRUE(LoadMessageCatalogs(dir.File("missing")).empty());
}

}  // namespace
