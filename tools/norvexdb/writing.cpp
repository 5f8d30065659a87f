#include "tools/norvexdb/writing.h"

#include <cerrno>
#include <cstring>

#include "layout/change.h"
#include "layout/compact.h"
#include "layout/database_files.h"
#include "tools/norvexdb/output.h"

int WriteAccess::Acquire(const std::string& root) {
    const std::string folder = layout::DatabaseFolder(root);
    switch (m_lock.Acquire(session::kEditorInstance)) {
        case session::InstanceLock::State::held:
            break;
        case session::InstanceLock::State::heldElsewhere:
            return Fail(folder, "the editor is running (it holds " + m_lock.Path() +
                                    "); close it before changing the database");
        case session::InstanceLock::State::unavailable:
            return Fail(m_lock.Path().empty() ? std::string("runtime folder") : m_lock.Path(),
                        std::string("the editor's lock cannot be taken: ") + std::strerror(errno));
    }
    bool finished = false;
    if (const layout::WriteError error = layout::FinishInterruptedCompact(folder, finished)) {
        return Fail(error.file, std::string(std::strerror(error.error)) +
                                    " (a compact that a crash interrupted cannot be finished)");
    }
    if (finished) {
        Note(folder + ": finished a compact that a crash had interrupted");
    }
    bool undone = false;
    if (const layout::WriteError error = layout::RollBackInterruptedChange(folder, undone)) {
        return Fail(error.file, std::string(std::strerror(error.error)) +
                                    " (a change that a crash interrupted cannot be undone)");
    }
    if (undone) {
        Note(folder + ": undid a change that a crash had interrupted");
    }
    m_strFolder = folder;
    return kExitOk;
}

WriteAccess::~WriteAccess() {
    if (!m_strFolder.empty()) {
        layout::RemoveIdleJournal(m_strFolder);
    }
}
