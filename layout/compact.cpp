// The marker's layout (text, one line each):
//   norvexdb compact 2
//   TARGET<TAB>NEW<TAB>BACKUP<TAB>SIZE   one line per file to replace; BACKUP empty for none;
//                                        SIZE the new file's size in bytes, in decimal
//   crc32 XXXXXXXX                       CRC-32 of every byte before this line, 8 hex digits
// Names are plain files of the marker's folder. The marker is written whole under a temporary
// name and renamed into place, so a marker that does not read whole was damaged afterwards:
// nothing is done with it. Nor is anything done with a marker that reads whole but does not fit
// the folder: a target that is not a Link file of the database, a new file or backup not named
// after its target, a set with one of its two Link files and not the other, or a new file (or,
// once renamed, its target) of another size than the marker records.
#include "layout/compact.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

#include "dbf/bytes.h"
#include "dbf/file_io.h"
#include "dbf/file_system.h"
#include "layout/block_bits.h"
#include "layout/database_files.h"
#include "layout/db_layout.h"
#include "layout/set_reader.h"
#include "layout/store_view.h"

namespace layout {

namespace {

constexpr const char* kMarkerName = "norvexdb.compact";
constexpr const char* kMarkerFirstLine = "norvexdb compact 2";
constexpr const char* kCrcLead = "crc32 ";
constexpr const char* kNewSuffix = ".new";
constexpr const char* kBackupSuffix = ".bak";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr size_t kWriteChunk = size_t{1} << 20;
// Problems listed per file when compact refuses a set; the check command lists them all.
constexpr uint32_t kProblemsShown = 20;

WriteError Failure(const std::string& file) {
    return WriteError{file, errno != 0 ? errno : EIO};
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
    return folder + '/' + name;
}

// Removes a file if it is there; the failure is not looked at (what is left is tidied up at
// the next start).
void RemoveIfThere(const std::string& path) {
    if (Exists(path)) {
        FileSystem::Current().Remove(path.c_str());
    }
}

WriteError FlushFolder(const std::string& folder) {
    errno = 0;
    return FileSystem::Current().FlushFolder(folder.c_str()) == 0 ? WriteError{} : Failure(folder);
}

WriteError Rename(const std::string& from, const std::string& to) {
    errno = 0;
    return FileSystem::Current().Rename(from.c_str(), to.c_str()) == 0 ? WriteError{}
                                                                       : Failure(from);
}

uint32_t Crc32(const std::string& bytes) {
    return static_cast<uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// A file written from the start, in chunks, through FileSystem::Current(), then made durable.
class NewFile {
public:
    explicit NewFile(std::string path) : m_strPath(std::move(path)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() { Close(); }

    // Creates the file, replacing one of its name, with the permissions and owner of like
    // (when the system allows the owner).
    WriteError Create(const struct stat& like) {
        errno = 0;
        m_hFile.fd = FileSystem::Current().Open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                                like.st_mode & 07777);
        if (!m_hFile.IsValid()) {
            return Failure(m_strPath);
        }
        // The mode without the process's umask; the owner only where the system lets us.
        if (::fchmod(m_hFile.fd, like.st_mode & 07777) != 0) {
            return Failure(m_strPath);
        }
        [[maybe_unused]] const int owned = ::fchown(m_hFile.fd, like.st_uid, like.st_gid);
        m_buffer.reserve(kWriteChunk);
        return {};
    }
    WriteError Append(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        while (size > 0) {
            const size_t part = std::min(size, kWriteChunk - m_buffer.size());
            m_buffer.insert(m_buffer.end(), bytes, bytes + part);
            bytes += part;
            size -= part;
            if (m_buffer.size() == kWriteChunk) {
                if (WriteError error = WriteBuffer()) {
                    return error;
                }
            }
        }
        return {};
    }
    WriteError AppendZeros(size_t count) {
        static const uint8_t kZeros[8] = {};
        return Append(kZeros, count);
    }
    // Writes what is buffered, makes the file durable and closes it.
    WriteError Finish() {
        if (WriteError error = WriteBuffer()) {
            return error;
        }
        errno = 0;
        if (!FileFlush(m_hFile)) {
            return Failure(m_strPath);
        }
        errno = 0;
        return FileClose(m_hFile) ? WriteError{} : Failure(m_strPath);
    }

private:
    WriteError WriteBuffer() {
        errno = 0;
        if (!m_buffer.empty() &&
            !FileWrite(m_hFile, m_buffer.data(), static_cast<uint32_t>(m_buffer.size()))) {
            return Failure(m_strPath);
        }
        m_buffer.clear();
        return {};
    }
    void Close() {
        if (m_hFile.IsValid()) {
            FileClose(m_hFile);
        }
    }

    std::string m_strPath;
    FileHandle m_hFile;
    std::vector<uint8_t> m_buffer;
};

// One file to replace: names in the marker's folder, and the new file's size.
struct Replacement {
    std::string target;
    std::string replacement;
    std::string backup;  // empty: the old file is not kept
    uint64_t size = 0;
};

std::string EncodeMarker(const std::vector<Replacement>& replacements) {
    std::string text = std::string(kMarkerFirstLine) + '\n';
    for (const Replacement& r : replacements) {
        text += r.target + '\t' + r.replacement + '\t' + r.backup + '\t' + std::to_string(r.size) +
                '\n';
    }
    char crc[32];
    std::snprintf(crc, sizeof crc, "%s%08x\n", kCrcLead, Crc32(text));
    return text + crc;
}

bool IsPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::optional<std::vector<Replacement>> DecodeMarker(const std::string& text) {
    const size_t crcAt = text.rfind(kCrcLead);
    if (crcAt == std::string::npos || (crcAt > 0 && text[crcAt - 1] != '\n')) {
        return std::nullopt;
    }
    char expected[16];
    std::snprintf(expected, sizeof expected, "%08x\n", Crc32(text.substr(0, crcAt)));
    if (text.compare(crcAt + std::strlen(kCrcLead), std::string::npos, expected) != 0) {
        return std::nullopt;
    }
    std::istringstream lines(text.substr(0, crcAt));
    std::string line;
    if (!std::getline(lines, line) || line != kMarkerFirstLine) {
        return std::nullopt;
    }
    std::vector<Replacement> replacements;
    while (std::getline(lines, line)) {
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');) {
            columns.push_back(column);
        }
        if (columns.size() != 4 || columns[3].empty() ||
            columns[3].find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        Replacement r{columns[0], columns[1], columns[2],
                      std::strtoull(columns[3].c_str(), nullptr, 10)};
        if (!IsPlainName(r.target) || !IsPlainName(r.replacement) ||
            (!r.backup.empty() && !IsPlainName(r.backup))) {
            return std::nullopt;
        }
        replacements.push_back(std::move(r));
    }
    return replacements;
}

uint64_t SizeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
               ? static_cast<uint64_t>(st.st_size)
               : UINT64_MAX;
}

// Writes the marker under a temporary name, makes it durable and renames it into place: the
// moment from which the new files stand.
WriteError WriteMarker(const std::string& folder, const std::vector<Replacement>& replacements) {
    const std::string marker = CompactMarkerPath(folder);
    const std::string temporary = marker + kTemporarySuffix;
    struct stat like {};
    like.st_mode = 0644;
    like.st_uid = ::getuid();
    like.st_gid = ::getgid();
    NewFile file(temporary);
    const std::string text = EncodeMarker(replacements);
    WriteError error = file.Create(like);
    if (!error) {
        error = file.Append(text.data(), text.size());
    }
    if (!error) {
        error = file.Finish();
    }
    if (!error) {
        error = Rename(temporary, marker);
    }
    if (error) {
        RemoveIfThere(temporary);
        return error;
    }
    // From the rename on the replacement is carried out, at once or at the next start.
    if (WriteError flushed = FlushFolder(folder)) {
        flushed.undoPending = true;
        return flushed;
    }
    return {};
}

// Carries the replacements out; each step can be taken again after a crash: a replacement whose
// new file is gone is done, one whose old file is gone has been backed up.
WriteError Replace(const std::string& folder, const std::vector<Replacement>& replacements) {
    for (const Replacement& r : replacements) {
        const std::string target = Joined(folder, r.target);
        const std::string replacement = Joined(folder, r.replacement);
        if (!Exists(replacement)) {
            continue;
        }
        if (!r.backup.empty() && Exists(target)) {
            if (WriteError error = Rename(target, Joined(folder, r.backup))) {
                return error;
            }
        }
        if (WriteError error = Rename(replacement, target)) {
            return error;
        }
    }
    if (WriteError error = FlushFolder(folder)) {
        return error;
    }
    errno = 0;
    if (FileSystem::Current().Remove(CompactMarkerPath(folder).c_str()) != 0) {
        return Failure(CompactMarkerPath(folder));
    }
    return FlushFolder(folder);
}

// The Link files of a set in a database folder, as compact names them.
std::vector<std::string> LinkFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const TableSet& set : kTableSets) {
        for (const char* path : {set.link.dbf, set.link.dbv}) {
            files.push_back(ResolvePath(Joined(folder, FileName(path)).c_str()));
        }
    }
    return files;
}

// Why the replacements of a marker do not fit the folder's files; empty when they do.
WriteError Misfit(const std::string& folder, const std::vector<Replacement>& replacements) {
    const std::string marker = CompactMarkerPath(folder);
    const std::vector<std::string> linkFiles = LinkFilesIn(folder);
    std::vector<bool> listed(linkFiles.size(), false);
    for (const Replacement& r : replacements) {
        const auto it = std::find_if(linkFiles.begin(), linkFiles.end(),
                                     [&](const auto& path) { return FileName(path) == r.target; });
        if (it == linkFiles.end() || listed[it - linkFiles.begin()]) {
            return WriteError::Invalid(marker, "names " + r.target +
                                                   ", which is no Link file of the database or "
                                                   "is named twice");
        }
        listed[it - linkFiles.begin()] = true;
        if (r.replacement != r.target + kNewSuffix ||
            (!r.backup.empty() && r.backup != r.target + kBackupSuffix)) {
            return WriteError::Invalid(marker, "names files not named after " + r.target);
        }
        const std::string replacement = Joined(folder, r.replacement);
        const uint64_t size =
            Exists(replacement) ? SizeOf(replacement) : SizeOf(Joined(folder, r.target));
        if (size != r.size) {
            return WriteError::Invalid(
                Exists(replacement) ? replacement : Joined(folder, r.target),
                "is not of the " + std::to_string(r.size) +
                    " bytes the compact marker records; the compact that a crash interrupted "
                    "cannot be finished (remove " +
                    marker + " to keep the old files)");
        }
    }
    // A set's table and store are replaced together or not at all.
    for (size_t i = 0; i + 1 < listed.size(); i += 2) {
        if (listed[i] != listed[i + 1]) {
            return WriteError::Invalid(marker, "names one of the two Link files of a set");
        }
    }
    return {};
}

// Reports fractions of one stretch of the whole work: [from, from + share).
std::function<void(double)> Stretch(const std::function<void(double)>& progress, double from,
                                    double share) {
    if (!progress) {
        return {};
    }
    return [&progress, from, share](double done) { progress(from + done * share); };
}

// The compaction of one set: its old Link table, open read-only all along, and the plan.
class SetCompactor {
public:
    SetCompactor(const std::string& root, int set)
        : m_files(SetFilesOf(root, set)),
          m_strNewDbf(m_files.link.dbf + kNewSuffix),
          m_strNewDbv(m_files.link.dbv + kNewSuffix) {
        m_result.set = set;
        m_result.store = m_files.link.dbv;
    }
    ~SetCompactor() {
        if (!m_bCommitted) {
            RemoveIfThere(m_strNewDbf);
            RemoveIfThere(m_strNewDbv);
        }
    }

    const SetFiles& Files() const { return m_files; }
    const SetCompaction& Result() const { return m_result; }
    bool IsRefused() const { return m_result.IsRefused(); }
    bool HasSomethingToFree() const { return m_result.bytesAfter < m_result.bytesBefore; }

    // Opens the old Link table, and keeps it open until the compactor goes.
    ReadFailure Open() {
        m_openFailure = OpenReadOnly(m_link, m_files.link);
        return m_openFailure;
    }

    // Takes from the check of the set the damage of its Link files, which leaves the set alone,
    // and plans the new store of a set without any.
    void Judge(const IntegrityReport& checked) {
        m_result.damage =
            checked.DamageOf({FileName(m_files.link.dbf), FileName(m_files.link.dbv)});
        if (m_openFailure && m_result.damage.IsSound()) {
            m_result.damage.problems.push_back(
                {FileName(m_openFailure.file), 0, "", m_openFailure.reason});
        }
        m_result.bytesBefore = m_result.bytesAfter = StoreView(m_link).Size();
        if (!IsRefused()) {
            Plan();
        }
    }

    // Writes the new store and Link table beside the old ones and makes them durable (their
    // names are made durable by the caller).
    WriteError Write() {
        struct stat dbf {};
        struct stat dbv {};
        errno = 0;
        if (::stat(m_files.link.dbf.c_str(), &dbf) != 0) {
            return Failure(m_files.link.dbf);
        }
        if (::stat(m_files.link.dbv.c_str(), &dbv) != 0) {
            return Failure(m_files.link.dbv);
        }
        if (WriteError error = WriteStore(dbv)) {
            return error;
        }
        return WriteTable(dbf);
    }

    // The new files checked as check checks a set, without damage, and compared with the old:
    // every record's texts the same bytes, every other byte of the Link table the same.
    IntegrityReport Verify(const IntegrityOptions& options) const {
        SetFiles files = m_files;
        files.link = {m_strNewDbf, m_strNewDbv};
        IntegrityReport report =
            CheckTableSet(files, options).DamageOf({FileName(m_strNewDbf), FileName(m_strNewDbv)});
        if (!report.IsSound()) {
            return report;
        }
        CDbfTable written;
        if (ReadFailure failure = OpenReadOnly(written, files.link)) {
            report.problems.push_back({FileName(failure.file), 0, "", failure.reason});
        } else if (const std::optional<Problem> difference = Compare(written)) {
            report.problems.push_back(*difference);
        }
        return report;
    }

    std::vector<Replacement> Replacements(bool keepBackup) const {
        std::vector<Replacement> replacements;
        for (const std::string& target : {m_files.link.dbv, m_files.link.dbf}) {
            const std::string name = FileName(target);
            replacements.push_back({name, name + kNewSuffix,
                                    keepBackup ? name + kBackupSuffix : std::string(),
                                    SizeOf(target + kNewSuffix)});
        }
        return replacements;
    }

    // From the marker on, the new files are not removed but put in place.
    void Commit() {
        m_bCommitted = true;
        m_result.rewritten = true;
    }

private:
    // Plans the new store: the blocks the records name, in their order, each at the next
    // multiple of 8 after the one before.
    void Plan() {
        const StoreView store(m_link);
        const LinkFields fields(m_link);
        m_named = std::make_unique<BlockBits>(store.Size());
        for (uint32_t n = 1; n <= m_link.GetRecordCount(); ++n) {
            const uint8_t* record = MappedRecord(m_link, n);
            for (const IntegerField* field : {&fields.text, &fields.comment}) {
                // The check has found every offset 0 or a whole block; a store that changed
                // since would fail the verification of the new files.
                if (const uint32_t offset = field->Read(record); store.IsWholeBlock(offset)) {
                    m_named->Set(offset);
                }
            }
        }
        m_named->CountRanks();
        uint64_t end = dbf_format::kTextHeaderSize;
        m_named->ForEach([&](uint32_t offset) {
            const auto at = static_cast<uint32_t>(dbf_format::NextBlockOffset(end));
            m_newOffsets.push_back(at);
            end = dbf_format::BlockEnd(at, store.BlockLength(offset));
        });
        m_result.bytesAfter = end;
        m_result.blocks = static_cast<uint32_t>(m_newOffsets.size());
    }

    uint32_t NewOffset(uint32_t offset) const {
        return m_named->Has(offset) ? m_newOffsets[m_named->Rank(offset)] : 0;
    }

    WriteError WriteStore(const struct stat& like) {
        const StoreView store(m_link);
        NewFile file(m_strNewDbv);
        uint8_t header[dbf_format::kTextHeaderSize] = {};
        StoreU32(header, store.Word0());
        WriteError error = file.Create(like);
        if (!error) {
            error = file.Append(header, sizeof header);
        }
        uint64_t end = dbf_format::kTextHeaderSize;
        size_t next = 0;
        m_named->ForEach([&](uint32_t offset) {
            const std::string_view block = store.BlockBytes(offset);
            const uint64_t at = m_newOffsets[next++];
            if (!error) {
                error = file.AppendZeros(at - end);
            }
            if (!error) {
                error = file.Append(block.data(), block.size());
            }
            end = at + block.size();
        });
        return error ? error : file.Finish();
    }

    WriteError WriteTable(const struct stat& like) {
        std::vector<uint8_t> bytes(m_link.GetData(), m_link.GetData() + m_link.GetDataLength());
        const LinkFields fields(m_link);
        const uint64_t first = m_link.GetHeaderLength();
        const uint32_t length = m_link.GetRecordLength();
        for (uint32_t n = 1; n <= m_link.GetRecordCount(); ++n) {
            uint8_t* record = bytes.data() + first + uint64_t{n - 1} * length;
            for (const IntegerField* field : {&fields.text, &fields.comment}) {
                if (*field) {
                    field->Field()->SetUInt32(record, NewOffset(field->Read(record)));
                }
            }
        }
        NewFile file(m_strNewDbf);
        WriteError error = file.Create(like);
        if (!error) {
            error = file.Append(bytes.data(), bytes.size());
        }
        return error ? error : file.Finish();
    }

    // The first difference between the written Link files and the old ones beyond the text
    // offsets, or between the texts the offsets name.
    std::optional<Problem> Compare(const CDbfTable& written) const {
        const std::string file = FileName(m_strNewDbf);
        if (written.GetDataLength() != m_link.GetDataLength() ||
            std::memcmp(written.GetData(), m_link.GetData(), m_link.GetHeaderLength()) != 0) {
            return Problem{file, 0, "", "differs from the old Link table in its header"};
        }
        const StoreView oldStore(m_link);
        const StoreView newStore(written);
        const LinkFields oldFields(m_link);
        const LinkFields newFields(written);
        const std::pair<const IntegerField&, const IntegerField&> textFields[] = {
            {oldFields.text, newFields.text}, {oldFields.comment, newFields.comment}};
        std::vector<uint8_t> image(m_link.GetRecordLength());
        for (uint32_t n = 1; n <= m_link.GetRecordCount(); ++n) {
            const uint8_t* before = MappedRecord(m_link, n);
            const uint8_t* after = MappedRecord(written, n);
            std::memcpy(image.data(), after, image.size());
            for (const auto& [oldField, newField] : textFields) {
                const uint32_t oldOffset = oldField.Read(before);
                const uint32_t newOffset = newField.Read(after);
                if (oldStore.BlockBytes(oldOffset) != newStore.BlockBytes(newOffset) ||
                    (oldOffset == 0) != (newOffset == 0)) {
                    return Problem{file, n, newField.Name(), "names another text than before"};
                }
                if (newField) {
                    newField.Field()->SetUInt32(image.data(), oldOffset);
                }
            }
            if (std::memcmp(image.data(), before, image.size()) != 0) {
                return Problem{file, n, "", "differs from the old record beyond its offsets"};
            }
        }
        return std::nullopt;
    }

    SetFiles m_files;
    std::string m_strNewDbf;
    std::string m_strNewDbv;
    CDbfTable m_link;
    ReadFailure m_openFailure;
    std::unique_ptr<BlockBits> m_named;
    std::vector<uint32_t> m_newOffsets;  // the new offset of each named block, in their order
    SetCompaction m_result;
    bool m_bCommitted = false;
};

}  // namespace

std::string CompactMarkerPath(const std::string& folder) {
    return Joined(folder, kMarkerName);
}

bool HasInterruptedCompact(const std::string& folder) {
    return Exists(CompactMarkerPath(folder));
}

WriteError FinishInterruptedCompact(const std::string& folder, bool& finished) {
    finished = false;
    const std::string marker = CompactMarkerPath(folder);
    if (!Exists(marker)) {
        RemoveIfThere(marker + kTemporarySuffix);
        for (const std::string& file : LinkFilesIn(folder)) {
            RemoveIfThere(file + kNewSuffix);
        }
        return {};
    }
    std::string text;
    errno = 0;
    const int fd = ::open(marker.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Failure(marker);
    }
    FileHandle handle{fd};
    text.assign(FileGetSize(handle), '\0');
    const bool read = FileReadAt(handle, text.data(), static_cast<uint32_t>(text.size()), 0);
    FileClose(handle);
    const std::optional<std::vector<Replacement>> replacements =
        read ? DecodeMarker(text) : std::nullopt;
    if (!replacements) {
        return WriteError{marker, read ? EBADMSG : EIO};
    }
    if (WriteError misfit = Misfit(folder, *replacements)) {
        return misfit;
    }
    if (WriteError error = Replace(folder, *replacements)) {
        return error;
    }
    finished = true;
    return {};
}

CompactReport Compact(const Database& database, const std::vector<int>& sets,
                      const CompactOptions& options) {
    CompactReport report;
    const std::string& root = database.Root();
    const std::string& folder = database.Folder();
    if (!options.dryRun && !database.IsWritable()) {
        report.error = WriteError{folder, EBADF};
        return report;
    }
    // The check of every set, then each set's writing and its verification, a share each.
    const double share = 1.0 / static_cast<double>(2 * sets.size() + 1);
    std::vector<std::unique_ptr<SetCompactor>> compactors;
    std::vector<SetFiles> files;
    for (const int set : sets) {
        compactors.push_back(std::make_unique<SetCompactor>(root, set));
        compactors.back()->Open();
        files.push_back(compactors.back()->Files());
    }
    const IntegrityReport checked =
        CheckTableSets(files, {kProblemsShown, Stretch(options.progress, 0, share)});
    for (const auto& compactor : compactors) {
        compactor->Judge(checked);
        report.sets.push_back(compactor->Result());
    }
    if (options.dryRun) {
        return report;
    }
    std::vector<Replacement> replacements;
    for (size_t i = 0; i < compactors.size(); ++i) {
        SetCompactor& compactor = *compactors[i];
        if (compactor.IsRefused() || !compactor.HasSomethingToFree()) {
            continue;
        }
        if (options.progress) {
            options.progress((2 * i + 1) * share);
        }
        if ((report.error = compactor.Write())) {
            return report;
        }
        if ((report.error = FlushFolder(folder))) {
            return report;
        }
        report.problems = compactor.Verify(
            {kProblemsShown, Stretch(options.progress, (2 * i + 2) * share, share)});
        if (!report.problems.IsSound()) {
            return report;
        }
        const std::vector<Replacement> set = compactor.Replacements(options.keepBackup);
        replacements.insert(replacements.end(), set.begin(), set.end());
    }
    if (replacements.empty()) {
        return report;
    }
    report.error = WriteMarker(folder, replacements);
    if (report.error && !report.error.undoPending) {
        return report;
    }
    for (auto& compactor : compactors) {
        if (!compactor->IsRefused() && compactor->HasSomethingToFree()) {
            compactor->Commit();
        }
    }
    if (!report.error) {
        // Readers that open the set meanwhile wait for both files of each set to be in place.
        const ChangeUnderWay renaming(folder);
        report.error = Replace(folder, replacements);
        report.error.undoPending = static_cast<bool>(report.error);
    }
    report.sets.clear();
    for (const auto& compactor : compactors) {
        report.sets.push_back(compactor->Result());
    }
    return report;
}

}  // namespace layout
