// Fuzz target: one table file. It is opened mapped read-write, every field of every record is
// decoded, encoded again into a copy of the record and the copy written back, as the editor
// saves a record; then the file is opened in file mode and every field looked up by name.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dbf/bytes.h"
#include "dbf/dbf_table.h"
#include "fuzz/engine_checks.h"
#include "fuzz/scratch_file.h"

namespace {

// The size of a field's value buffer (CDbfField): the most GetValue hands out.
constexpr size_t kValueBufferSize = 261;

void ReencodeRecord(CDbfTable& table, const uint8_t* record, std::vector<uint8_t>& image) {
    std::memcpy(image.data(), record, image.size());
    for (uint32_t i = 0; i < table.GetFieldCount(); ++i) {
        CDbfField& field = *table.GetField(i);
        const uint8_t* value = CheckedValue(table, field, record);
        if (value != nullptr) {
            uint8_t copy[kValueBufferSize];
            std::memcpy(copy, value, sizeof copy);
            field.SetValue(image.data(), copy);
        }
    }
}

void DecodeAndRewrite(const char* path) {
    CDbfTable table;
    if (!table.Open(path, nullptr, modeMapWrite, modeNone)) {
        return;
    }
    std::vector<uint8_t> image(table.GetRecordLength());
    ForEachRecord(table, [&](uint32_t n, const uint8_t* record) {
        ReencodeRecord(table, record, image);
        Require(table.WriteRecord(n, image.data()), "a record handed out can be written back");
    });
}

// The first field whose name equals name ignoring the case of a-z, found by a scan in field
// order: what FindField's index must answer.
const CDbfField* ScanForField(const CDbfTable& table, const char* name) {
    for (uint32_t i = 0; i < table.GetFieldCount(); ++i) {
        if (CompareNoCase(table.GetField(i)->GetName(), name) == 0) {
            return table.GetField(i);
        }
    }
    return nullptr;
}

void LookUpFieldsInFileMode(const char* path) {
    CDbfTable table;
    if (!table.Open(path, nullptr, modeFile, modeNone)) {
        return;
    }
    for (uint32_t i = 0; i < table.GetFieldCount(); ++i) {
        const CDbfField* field = table.GetField(i);
        const CDbfField* found = table.FindField(field->GetName());
        Require(found != nullptr && found == ScanForField(table, field->GetName()),
                "FindField finds the first field of a name");
        // The name in the other case, and with one character more, which no field can have.
        std::string other = field->GetName();
        for (char& c : other) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                c = static_cast<char>(c ^ 0x20);
            }
        }
        Require(table.FindField(other.c_str()) == ScanForField(table, other.c_str()),
                "FindField ignores the case of a-z only");
        other += 'X';
        Require(table.FindField(other.c_str()) == ScanForField(table, other.c_str()),
                "FindField finds no name longer than a field's");
    }
    Require(table.GetRecord(1) == nullptr, "a table in file mode hands out no record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile file("table");
    if (file.Write(data, size)) {
        DecodeAndRewrite(file.GetPath());
    }
    // The first open wrote the header back; file mode reads the input as it came.
    if (file.Write(data, size)) {
        LookUpFieldsInFileMode(file.GetPath());
    }
    return 0;
}
