// Compacting the Link text stores: every save appends a block and releases the old one, so a
// store only grows. Compact rewrites a set's Link store with only the blocks that a record
// names, in their old order, and points every record's "TEXT" and "COMMENT" at the new offsets.
// Nothing else changes: each block keeps its bytes, so every text the editor shows stays byte
// for byte the same; the store keeps header word 0 and gets an empty released-block chain; the
// Link table keeps its header, its time stamps and every other field.
//
// A set's two files must change together, and two renames are not atomic together, so compact
//   1. checks each set (CheckTableSet) and leaves alone, writing nothing of it, a set whose Link
//      table or Link store is damaged: compact would carry that damage into the new files or
//      make it worse (blocks that overlap, a chain through a text in use, an offset naming no
//      block). Damage elsewhere and notices do not concern the Link files and never stop it;
//   2. writes the new files beside the old ones (NAME.new), makes them and their names
//      durable, checks them with the same check and compares every record's texts;
//   3. writes the marker DB/norvexdb.compact, which lists the replacements, to a temporary
//      name, makes it durable and renames it into place: from here on the new files stand;
//   4. renames each old file to its backup (NAME.bak, unless no backup is wanted) and each new
//      file over the old name, and makes the folder durable;
//   5. removes the marker.
// A crash before step 3 leaves the old files, and NAME.new files that the next start removes;
// a crash after it leaves a marker that FinishInterruptedCompact carries out at the next start.
// The database holds either its old or its new files, whole, once that has run. Every write,
// flush, rename and removal goes through FileSystem::Current().
//
// Compact and FinishInterruptedCompact run while no other program writes the database: compact
// over a database opened for writing (its lock held), FinishInterruptedCompact when the
// database is opened (layout/database.h). Readers may read meanwhile: they keep the old files
// they opened, and wait while the files are renamed. A dry run reads only, and may measure a
// set that a writer changes meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "layout/change.h"
#include "layout/database.h"
#include "layout/integrity.h"

namespace layout {

struct CompactOptions {
    bool dryRun = false;     // only measure what would be freed; write nothing
    bool keepBackup = true;  // keep the old files as NAME.bak
    // Called now and then with the share of the work done, from 0 to 1.
    std::function<void(double)> progress;
};

// What compact did to a set, or would do.
struct SetCompaction {
    int set = 0;
    std::string store;  // the Link store's path
    uint64_t bytesBefore = 0;
    uint64_t bytesAfter = 0;
    uint32_t blocks = 0;     // the blocks records name, which the new store holds
    bool rewritten = false;  // false: nothing to free, a dry run, or the set left alone
    // The damage of the set's Link table or Link store, for which the set was left alone.
    IntegrityReport damage;

    bool IsRefused() const { return !damage.IsSound(); }
};

struct CompactReport {
    std::vector<SetCompaction> sets;
    // What stopped compact before anything was replaced: new files that did not check out as
    // the old ones.
    IntegrityReport problems;
    // A write, flush, rename or removal that failed. With undoPending the replacement could
    // not be completed: the marker stays, and the next start completes it.
    WriteError error;
};

// Compacts the Link stores of the sets given (0 to 2) of the database, which must be open for
// writing unless the compact is a dry run (error EBADF naming the folder otherwise).
CompactReport Compact(const Database& database, const std::vector<int>& sets,
                      const CompactOptions& options = {});

// The marker of a database folder ("DB/norvexdb.compact" for "DB").
std::string CompactMarkerPath(const std::string& folder);
// Whether the database folder holds the marker of a compact that a crash interrupted.
bool HasInterruptedCompact(const std::string& folder);
// Completes a compact of the database folder that a crash interrupted after its marker stood,
// so that the folder holds the new files; finished tells whether there was one. Without a
// marker it removes what an interrupted compact left beside the old files. A marker that does
// not read whole, or does not fit the files of the folder (see compact.cpp), is refused before
// anything is renamed (error EBADMSG with the reason). On failure the marker stays.
WriteError FinishInterruptedCompact(const std::string& folder, bool& finished);

}  // namespace layout
