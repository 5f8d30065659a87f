// Fuzz target: a table file with its text store (see two_file_input.h), both mapped read-only
// as the English tables and the dictionary are. Every field of every record is taken as a text
// offset and the text there read in place through the bounded accessor; so are the offsets
// around the end of the store and those whose text would start past 4 GiB.
#include <cstddef>
#include <cstdint>

#include "dbf/dbf_table.h"
#include "fuzz/engine_checks.h"
#include "fuzz/scratch_file.h"

namespace {

void ReadNamedTexts(CDbfTable& table) {
    ForEachRecord(table, [&](uint32_t, const uint8_t* record) {
        for (uint32_t i = 0; i < table.GetFieldCount(); ++i) {
            CheckedMappedText(table, table.GetField(i)->GetUInt32(record));
        }
    });
}

void ReadTextsAroundTheEnd(const CDbfTable& table) {
    const uint32_t length = table.GetTextDataLength();
    for (uint32_t back = 0; back <= 8 && back <= length; ++back) {
        CheckedMappedText(table, length - back);
    }
    for (uint32_t back = 0; back < 4; ++back) {
        CheckedMappedText(table, UINT32_MAX - back);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile tableFile("table");
    static const ScratchFile storeFile("store");
    if (!WriteTwoFileInput(data, size, tableFile, storeFile)) {
        return 0;
    }
    CDbfTable table;
    if (table.Open(tableFile.GetPath(), storeFile.GetPath(), modeMapRead, modeMapRead)) {
        ReadNamedTexts(table);
        ReadTextsAroundTheEnd(table);
    }
    return 0;
}
