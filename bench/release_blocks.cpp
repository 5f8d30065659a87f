// norvex_release_blocks ROOT STEP: gives every STEP-th Link record of each table set of ROOT/DB a
// new translation, as the editor saves one (layout/link_writes.h), in one change per set, so that
// each replaced translation leaves a released block for compact to free. For the command-line
// benchmarks (cli_ratios.sh).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dbf/dbf_table.h"
#include "layout/change.h"
#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "layout/link_writes.h"

int main(int argc, char** argv) {
    const long step = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (step < 1) {
        std::fprintf(stderr, "usage: norvex_release_blocks ROOT STEP\n");
        return 2;
    }
    const std::string root = argv[1];
    for (int set = 0; set < layout::kTableSetCount; ++set) {
        const layout::TableFiles files = layout::SetFilesOf(root, set).link;
        CDbfTable link;
        if (!link.Open(files.dbf.c_str(), files.dbv.c_str(), modeMapWrite, modeFile)) {
            std::fprintf(stderr, "cannot open %s\n", files.dbf.c_str());
            return 1;
        }
        layout::Change change;
        const uint32_t stamp = layout::MakeTimestamp(1136073600);  // 2006-01-01
        for (uint32_t n = 1; n <= link.GetRecordCount(); n += static_cast<uint32_t>(step)) {
            const std::string text = "Edited translation of record " + std::to_string(n);
            layout::PlanStoreText(change, link, n, layout::kLinkText, text.c_str(),
                                  layout::StoredLength(text), stamp);
        }
        if (const layout::WriteError error = change.Commit()) {
            std::fprintf(stderr, "%s\n", error.Describe().c_str());
            return 1;
        }
    }
    return 0;
}
