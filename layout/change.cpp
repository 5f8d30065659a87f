// The rollback journal. Its layout (little-endian; docs/journal.md):
//   "NXJOURNL"  u32 version (1)  u32 file count
//   per file:   u16 name length, name (a file of the journal's folder), u32 size before the
//               change, u32 range count, per range: u32 offset, u32 length, the bytes before
//   u32         CRC-32 of everything before it
// A journal that does not read whole with its CRC holds no change: no file is touched before
// the journal is durable, so such a journal is what a crash while writing it leaves.
#include "layout/change.h"

#include <fcntl.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "dbf/bytes.h"
#include "dbf/dbf_table.h"
#include "dbf/file_io.h"
#include "dbf/file_system.h"

namespace layout {

namespace {

constexpr char kMagic[8] = {'N', 'X', 'J', 'O', 'U', 'R', 'N', 'L'};
constexpr uint32_t kVersion = 1;
constexpr const char* kJournalName = "norvexdb.journal";

struct JournalRange {
    uint32_t offset;
    std::vector<uint8_t> before;
};

struct JournalFile {
    std::string name;
    uint32_t oldSize;
    std::vector<JournalRange> ranges;
};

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

std::vector<uint8_t> Encode(const std::vector<JournalFile>& files) {
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, kVersion);
    PutU32(out, static_cast<uint32_t>(files.size()));
    for (const JournalFile& file : files) {
        PutU16(out, static_cast<uint16_t>(file.name.size()));
        out.insert(out.end(), file.name.begin(), file.name.end());
        PutU32(out, file.oldSize);
        PutU32(out, static_cast<uint32_t>(file.ranges.size()));
        for (const JournalRange& range : file.ranges) {
            PutU32(out, range.offset);
            PutU32(out, static_cast<uint32_t>(range.before.size()));
            out.insert(out.end(), range.before.begin(), range.before.end());
        }
    }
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

// The files of a journal; nothing when it does not read whole with its CRC.
std::optional<std::vector<JournalFile>> Decode(const std::string& bytes) {
    if (bytes.size() < sizeof kMagic + 12 || std::memcmp(bytes.data(), kMagic, sizeof kMagic)) {
        return std::nullopt;
    }
    const size_t body = bytes.size() - 4;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (LoadU32(data + body) != Crc32(data, body)) {
        return std::nullopt;
    }
    JournalReader reader(std::string_view(bytes).substr(sizeof kMagic, body - sizeof kMagic));
    uint32_t version = 0;
    uint32_t count = 0;
    if (!reader.U32(version) || version != kVersion || !reader.U32(count)) {
        return std::nullopt;
    }
    std::vector<JournalFile> files;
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

// The whole file at path; false when it cannot be read. A missing file reads as absent.
bool ReadWholeFile(const std::string& path, std::string& bytes, bool& exists) {
    exists = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT;
    }
    exists = true;
    const FileHandle handle{fd};
    bytes.assign(FileGetSize(handle), '\0');
    const bool read = FileReadAt(handle, bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    ::close(fd);
    return read;
}

// Writes the file's before-images back, cuts it back to its old size when it grew, and makes
// it durable.
WriteError RestoreFile(const std::string& path, const JournalFile& file) {
    FileSystem& fs = FileSystem::Current();
    errno = 0;
    FileHandle handle{fs.Open(path.c_str(), O_RDWR, 0)};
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

WriteError RemoveJournal(const std::string& path) {
    errno = 0;
    if (FileSystem::Current().Remove(path.c_str()) != 0 && errno != ENOENT) {
        return Failure(path);
    }
    return {};
}

// An interrupted change of folder read from its journal; nothing when there is none.
// readable is false when the journal exists but cannot be read.
std::optional<std::vector<JournalFile>> ReadInterruptedChange(const std::string& folder,
                                                              bool& journalExists, bool& readable) {
    std::string bytes;
    readable = ReadWholeFile(JournalPath(folder), bytes, journalExists);
    return readable && journalExists ? Decode(bytes) : std::nullopt;
}

}  // namespace

std::string WriteError::Describe() const {
    return file + ": " + std::strerror(error);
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
    m_files.push_back(std::make_unique<File>(File{&table, store, path, size, size, {}}));
    return m_files.back().get();
}

bool Change::Plan(bool planned) {
    m_bPlanFailed = m_bPlanFailed || !planned;
    return planned;
}

bool Change::KeepBefore(File& file, uint64_t offset, uint32_t length) {
    const uint64_t end = std::min<uint64_t>(offset + length, file.oldSize);
    if (offset >= end) {
        return true;
    }
    std::vector<uint8_t> before(end - offset);
    const FileHandle handle = file.store ? file.table->GetTextFile() : file.table->GetTableFile();
    if (!FileReadAt(handle, before.data(), static_cast<uint32_t>(before.size()), offset)) {
        return false;
    }
    file.ranges.push_back({offset, std::move(before)});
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
    const uint64_t offset = file != nullptr ? (file->plannedSize + 7) / 8 * 8 : 0;
    if (!Plan(file != nullptr && offset + 4 + length < kFileSeekFailed)) {
        return 0;
    }
    file->plannedSize = offset + 4 + length;
    const auto planned = static_cast<uint32_t>(offset);
    m_steps.push_back({file, [&table, planned, bytes = std::string(text, length)] {
                           return table.AppendText(bytes.data(),
                                                   static_cast<uint32_t>(bytes.size())) == planned;
                       }});
    return planned;
}

bool Change::ReleaseText(CDbfTable& table, uint32_t offset) {
    File* file = table.IsWholeTextBlock(offset) ? Touch(table, true) : nullptr;
    // The release writes header word 1 and the block's first four data bytes.
    if (!Plan(file != nullptr && KeepBefore(*file, 4, 4) && KeepBefore(*file, offset + 4, 4))) {
        return false;
    }
    file->plannedSize = std::max<uint64_t>(file->plannedSize, uint64_t{offset} + 8);
    m_steps.push_back({file, [&table, offset] { return table.ReleaseText(offset); }});
    return true;
}

bool Change::WriteHeader(CDbfTable& table) {
    const bool writable = table.GetMode() == modeMapWrite || table.GetMode() == modeFile;
    File* file = writable ? Touch(table, false) : nullptr;
    if (!Plan(file != nullptr && KeepBefore(*file, 0, kHeaderSize))) {
        return false;
    }
    m_steps.push_back({file, [&table] { return table.WriteHeader(); }});
    return true;
}

std::vector<uint8_t> Change::JournalImage() const {
    std::vector<JournalFile> files;
    for (const auto& file : m_files) {
        JournalFile entry{BaseName(file->path), static_cast<uint32_t>(file->oldSize), {}};
        for (const Range& range : file->ranges) {
            entry.ranges.push_back({static_cast<uint32_t>(range.offset), range.before});
        }
        files.push_back(std::move(entry));
    }
    return Encode(files);
}

WriteError Change::WriteJournal() {
    const std::string path = JournalPath(m_strFolder);
    FileSystem& fs = FileSystem::Current();
    errno = 0;
    // A journal left empty by an earlier change (its removal lost) is taken over.
    m_hJournal = fs.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (m_hJournal < 0) {
        return Failure(path);
    }
    const std::vector<uint8_t> image = JournalImage();
    if (!FileWriteAt(FileHandle{m_hJournal}, image.data(), static_cast<uint32_t>(image.size()),
                     0) ||
        !FileFlush(FileHandle{m_hJournal}) || fs.FlushFolder(m_strFolder.c_str()) != 0) {
        return Failure(path);
    }
    return {};
}

WriteError Change::EmptyJournal() {
    const std::string path = JournalPath(m_strFolder);
    errno = 0;
    if (!FileTruncate(FileHandle{m_hJournal}, 0) || !FileFlush(FileHandle{m_hJournal})) {
        return Failure(path);
    }
    CloseJournal();
    RemoveJournal(path);  // an empty journal left behind holds no change
    return {};
}

void Change::CloseJournal() {
    if (m_hJournal >= 0) {
        FileHandle handle{m_hJournal};
        FileClose(handle);
        m_hJournal = -1;
    }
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
        JournalFile entry{BaseName(file.path), static_cast<uint32_t>(file.oldSize), {}};
        for (const Range& range : file.ranges) {
            entry.ranges.push_back({static_cast<uint32_t>(range.offset), range.before});
        }
        restored = !RestoreFile(file.path, entry) && restored;
        if (file.store) {
            file.table->SetTextFileSize(static_cast<uint32_t>(file.oldSize));
        }
    }
    if (!restored || (m_hJournal >= 0 && EmptyJournal())) {
        cause.undoPending = true;
    }
    CloseJournal();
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
        // No file of the database was touched; the journal holds no durable change.
        CloseJournal();
        RemoveJournal(JournalPath(m_strFolder));
        return error;
    }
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
    return ReadInterruptedChange(folder, exists, readable).has_value() || (exists && !readable);
}

WriteError RollBackInterruptedChange(const std::string& folder, bool& undone) {
    undone = false;
    bool exists = false;
    bool readable = false;
    const auto files = ReadInterruptedChange(folder, exists, readable);
    const std::string journal = JournalPath(folder);
    if (!exists) {
        return {};
    }
    if (!readable) {
        return Failure(journal);
    }
    if (files) {
        for (const JournalFile& file : *files) {
            if (WriteError error = RestoreFile(Joined(folder, file.name), file)) {
                return error;
            }
        }
        undone = true;
    }
    if (WriteError error = RemoveJournal(journal)) {
        return error;
    }
    errno = 0;
    return FileSystem::Current().FlushFolder(folder.c_str()) == 0 ? WriteError{} : Failure(folder);
}

}  // namespace layout
