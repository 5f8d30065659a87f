// Change: one all-or-nothing, durable change to the database's files, made with a rollback
// journal.
//
// A change is planned first: each step names the engine operation that will run (a record
// written, a text appended or released, a header written back) and, while the files are still
// untouched, the change reads the bytes that step will overwrite and the sizes of the files it
// will grow. Commit then
//   1. writes those before-images and old sizes to the journal (JournalPath of the folder
//      that holds the files) and makes it durable; a journal made new also has its name made
//      durable in the folder;
//   2. runs the steps in order;
//   3. makes every file the change touched durable;
//   4. overwrites the journal's magic with zero bytes and makes that durable: from here on the
//      change stands, and the call returns.
// The journal stays on disk, holding no change, for the next change of the process, until
// RemoveIdleJournal (the program calls it once its tables are closed).
// A crash or power cut before step 4 leaves a journal that RollBackInterruptedChange undoes at
// the next start, so the files hold either the state before the change or the state after it.
// A failure in steps 1 to 4 undoes at once what was written (before-images back, grown files
// cut back, flushed) and reports the file and the system's error; if even that fails, the
// journal stays and undoes the change at the next start. While a journal with a change in it
// exists, no new change starts. docs/journal.md gives the journal's format.
//
// Readers beside the writer: while the steps run (and while a failure is put back), the
// change counter of the lock this process holds for the folder (layout/lock_file.h) is odd, so
// that readers wait for the change to be whole.
//
// Tables are borrowed: they must stay open until Commit returns. The program is
// single-threaded and one change runs at a time; files outside the change must not be written
// meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDbfTable;

namespace layout {

// Why a change, or the undoing of one, did not go through; false (no error) when all went well.
struct WriteError {
    std::string file;  // the file whose step failed
    int error = 0;     // errno of the failed call
    // Nothing was planned (no such record, field or text store) and nothing was touched.
    bool refused = false;
    // The files could not be put back at once; the journal puts them back at the next start.
    bool undoPending = false;
    // The files could not be put back, and the journal could not be made to hold the change
    // either: they may hold part of it, and nothing will undo it.
    bool undoLost = false;
    // What was wrong, for a failure that is not a system call's (a marker that does not fit
    // its files); empty: the system's text of error.
    std::string reason = {};
    explicit operator bool() const { return refused || error != 0; }
    static WriteError Refusal() { return WriteError{{}, 0, true}; }
    // A failure of file that is no system call's.
    static WriteError Invalid(std::string file, std::string reason) {
        WriteError error{std::move(file), EBADMSG};
        error.reason = std::move(reason);
        return error;
    }
    // "No space left on device", or the reason given.
    std::string Reason() const;
    // "DB/M_Link_10.dbv: No space left on device".
    std::string Describe() const { return file + ": " + Reason(); }
};

// The journal of a database folder ("DB/norvexdb.journal" for "DB"), and the folder that holds
// a table file or text store.
std::string JournalPath(const std::string& folder);
std::string FolderOf(const std::string& path);

// What a journal keeps of one file: its name in the journal's folder, its size before the
// change, and the bytes the change overwrites inside that size.
struct JournalRange {
    uint32_t offset;
    std::vector<uint8_t> before;
};
struct JournalFile {
    std::string name;
    uint32_t oldSize;
    std::vector<JournalRange> ranges;
};

class Change {
public:
    Change() = default;
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // Each planning call returns false, and the change then refuses to commit, when the step
    // cannot be planned. All files of a change must lie in one folder.

    // Record n of a table opened with modeMapWrite receives image (its record length bytes);
    // false for a record that does not exist or an image of another length.
    bool WriteRecord(CDbfTable& table, uint32_t record, std::vector<uint8_t> image);
    // A block of length bytes of text is appended to the table's modeFile store; the offset it
    // will have is returned (0 when the store is not open as a file or would pass 4 GiB).
    uint32_t AppendText(CDbfTable& table, const char* text, uint32_t length);
    // The block at offset of the table's modeFile store, which must be a whole block before
    // the change, is released.
    bool ReleaseText(CDbfTable& table, uint32_t offset);
    // The header of a table opened for writing is written back (CDbfTable::WriteHeader).
    bool WriteHeader(CDbfTable& table);

    bool IsEmpty() const { return m_steps.empty(); }
    // Carries the change out as described above; a change commits once. An empty change
    // succeeds at once without touching anything. A change whose planning failed is a
    // refusal; one that meets a journal holding an interrupted change fails with EBUSY on the
    // journal; neither touches anything.
    WriteError Commit();

private:
    // A file the change writes: a table file or a table's text store.
    struct File {
        CDbfTable* table;
        bool store;
        std::string path;
        uint64_t plannedSize;  // its size once the planned steps have run
        JournalFile journal;
    };
    struct Step {
        File* file;
        std::function<bool()> run;
    };

    File* Touch(CDbfTable& table, bool store);
    bool Plan(bool planned);
    // Keeps the bytes at [offset, offset + length) that lie inside the file's old size.
    bool KeepBefore(File& file, uint64_t offset, uint32_t length);
    WriteError RunSteps();
    WriteError FlushFiles();
    // Puts every file back as it was and then empties the journal; returns cause, marked
    // undoPending when a file could not be put back and the journal holds the change for the
    // next start (written anew, since a failed commit may have zeroed its magic), undoLost
    // when not even that could be done.
    WriteError Undo(WriteError cause);
    WriteError WriteJournal();
    WriteError EmptyJournal();

    std::vector<std::unique_ptr<File>> m_files;
    std::vector<Step> m_steps;
    std::string m_strFolder;
    int m_hJournal = -1;  // the folder's open journal, kept by the process
    bool m_bPlanFailed = false;
    bool m_bCommitted = false;
};

// Whether the database folder has a journal with a change in it: a change that was interrupted
// and has not been undone.
bool HasInterruptedChange(const std::string& folder);

// Undoes an interrupted change of the database folder, if its journal holds one: before-images
// written back, grown files cut back, everything made durable, then the journal removed. A
// journal that holds no complete change (a crash while it was written, before any file was
// touched) is removed. undone tells whether a change was undone. On failure the journal stays.
WriteError RollBackInterruptedChange(const std::string& folder, bool& undone);

// Removes the folder's journal when it holds no change (EBUSY when it does); nothing to remove
// is no error.
WriteError RemoveIdleJournal(const std::string& folder);

}  // namespace layout
