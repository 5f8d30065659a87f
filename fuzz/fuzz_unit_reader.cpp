// Fuzz target: a file of another translation tool, read unit by unit by the import reader of
// one format (NORVEX_FUZZ_FORMAT, a member of interchange::Format). Every unit a reader hands
// out goes through the checks the import makes of its texts; a reader that failed stays so.
#include <cstddef>
#include <cstdint>

#include "fuzz/engine_checks.h"
#include "fuzz/scratch_file.h"
#include "interchange/text_checks.h"
#include "interchange/unit_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile file("units");
    if (!file.Write(data, size)) {
        return 0;
    }
    const std::unique_ptr<interchange::UnitReader> reader =
        interchange::OpenUnitReader(interchange::Format::NORVEX_FUZZ_FORMAT, file.GetPath());
    interchange::Unit unit;
    uint64_t position = 0;
    while (reader->Next(unit)) {
        Require(reader->Position() >= position, "a reader's position never moves back");
        position = reader->Position();
        interchange::WhyNotCodePage1251(unit.source);
        interchange::WhyNotCodePage1251(unit.target);
        interchange::RecordNumberOf(unit.id);
    }
    Require(!reader->Next(unit), "a reader at its end or failed stays so");
    return 0;
}
