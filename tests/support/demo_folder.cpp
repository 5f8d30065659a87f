#include "tests/support/demo_folder.h"

#include <zlib.h>

#include <stdexcept>

#include "dbf/dbf_table.h"
#include "layout/change.h"
#include "layout/db_layout.h"
#include "layout/link_writes.h"
#include "tools/dbfwrite/dbf_writer.h"
#include "tools/norvexdb-demo/builtin_texts.h"
#include "tools/norvexdb-demo/demo_database.h"
#include "tools/norvexdb-demo/synthetic_text_set.h"

namespace {

void Require(bool done, const std::string& what) {
    if (!done) {
        throw std::runtime_error(what);
    }
}

// Opens a table of the folder in the modes the editor gives it (a read-write table file read
// only when readOnly).
void Open(CDbfTable& table, const std::string& root, const layout::TableSpec& spec,
          bool readOnly = false) {
    const std::string dbf = layout::ResolvePath((root + "/" + spec.dbf).c_str());
    const std::string dbv =
        *spec.dbv != '\0' ? layout::ResolvePath((root + "/" + spec.dbv).c_str()) : std::string();
    const int mode = readOnly ? modeMapRead : spec.mode;
    Require(table.Open(dbf.c_str(), dbv.empty() ? nullptr : dbv.c_str(), mode, spec.textMode),
            "cannot open " + dbf);
}

}  // namespace

DemoFolder::DemoFolder(uint32_t records) {
    const DemoDatabase database(Root());
    std::string error;
    Require(database.CreateFolder(error) && database.WriteDictionary(BuiltInDictionary(), error),
            error);
    const std::array<TextSet, kSetCount> builtIn = ComposeTextSets(BuiltInCatalogs());
    for (int set = 0; set < kSetCount; ++set) {
        uint32_t twinGroups = 0;
        Require(database.WriteTableSet(set,
                                       records == 0 ? builtIn[set] : SyntheticTextSet(set, records),
                                       twinGroups, error),
                error);
    }
}

void DemoFolder::EditTexts(int set, uint32_t step, int rounds, uint32_t first) const {
    CDbfTable link;
    Open(link, Root(), layout::kTableSets[set].link);
    for (int round = 1; round <= rounds; ++round) {
        layout::Change change;
        for (uint32_t n = first, i = 0; n <= link.GetRecordCount(); n += step, ++i) {
            const std::string text = "Правка " + std::to_string(round) + "." + std::to_string(n);
            const char* field = i % 2 == 0 ? layout::kLinkText : layout::kLinkComment;
            Require(layout::PlanStoreText(change, link, n, field, text.c_str(),
                                          layout::StoredLength(text), 0x306E63C5),
                    "cannot plan a text for record " + std::to_string(n));
        }
        const layout::WriteError error = change.Commit();
        Require(!error, "cannot store the texts: " + error.Describe());
    }
    layout::RemoveIdleJournal(layout::FolderOf(link.GetPath()));
}

void DemoFolder::LeaveInterruptedChange() const {
    // The journal's layout (docs/journal.md): its magic, version 1, its length (24 bytes), no
    // file, then the CRC-32 of the bytes before it.
    std::vector<uint8_t> journal = {'N', 'X', 'J', 'O', 'U', 'R', 'N', 'L', 1, 0,
                                    0,   0,   24,  0,   0,   0,   0,   0,   0, 0};
    const uint32_t crc = static_cast<uint32_t>(::crc32(0L, journal.data(), journal.size()));
    for (int i = 0; i < 4; ++i) {
        journal.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    }
    Require(WriteWholeFile(layout::JournalPath(Path(layout::kDbFolder)), journal),
            "cannot write the journal");
}

std::vector<layout::LinkRecordView> DemoFolder::ShownRecords(int set) const {
    CDbfTable english;
    CDbfTable link;
    Open(english, Root(), layout::kTableSets[set].english);
    Open(link, Root(), layout::kTableSets[set].link, true);
    std::vector<layout::LinkRecordView> views(link.GetRecordCount());
    for (uint32_t n = 1; n <= link.GetRecordCount(); ++n) {
        Require(layout::ReadLinkRecord(&english, &link, n, views[n - 1]),
                "cannot read Link record " + std::to_string(n));
    }
    return views;
}
