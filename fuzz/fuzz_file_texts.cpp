// Fuzz target: a table file with its text store (see two_file_input.h), opened as the Link
// table is: the table mapped read-write, the store through the file. Every field of every
// record is taken as a text offset and the text there read through the file; then a text is
// appended and its block released, as saving a translation does.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dbf/dbf_table.h"
#include "fuzz/engine_checks.h"
#include "fuzz/scratch_file.h"

namespace {

constexpr char kAppendedText[] = "appended";

void ReadNamedTexts(CDbfTable& table) {
    ForEachRecord(table, [&](uint32_t, const uint8_t* record) {
        for (uint32_t i = 0; i < table.GetFieldCount(); ++i) {
            uint32_t length = 0;
            const auto text = table.ReadText(table.GetField(i)->GetUInt32(record), length);
            Require(text == nullptr || (length < table.GetTextFileSize() && text[length] == '\0'),
                    "a text read through the file fits the store and ends with a zero");
        }
    });
}

void AppendAndRelease(CDbfTable& table) {
    const uint32_t offset = table.AppendText(kAppendedText, sizeof kAppendedText);
    if (offset == 0) {
        return;
    }
    uint32_t length = 0;
    const auto text = table.ReadText(offset, length);
    Require(text != nullptr && length == sizeof kAppendedText &&
                std::memcmp(text.get(), kAppendedText, sizeof kAppendedText) == 0,
            "an appended text reads back");
    Require(table.ReleaseText(offset), "an appended block can be released");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile tableFile("table");
    static const ScratchFile storeFile("store");
    if (!WriteTwoFileInput(data, size, tableFile, storeFile)) {
        return 0;
    }
    CDbfTable table;
    if (table.Open(tableFile.GetPath(), storeFile.GetPath(), modeMapWrite, modeFile)) {
        ReadNamedTexts(table);
        AppendAndRelease(table);
    }
    return 0;
}
