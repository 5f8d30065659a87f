// The rollback journal. Its layout (little-endian; docs/journal.md):
//   "NXJOURNL"  u32 version (1)  u32 length (of the journal, its CRC included)
//   u32         file count
//   per file:   u16 name length, name (a file of the journal's folder), u32 size before the
//               change, u32 range count, per range: u32 offset, u32 length, the bytes before
//   u32         CRC-32 of the length - 4 bytes before it
// Bytes past the length are left over from earlier changes. A journal that does not read
// whole with its CRC holds no change: no file is touched before the journal is durable, so
// such a journal is what a crash while writing it leaves, and a change that stands has its
// magic overwritten with zero bytes.
#include "layout/change.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "dbf/bytes.h"
#include "dbf/dbf_table.h"
#include "dbf/file_io.h"
#include "dbf/file_system.h"
#include "layout/db_layout.h"
#include "layout/lock_file.h"

namespace layout {

namespace {

constexpr char kMagic[8] = {'N', 'X', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr uint32_t kVersion = 1;
constexpr size_t kJournalHeaderSize = sizeof kMagic + 4 + 4;  // magic, version, length
constexpr const char* kJournalName = "norvexdb.journal";

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    return static_cast<uint32_t>(::crc32(0L, data, static_cast<uInt>(size)));
}

std::vector<uint8_t> Encode(const std::vector<const JournalFile*>& files) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, kVersion);
    PutU32(out, 0);  // the length, once known
    PutU32(out, static_cast<uint32_t>(files.size()));
    for (const JournalFile* file : files) {
        PutU16(out, static_cast<uint16_t>(file->name.size()));
        out.insert(out.end(), file->name.begin(), file->name.end());
        PutU32(out, file->oldSize);
        PutU32(out, static_cast<uint32_t>(file->ranges.size()));
        for (const JournalRange& range : file->ranges) {
            PutU32(out, range.offset);
            PutU32(out, static_cast<uint32_t>(range.before.size()));
            out.insert(out.end(), range.before.begin(), range.before.end());
        }
    }
    StoreU32(out.data() + sizeof kMagic + 4, static_cast<uint32_t>(out.size() + 4));
    PutU32(out, Crc32(out.data(), out.size()));
    return out;
}

// Reads a journal's bytes front to back; every read is checked against the end.
class JournalReader {
public:
    explicit JournalReader(std::string_view bytes) : m_bytes(bytes) {}

    bool Take(size_t count, std::string_view& out) {
        if (m_bytes.size() - m_at < count) {
            return false;
        }
        out = m_bytes.substr(m_at, count);
        m_at += count;
        return true;
    }
    bool U16(uint32_t& value) { return Number(2, value); }
    bool U32(uint32_t& value) { return Number(4, value); }
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    bool Number(size_t width, uint32_t& value) {
        std::string_view bytes;
        if (!Take(width, bytes)) {
            return false;
        }
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
        value = width == 2 ? LoadU16(p) : LoadU32(p);
        return true;
    }

    std::string_view m_bytes;
    size_t m_at = 0;
};

// A name the journal may name: a plain file of its own folder, nothing that leads elsewhere.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool DecodeFile(JournalReader& reader, JournalFile& file) {
    uint32_t nameLength = 0;
    uint32_t rangeCount = 0;
    std::string_view name;
    if (!reader.U16(nameLength) || !reader.Take(nameLength, name) || !IsPlainName(name) ||
        !reader.U32(file.oldSize) || !reader.U32(rangeCount)) {
        return false;
    }
    file.name = name;
    for (uint32_t i = 0; i < rangeCount; ++i) {
        uint32_t offset = 0;
        uint32_t length = 0;
        std::string_view before;
        if (!reader.U32(offset) || !reader.U32(length) || !reader.Take(length, before)) {
            return false;
        }
        file.ranges.push_back({offset, std::vector<uint8_t>(before.begin(), before.end())});
    }
    return true;
}

// The length a journal's header declares, when the header is one of a journal with a change.
std::optional<uint32_t> DeclaredLength(const uint8_t* header) {
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 ||
        LoadU32(header + sizeof kMagic) != kVersion) {
        return std::nullopt;
    }
    return LoadU32(header + sizeof kMagic + 4);
}

// The files of a journal's change; nothing when it does not read whole with its CRC.
std::optional<std::vector<JournalFile>> Decode(std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::optional<uint32_t> length =
        bytes.size() >= kJournalHeaderSize ? DeclaredLength(data) : std::nullopt;
    if (!length || *length < kJournalHeaderSize + 8 || *length > bytes.size() ||
        LoadU32(data + *length - 4) != Crc32(data, *length - 4)) {
        return std::nullopt;
    }
    JournalReader reader(bytes.substr(kJournalHeaderSize, *length - 4 - kJournalHeaderSize));
    uint32_t count = 0;
    std::vector<JournalFile> files;
    if (!reader.U32(count)) {
        return std::nullopt;
    }
    for (uint32_t i = 0; i < count; ++i) {
        JournalFile file;
        if (!DecodeFile(reader, file)) {
            return std::nullopt;
        }
        files.push_back(std::move(file));
    }
    if (!reader.AtEnd()) {
        return std::nullopt;
    }
    return files;
}

WriteError Failure(const std::string& file) {
    return WriteError{file, errno != 0 ? errno : EIO};
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder + '/' + name;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes the file's before-images back, cuts it back to its old size when it grew, and makes
// it durable.
WriteError RestoreFile(const std::string& path, const JournalFile& file) {
    errno = 0;
    FileHandle handle{FileSystem::Current().Open(path.c_str(), O_RDWR, 0)};
    if (!handle.IsValid()) {
        return Failure(path);
    }
    bool restored = true;
    for (const JournalRange& range : file.ranges) {
        restored =
            restored && FileWriteAt(handle, range.before.data(),
                                    static_cast<uint32_t>(range.before.size()), range.offset);
    }
    restored = restored &&
               (FileGetSize(handle) <= file.oldSize || FileTruncate(handle, file.oldSize)) &&
               FileFlush(handle);
    const WriteError error = restored ? WriteError{} : Failure(path);
    FileClose(handle);
    return error;
}

// The journals this process keeps open between its changes, by absolute path. Opening a
// journal, and making a new one's name durable in its folder, costs more than a change needs
// to pay each time; the journal stays, its magic zeroed, until RemoveIdleJournal.
class OpenJournals {
public:
    // The journal's descriptor, opened or created as needed; -1, with errno, on failure.
    int Get(const std::string& folder) {
        const std::string path = JournalPath(folder);
        const std::string key = std::filesystem::absolute(path).lexically_normal();
        struct stat onDisk {};
        struct stat held {};
        const auto it = m_open.find(key);
        if (it != m_open.end()) {
            // Still the file of that name, not one removed or replaced behind our back.
            if (::stat(path.c_str(), &onDisk) == 0 && ::fstat(it->second, &held) == 0 &&
                onDisk.st_dev == held.st_dev && onDisk.st_ino == held.st_ino) {
                return it->second;
            }
            Drop(it);
        }
        const bool existed = ::access(path.c_str(), F_OK) == 0;
        FileSystem& fs = FileSystem::Current();
        const int fd = fs.Open(path.c_str(), O_RDWR | O_CREAT, 0644);
        if (fd < 0) {
            return -1;
        }
        if (!existed && fs.FlushFolder(folder.c_str()) != 0) {
            const int error = errno;
            fs.Close(fd);
            errno = error;
            return -1;
        }
        m_open[key] = fd;
        return fd;
    }

    void Forget(const std::string& folder) {
        const auto it =
            m_open.find(std::filesystem::absolute(JournalPath(folder)).lexically_normal());
        if (it != m_open.end()) {
            Drop(it);
        }
    }

private:
    void Drop(std::map<std::string, int>::iterator it) {
        FileSystem::Current().Close(it->second);
        m_open.erase(it);
    }

    std::map<std::string, int> m_open;
};

OpenJournals& Journals() {
    static OpenJournals journals;
    return journals;
}

WriteError RemoveJournal(const std::string& folder) {
    const std::string journal = JournalPath(folder);
    Journals().Forget(folder);
    errno = 0;
    if (FileSystem::Current().Remove(journal.c_str()) != 0) {
        return errno == ENOENT ? WriteError{} : Failure(journal);
    }
    return FileSystem::Current().FlushFolder(folder.c_str()) == 0 ? WriteError{} : Failure(folder);
}

// The change a folder's journal holds; nothing when it holds none. readable is false when
// the journal exists but cannot be read.
std::optional<std::vector<JournalFile>> ReadInterruptedChange(const std::string& folder,
                                                              bool& exists, bool& readable) {
    const std::string path = JournalPath(folder);
    exists = false;
    readable = true;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        readable = errno == ENOENT;
        return std::nullopt;
    }
    exists = true;
    const FileHandle handle{fd};
    // Most journals hold no change: their magic is zero, and a header tells that.
    uint8_t header[kJournalHeaderSize] = {};
    std::optional<std::vector<JournalFile>> files;
    const uint32_t size = FileGetSize(handle);
    if (size >= kJournalHeaderSize && FileReadAt(handle, header, kJournalHeaderSize, 0) &&
        DeclaredLength(header)) {
        std::string bytes(std::min(*DeclaredLength(header), size), '\0');
        readable = FileReadAt(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
        files = readable ? Decode(bytes) : std::nullopt;
    }
    ::close(fd);
    return files;
}

// Whether name is a file that a change writes: a Russian, Link or Mapper table or a Link store
// of the database in folder, under the name the program finds it by.
bool IsChangedFile(const std::string& folder, const std::string& name) {
    for (const TableSet& set : kTableSets) {
        for (const char* path : {set.russian.dbf, set.link.dbf, set.link.dbv, set.mapper.dbf}) {
            if (BaseName(ResolvePath(Joined(folder, BaseName(path)).c_str())) == name) {
                return true;
            }
        }
    }
    return false;
}

// Why a journal that reads whole does not fit the folder's files (a journal written by hand or
// copied from another database); empty when it fits. Nothing is written before this is known.
WriteError Misfit(const std::string& folder, const std::vector<JournalFile>& files) {
    for (const JournalFile& file : files) {
        const std::string path = Joined(folder, file.name);
        struct stat st {};
        if (!IsChangedFile(folder, file.name) || ::stat(path.c_str(), &st) != 0) {
            return WriteError::Invalid(JournalPath(folder),
                                       "names " + file.name +
                                           ", which is no table of the database that a change "
                                           "writes; nothing was undone");
        }
        for (const JournalRange& range : file.ranges) {
            if (uint64_t{range.offset} + range.before.size() > file.oldSize) {
                return WriteError::Invalid(JournalPath(folder),
                                           "keeps bytes of " + file.name +
                                               " beyond its size before the change; nothing "
                                               "was undone");
            }
        }
    }
    return {};
}

}  // namespace

std::string WriteError::Reason() const {
    return reason.empty() ? std::string(std::strerror(error)) : reason;
}

std::string JournalPath(const std::string& folder) {
    return Joined(folder, kJournalName);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

Change::File* Change::Touch(CDbfTable& table, bool store) {
    for (const auto& file : m_files) {
        if (file->table == &table && file->store == store) {
            return file.get();
        }
    }
    const std::string& path = store ? table.GetTextPath() : table.GetPath();
    if (m_files.empty()) {
        m_strFolder = FolderOf(path);
    } else if (FolderOf(path) != m_strFolder) {
        return nullptr;
    }
    const FileHandle handle = store ? table.GetTextFile() : table.GetTableFile();
    if (!handle.IsValid()) {
        return nullptr;
    }
    const uint32_t size = FileGetSize(handle);
    m_files.push_back(
        std::make_unique<File>(File{&table, store, path, size, {BaseName(path), size, {}}}));
    return m_files.back().get();
}

bool Change::Plan(bool planned) {
    m_bPlanFailed = m_bPlanFailed || !planned;
    return planned;
}

bool Change::KeepBefore(File& file, uint64_t offset, uint32_t length) {
    const uint64_t end = std::min<uint64_t>(offset + length, file.journal.oldSize);
    if (offset >= end) {
        return true;
    }
    std::vector<uint8_t> before(end - offset);
    const FileHandle handle = file.store ? file.table->GetTextFile() : file.table->GetTableFile();
    if (!FileReadAt(handle, before.data(), static_cast<uint32_t>(before.size()), offset)) {
        return false;
    }
    file.journal.ranges.push_back({static_cast<uint32_t>(offset), std::move(before)});
    return true;
}

bool Change::WriteRecord(CDbfTable& table, uint32_t record, std::vector<uint8_t> image) {
    const bool exists = table.GetMode() == modeMapWrite && record >= 1 &&
                        record <= table.GetRecordCount() && image.size() == table.GetRecordLength();
    File* file = exists ? Touch(table, false) : nullptr;
    const uint64_t position =
        table.GetHeaderLength() + uint64_t{record - 1} * table.GetRecordLength();
    if (!Plan(file != nullptr && KeepBefore(*file, position, table.GetRecordLength()))) {
        return false;
    }
    m_steps.push_back({file, [&table, record, image = std::move(image)] {
                           return table.WriteRecord(record, image.data());
                       }});
    return true;
}

uint32_t Change::AppendText(CDbfTable& table, const char* text, uint32_t length) {
    File* file = table.GetTextMode() == modeFile ? Touch(table, true) : nullptr;
    const uint64_t offset = file != nullptr ? dbf_format::NextBlockOffset(file->plannedSize) : 0;
    if (!Plan(file != nullptr && offset < kFileSeekFailed &&
              dbf_format::BlockEnd(static_cast<uint32_t>(offset), length) < kFileSeekFailed)) {
        return 0;
    }
    const auto planned = static_cast<uint32_t>(offset);
    file->plannedSize = dbf_format::BlockEnd(planned, length);
    m_steps.push_back({file, [&table, planned, bytes = std::string(text, length)] {
                           return table.AppendText(bytes.data(),
                                                   static_cast<uint32_t>(bytes.size())) == planned;
                       }});
    return planned;
}

bool Change::ReleaseText(CDbfTable& table, uint32_t offset) {
    File* file = table.IsWholeTextBlock(offset) ? Touch(table, true) : nullptr;
    // The release writes header word 1 and the block's first four data bytes.
    const uint32_t link = offset + dbf_format::kChainLinkAt;
    if (!Plan(file != nullptr &&
              KeepBefore(*file, dbf_format::kChainHeadAt, dbf_format::kChainLinkSize) &&
              KeepBefore(*file, link, dbf_format::kChainLinkSize))) {
        return false;
    }
    file->plannedSize =
        std::max<uint64_t>(file->plannedSize, uint64_t{link} + dbf_format::kChainLinkSize);
    m_steps.push_back({file, [&table, offset] { return table.ReleaseText(offset); }});
    return true;
}

bool Change::WriteHeader(CDbfTable& table) {
    const bool writable = table.GetMode() == modeMapWrite || table.GetMode() == modeFile;
    File* file = writable ? Touch(table, false) : nullptr;
    if (!Plan(file != nullptr && KeepBefore(*file, 0, dbf_format::kHeaderSize))) {
        return false;
    }
    m_steps.push_back({file, [&table] { return table.WriteHeader(); }});
    return true;
}

WriteError Change::WriteJournal() {
    const std::string path = JournalPath(m_strFolder);
    errno = 0;
    m_hJournal = Journals().Get(m_strFolder);
    if (m_hJournal < 0) {
        return Failure(path);
    }
    std::vector<const JournalFile*> files;
    for (const auto& file : m_files) {
        files.push_back(&file->journal);
    }
    const std::vector<uint8_t> image = Encode(files);
    if (!FileWriteAt(FileHandle{m_hJournal}, image.data(), static_cast<uint32_t>(image.size()),
                     0) ||
        !FileFlush(FileHandle{m_hJournal})) {
        return Failure(path);
    }
    return {};
}

WriteError Change::EmptyJournal() {
    static constexpr uint8_t kNoMagic[sizeof kMagic] = {};
    errno = 0;
    if (!FileWriteAt(FileHandle{m_hJournal}, kNoMagic, sizeof kNoMagic, 0) ||
        !FileFlush(FileHandle{m_hJournal})) {
        return Failure(JournalPath(m_strFolder));
    }
    return {};
}

WriteError Change::RunSteps() {
    for (const Step& step : m_steps) {
        errno = 0;
        if (!step.run()) {
            return Failure(step.file->path);
        }
    }
    return {};
}

WriteError Change::FlushFiles() {
    for (const auto& file : m_files) {
        errno = 0;
        if (!(file->store ? file->table->FlushTextStore() : file->table->FlushTableFile())) {
            return Failure(file->path);
        }
    }
    return {};
}

WriteError Change::Undo(WriteError cause) {
    bool restored = true;
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        File& file = **it;
        restored = !RestoreFile(file.path, file.journal) && restored;
        if (file.store) {
            file.table->SetTextFileSize(file.journal.oldSize);
        }
    }
    if (restored) {
        // A journal that keeps the change only undoes it once more at the next start.
        cause.undoPending = static_cast<bool>(EmptyJournal());
        return cause;
    }
    // The journal must hold the change for the next start, whatever a failed commit did to it.
    cause.undoPending = !WriteJournal();
    cause.undoLost = !cause.undoPending;
    return cause;
}

WriteError Change::Commit() {
    if (m_bCommitted || m_bPlanFailed) {
        return WriteError::Refusal();
    }
    m_bCommitted = true;
    if (m_steps.empty()) {
        return {};
    }
    if (HasInterruptedChange(m_strFolder)) {
        return WriteError{JournalPath(m_strFolder), EBUSY};
    }
    if (WriteError error = WriteJournal()) {
        // No file of the database was touched; a journal written in part holds no change.
        if (m_hJournal >= 0) {
            EmptyJournal();
        }
        return error;
    }
    const ChangeUnderWay underWay(m_strFolder);
    WriteError error = RunSteps();
    if (!error) {
        error = FlushFiles();
    }
    if (!error) {
        error = EmptyJournal();
    }
    return error ? Undo(error) : WriteError{};
}

bool HasInterruptedChange(const std::string& folder) {
    bool exists = false;
    bool readable = false;
    return ReadInterruptedChange(folder, exists, readable).has_value() || !readable;
}

WriteError RollBackInterruptedChange(const std::string& folder, bool& undone) {
    undone = false;
    bool exists = false;
    bool readable = false;
    const auto files = ReadInterruptedChange(folder, exists, readable);
    const std::string journal = JournalPath(folder);
    if (!readable) {
        return Failure(journal);
    }
    if (!exists) {
        return {};
    }
    if (files) {
        if (WriteError misfit = Misfit(folder, *files)) {
            return misfit;
        }
        for (const JournalFile& file : *files) {
            if (WriteError error = RestoreFile(Joined(folder, file.name), file)) {
                return error;
            }
        }
        undone = true;
    }
    return RemoveJournal(folder);
}

WriteError RemoveIdleJournal(const std::string& folder) {
    return HasInterruptedChange(folder) ? WriteError{JournalPath(folder), EBUSY}
                                        : RemoveJournal(folder);
}

}  // namespace layout
