// DemoFolder: a sound database in a temporary folder, written by the demo database's own code:
// the built-in dictionary and built-in texts (Cyrillic, twins, comments, empty translations), or
// made-up sets of a chosen size. The folder and everything in it go with the object.
//
// EditTexts saves new texts through the layout library as the editor saves them, so that the
// Link store fills with released blocks; ShownRecords reads every Link record as the main window
// shows it, through the editor's own opening modes and reading code.
//
// A failure to write or read throws std::runtime_error: the tests cannot go on without their data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout/link_record.h"
#include "tests/support/temp_dir.h"

class DemoFolder {
public:
    // records 0: the built-in texts; otherwise made-up sets of that many records each.
    explicit DemoFolder(uint32_t records = 0);

    // The folder that holds DB/.
    std::string Root() const { return m_dir.Path().string(); }
    // A path below the root, such as "DB/M_Link_10.dbv".
    std::string Path(const std::string& relative) const { return m_dir.File(relative); }

    // rounds times, stores a new translation for every step-th Link record of set (0 to 2),
    // from record first on, and a new comment for every other one of them, each round as one
    // change: each replaced text leaves a released block.
    void EditTexts(int set, uint32_t step, int rounds, uint32_t first = 1) const;

    // Leaves in DB/ the journal of a change that a crash interrupted (one that touched no file
    // yet), as a writer finds it at its start.
    void LeaveInterruptedChange() const;

    // Every Link record of set as the main window shows it.
    std::vector<layout::LinkRecordView> ShownRecords(int set) const;

private:
    TempDir m_dir;
};
