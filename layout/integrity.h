// The integrity check of a database: everything a translator's work depends on, read-only.
//
// For every table: its header against its file size, its descriptors against the layout of
// docs/database-layout.md. For every record: each text offset names a whole block inside its
// store, holding its text's end; "RECORD NUM", "INDEX FROM", "LINK FROM", "LINK TO" and
// "LINK CNT" lie in range and agree for twins; the "has translation" and "has comment" bits
// agree with the texts; time stamps are dates. For every Link store: the released-block chain
// stays inside the store, on multiples of 8, without a loop and without a block that a record
// still names, and no two blocks overlap. The Russian and Mapper tables agree with the Link
// table; the dictionary's offsets name whole blocks.
//
// Each finding is of one of two kinds. Damage makes the window or a tool read outside a file,
// show a wrong or torn text, or lose text on a write. A notice is what the format leaves open
// or what the program only shows: a database written by another program may differ from the
// demo's there and still be sound. docs/database-layout.md lists which finding is which.
//
// The check opens every table read-only (layout/database_files.h) and writes nothing. A damaged
// file is a finding, never a fault. The check may run beside the editor. The dictionary and the
// sets are checked on as many threads as the machine has cores, each on tables of its own; the
// findings come in the same order whatever the threads, and progress is reported on the calling
// thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "layout/database.h"

namespace layout {

enum class FindingKind { damage, notice };

// One finding, as a person reads it: the file (its name, such as "M_Link_10.dbf"), the 1-based
// record or 0 for the file as a whole, the field or empty, what is found, and its kind.
struct Problem {
    std::string file;
    uint32_t record = 0;
    std::string field;
    std::string message;
    FindingKind kind = FindingKind::damage;
};

// The findings of one file and kind that were counted but not listed.
struct OmittedProblems {
    std::string file;
    FindingKind kind = FindingKind::damage;
    uint64_t count = 0;
};

struct IntegrityOptions {
    // At most this many findings of each kind are listed per file (0: all of them); the rest
    // are counted.
    uint32_t maxProblemsPerFile = 0;
    // Called now and then with the share of the records checked so far, from 0 to 1.
    std::function<void(double)> progress;
};

struct IntegrityReport {
    std::vector<Problem> problems;
    std::vector<OmittedProblems> omitted;
    // A set that could not be read whole: the program writing the database ended in the
    // middle of a change while it was read.
    ReadFailure unread;
    // CheckDatabase only: a change that a crash interrupted waits in the rollback journal, and
    // a compact that a crash interrupted waits to be finished: both damage. Neither is undone
    // or finished here; the editor and norvexdb's writing commands do that when they start.
    bool journal = false;
    bool interruptedCompact = false;

    // The findings of a kind, listed and counted.
    uint64_t Count(FindingKind kind) const;
    // Whether nothing was found that is damage, and everything could be read.
    bool IsSound() const {
        return Count(FindingKind::damage) == 0 && !unread && !journal && !interruptedCompact;
    }
    // The damage found in the files named (names such as "M_Link_10.dbv"), with its omitted
    // count: nothing else of the report.
    IntegrityReport DamageOf(const std::vector<std::string>& files) const;
};

// Checks the database: the dictionary and the three table sets, each set read whole beside a
// writer (Database::ReadSet). Open the database with recover off, so that interrupted work is
// reported, not put right.
IntegrityReport CheckDatabase(const Database& database, const IntegrityOptions& options = {});
// Checks one table set from the files given, which need not carry the layout's names (compact
// checks its new files this way); problems name the files given.
IntegrityReport CheckTableSet(const SetFiles& files, const IntegrityOptions& options = {});
// The same for several sets at once, checked side by side.
IntegrityReport CheckTableSets(const std::vector<SetFiles>& sets,
                               const IntegrityOptions& options = {});

}  // namespace layout
