#include "layout/database.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "layout/compact.h"
#include "layout/db_layout.h"
#include "layout/link_writes.h"

namespace layout {

namespace {

// A pass over a set in place is tried this often before it runs over a private copy.
constexpr int kPassesInPlace = 3;

std::string ErrnoText(int error) {
    return std::strerror(error != 0 ? error : EIO);
}

// A file of the database copied whole into memory, to be opened through its descriptor's
// name while the copy lives.
class MemoryCopy {
public:
    MemoryCopy() = default;
    MemoryCopy(const MemoryCopy&) = delete;
    MemoryCopy& operator=(const MemoryCopy&) = delete;
    ~MemoryCopy() {
        if (m_hCopy >= 0) {
            ::close(m_hCopy);
        }
    }

    // Copies the file at path. A file that cannot be read is not copied: it is then opened
    // from its own path, and fails there with its reason.
    void Take(const std::string& path) {
        m_strOriginal = path;
        const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (source < 0) {
            return;
        }
        struct stat st {};
        m_hCopy = ::fstat(source, &st) == 0 && S_ISREG(st.st_mode)
                      ? ::memfd_create("norvexdb-copy", MFD_CLOEXEC)
                      : -1;
        for (off_t at = 0; m_hCopy >= 0 && at < st.st_size;) {
            if (::sendfile(m_hCopy, source, &at, static_cast<size_t>(st.st_size - at)) <= 0) {
                ::close(m_hCopy);
                m_hCopy = -1;
            }
        }
        ::close(source);
    }
    // The path to open: the copy's, or the original's when it was not copied.
    std::string Path() const {
        return m_hCopy >= 0 ? "/proc/self/fd/" + std::to_string(m_hCopy) : m_strOriginal;
    }
    // A failure to open the copy names the file it is a copy of.
    void NameOriginal(ReadFailure& failure) const {
        if (failure && failure.file == Path()) {
            failure.file = m_strOriginal;
        }
    }

private:
    std::string m_strOriginal;
    int m_hCopy = -1;
};

// The files of a set that a writer changes, copied at one moment.
struct SetCopy {
    MemoryCopy russian, linkTable, linkStore, mapper;

    void Take(const SetFiles& files) {
        russian.Take(files.russian.dbf);
        linkTable.Take(files.link.dbf);
        linkStore.Take(files.link.dbv);
        mapper.Take(files.mapper.dbf);
    }
};

// Opens a copied table read-only; its files and failures name the database's files.
void OpenCopied(OpenTable& table, const TableFiles& original, const MemoryCopy& dbf,
                const MemoryCopy* dbv = nullptr) {
    table.files = original;
    table.failure =
        OpenReadOnly(table.table, {dbf.Path(), dbv != nullptr ? dbv->Path() : std::string()});
    dbf.NameOriginal(table.failure);
    if (dbv != nullptr) {
        dbv->NameOriginal(table.failure);
    }
}

// Opens a table for writing in the modes of the layout. A missing file is not made (the engine
// would leave an empty one behind).
ReadFailure OpenForWriting(CDbfTable& table, const TableFiles& files, const TableSpec& spec) {
    for (const std::string& path : {files.dbf, files.dbv}) {
        if (!path.empty() && ::access(path.c_str(), F_OK) != 0) {
            return {path, errno == ENOENT ? "is missing" : ErrnoText(errno)};
        }
    }
    errno = 0;
    if (table.Open(files.dbf.c_str(), files.dbv.empty() ? nullptr : files.dbv.c_str(), spec.mode,
                   spec.textMode)) {
        return {};
    }
    return {files.dbf, std::string("cannot be opened for writing: ") +
                           (errno != 0 ? std::strerror(errno) : "refused by the engine")};
}

}  // namespace

OpenError Database::LockFailure(int error) const {
    return {OpenError::Kind::lock, LockFilePath(m_strFolder),
            "the database's lock cannot be taken: " + ErrnoText(error), error != 0 ? error : EIO};
}

ReadFailure WriterEndedFailure(const std::string& folder) {
    return {JournalPath(folder),
            "the program writing the database ended in the middle of a change; run the command "
            "again to have the change undone first"};
}

Database::Database(std::string root, Access access)
    : m_strRoot(std::move(root)), m_strFolder(DatabaseFolder(m_strRoot)), m_access(access) {}

Database::~Database() {
    Close();
}

std::unique_ptr<Database> Database::Open(const std::string& root, const DatabaseOptions& options,
                                         OpenError& error) {
    std::unique_ptr<Database> database(new Database(root, options.access));
    const std::string& folder = database->m_strFolder;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = {OpenError::Kind::noFolder, folder,
                 errno == ENOENT ? "no database folder here (use --db FOLDER for the folder that "
                                   "holds DB/)"
                                 : ErrnoText(errno),
                 errno};
        return nullptr;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = {OpenError::Kind::noFolder, folder, "is not a folder", ENOTDIR};
        return nullptr;
    }
    database->m_bRecover = options.recover;
    error = options.access == Access::write ? database->TakeWriteLock(options)
                                            : database->PutRight(options);
    if (error) {
        database->m_bClosed = true;
        return nullptr;
    }
    return database;
}

OpenError Database::TakeWriteLock(const DatabaseOptions& options) {
    errno = 0;
    switch (m_lock.Acquire(m_strFolder, options.holder, options.wait)) {
        case LockFile::Result::held:
            return {OpenError::Kind::busy, m_strFolder,
                    m_lock.Holder() + " has this database open"};
        case LockFile::Result::failed:
            return LockFailure(errno);
        case LockFile::Result::acquired:
            break;
    }
    m_recovered = FindInterruptedWork();
    if (OpenError error = Recover(m_lock)) {
        m_lock.Release();
        return error;
    }
    return {};
}

OpenError Database::PutRight(const DatabaseOptions& options) {
    errno = 0;
    if (!m_lock.OpenForReading(m_strFolder)) {
        return LockFailure(errno);
    }
    const InterruptedWork work = FindInterruptedWork();
    if (!work) {
        return {};
    }
    if (!options.recover) {
        m_interrupted = work;
        return {};
    }
    // Put right as a writer would, holding the write lock for the moment. A writer that came
    // first puts it right itself.
    LockFile writer;
    errno = 0;
    switch (writer.Acquire(m_strFolder, "norvexdb (putting right what a crash interrupted)",
                           std::chrono::milliseconds(0))) {
        case LockFile::Result::held:
            return {};
        case LockFile::Result::failed: {
            OpenError error = LockFailure(errno);
            error.reason = std::string(work.change ? "a change" : "a compact") +
                           " that a crash interrupted waits to be put right, and the database's "
                           "lock cannot be taken to do it: " +
                           ErrnoText(error.error) +
                           " (open the database in the editor, or run a writing command)";
            return error;
        }
        case LockFile::Result::acquired:
            break;
    }
    if (OpenError error = Recover(writer)) {
        return error;
    }
    m_recovered = work;
    return {};
}

OpenError Database::Recover(LockFile& writer) {
    writer.BeginChange();
    bool finished = false;
    if (const WriteError error = FinishInterruptedCompact(m_strFolder, finished)) {
        return {OpenError::Kind::compactPending, error.file,
                error.Reason() + " (a compact that a crash interrupted cannot be finished)",
                error.error};
    }
    bool undone = false;
    if (const WriteError error = RollBackInterruptedChange(m_strFolder, undone)) {
        return {OpenError::Kind::changePending, error.file,
                error.Reason() + " (a change that a crash interrupted cannot be undone)",
                error.error};
    }
    writer.EndChange();
    return {};
}

InterruptedWork Database::FindInterruptedWork() const {
    // A live writer put everything right when it opened the database; what its journal holds
    // is a change under way.
    const auto writerElsewhere = [this] { return !m_lock.IsWriter() && m_lock.IsHeld(); };
    if (writerElsewhere()) {
        return {};
    }
    const InterruptedWork work{HasInterruptedChange(m_strFolder),
                               HasInterruptedCompact(m_strFolder)};
    return writerElsewhere() ? InterruptedWork{} : work;
}

void Database::OpenTables(SetTables& tables, Access access) const {
    const SetFiles files = SetFilesOf(m_strRoot, tables.set);
    const TableSet& specs = kTableSets[tables.set];
    const std::pair<OpenTable*, std::pair<const TableFiles*, const TableSpec*>> all[] = {
        {&tables.english, {&files.english, &specs.english}},
        {&tables.russian, {&files.russian, &specs.russian}},
        {&tables.link, {&files.link, &specs.link}},
        {&tables.mapper, {&files.mapper, &specs.mapper}}};
    for (const auto& [table, source] : all) {
        table->files = *source.first;
        table->failure = access == Access::write && source.second->mode == modeMapWrite
                             ? OpenForWriting(table->table, table->files, *source.second)
                             : OpenReadOnly(table->table, table->files);
    }
    tables.savedPosition = tables.link.table.GetCurrentRecord();
}

std::unique_ptr<SetTables> Database::OpenSet(int set, Access access) const {
    if (access == Access::write && !IsWritable()) {
        access = Access::read;
    }
    for (;;) {
        auto tables = std::make_unique<SetTables>();
        tables->set = set;
        const LockFile::Moment moment = m_lock.WaitForQuiet();
        OpenTables(*tables, access);
        // Mapped at a quiet moment, every file is mapped at a size a change has left.
        if (access == Access::write || m_lock.Unchanged(moment)) {
            return tables;
        }
    }
}

std::unique_ptr<SetTables> Database::Snapshot(int set) const {
    const SetFiles files = SetFilesOf(m_strRoot, set);
    std::unique_ptr<SetCopy> copy;
    for (;;) {
        const LockFile::Moment moment = m_lock.WaitForQuiet();
        copy = std::make_unique<SetCopy>();
        copy->Take(files);
        if (m_lock.Unchanged(moment)) {
            break;
        }
    }
    auto tables = std::make_unique<SetTables>();
    tables->set = set;
    tables->english.files = files.english;
    tables->english.failure = OpenReadOnly(tables->english.table, files.english);
    OpenCopied(tables->russian, files.russian, copy->russian);
    OpenCopied(tables->link, files.link, copy->linkTable, &copy->linkStore);
    OpenCopied(tables->mapper, files.mapper, copy->mapper);
    tables->savedPosition = tables->link.table.GetCurrentRecord();
    // The tables hold the copies open through descriptors of their own.
    return tables;
}

ReadFailure Database::ReadSet(int set, const SetPass& pass) const {
    for (int attempt = 0; attempt < kPassesInPlace; ++attempt) {
        const LockFile::Moment moment = m_lock.WaitForQuiet();
        if (moment.interrupted && m_bRecover) {
            return WriterEndedFailure(m_strFolder);
        }
        SetTables tables;
        tables.set = set;
        OpenTables(tables, Access::read);
        if (!m_lock.Unchanged(moment)) {
            continue;
        }
        pass(tables);
        if (m_lock.Unchanged(moment)) {
            return {};
        }
    }
    // Changes keep coming: the pass runs over a copy taken whole between two of them.
    pass(*Snapshot(set));
    return {};
}

std::unique_ptr<OpenTable> Database::OpenDictionary() const {
    auto dictionary = std::make_unique<OpenTable>();
    dictionary->files = FilesOf(m_strRoot, kDictionary);
    dictionary->failure = OpenReadOnly(dictionary->table, dictionary->files);
    return dictionary;
}

WriteError Database::CloseSet(SetTables& tables) const {
    CDbfTable& link = tables.link.table;
    if (link.IsOpen()) {
        link.SetCurrentRecord(tables.savedPosition);
    }
    const WriteError error = WriteHeaders({&tables.russian.table, &link, &tables.mapper.table});
    for (OpenTable* table : {&tables.english, &tables.russian, &tables.link, &tables.mapper}) {
        table->table.Close();
    }
    return error;
}

WriteError Database::Close() {
    if (m_bClosed) {
        return {};
    }
    m_bClosed = true;
    WriteError error;
    if (m_lock.IsWriter()) {
        error = RemoveIdleJournal(m_strFolder);
    }
    m_lock.Release();
    return error;
}

}  // namespace layout
