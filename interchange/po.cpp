// Gettext PO through libgettextpo, which reads and writes whole files in memory. To keep the
// memory flat, the writer hands it a batch of messages at a time and copies what it writes
// for each batch to the output (the header entry, which tells the library the charset, only
// once); the reader cuts the input at entry boundaries and hands it a batch of entries at a
// time. The library reaches the batches through a memory file's /proc/self/fd path.
//
// A unit is a message: msgctxt = id, msgid = source, msgstr = target, "fuzzy" for a
// translation that is not ticked translated, the comment as translator comment, and the
// state bits, the twin and the time stamp as extracted comments. Control characters go as
// control pictures (formats.h): a PO string cannot hold 0x04, gettext's context separator.
// The reader gives a plural entry as its msgid and first msgstr, and skips the header and
// obsolete entries; the header's Project-Id-Version and Language are what the file claims.
#include <gettext-po.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "codepage/cp1251.h"
#include "interchange/formats.h"

namespace interchange {

namespace {

constexpr size_t kBatchMessages = 4096;

// The library reports problems through a handler without a context: the one running call's
// reports go to t_pErrors. Warnings are not kept. The library stops at the end of what it was
// doing after an error, and never reports a fatal error from reading or writing a file whose
// error count it does not limit, so the handler returns in every case.
thread_local std::string* t_pErrors = nullptr;

void KeepError(int severity, po_message_t, const char* file, size_t line, size_t, int,
               const char* text) {
    if (severity == PO_SEVERITY_WARNING || t_pErrors == nullptr || !t_pErrors->empty()) {
        return;
    }
    *t_pErrors = text != nullptr ? text : "error";
    if (file != nullptr && line != static_cast<size_t>(-1)) {
        *t_pErrors = "line " + std::to_string(line) + ": " + *t_pErrors;
    }
}

void KeepError2(int severity, po_message_t message, const char* file, size_t line, size_t column,
                int multiline, const char* text, po_message_t, const char*, size_t, size_t, int,
                const char*) {
    KeepError(severity, message, file, line, column, multiline, text);
}

const po_xerror_handler kHandler = {KeepError, KeepError2};

// Collects the library's errors for as long as it lives.
class ErrorScope {
public:
    explicit ErrorScope(std::string& errors) { t_pErrors = &errors; }
    ~ErrorScope() { t_pErrors = nullptr; }
};

// A file in memory, with a path that the library can open.
class MemoryFile {
public:
    MemoryFile() : m_fd(::memfd_create("norvexdb-po", MFD_CLOEXEC)) {}
    ~MemoryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }
    bool Assign(std::string_view bytes) {
        return ::ftruncate(m_fd, 0) == 0 &&
               ::pwrite(m_fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }
    bool Contents(std::string& bytes) const {
        struct stat info {};
        if (::fstat(m_fd, &info) != 0) {
            return false;
        }
        bytes.resize(static_cast<size_t>(info.st_size));
        return ::pread(m_fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }

private:
    int m_fd;
};

// Frees a file and its messages. The library's po_file_free leaves each message's msgctxt
// behind; setting it to null frees it first, so that memory stays flat over many batches.
void FreeFile(po_file_t& file, po_message_iterator_t& iterator) {
    if (iterator != nullptr) {
        po_message_iterator_free(iterator);
        iterator = nullptr;
    }
    if (file == nullptr) {
        return;
    }
    po_message_iterator_t all = po_message_iterator(file, nullptr);
    while (po_message_t message = po_next_message(all)) {
        po_message_set_msgctxt(message, nullptr);
    }
    po_message_iterator_free(all);
    po_file_free(file);
    file = nullptr;
}

std::string HeaderText(const FileInfo& info) {
    return "Project-Id-Version: " + info.original +
           "\n"
           "Language: " +
           info.targetLanguage +
           "\n"
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "X-Generator: NorvexDB\n";
}

std::string ExtractedComments(const Unit& unit) {
    std::string comments;
    if (const std::string state = StateWords(unit); !state.empty()) {
        comments += state + "\n";
    }
    if (unit.twinOf != 0) {
        comments += "twin of " + std::to_string(unit.twinOf) + "\n";
    }
    if (unit.timestamp != 0) {
        comments += "changed " + IsoTime(unit.timestamp) + "\n";
    }
    return comments;
}

class PoWriter : public UnitWriter {
public:
    PoWriter(std::ostream& out, const FileInfo& info) : m_out(out), m_info(info) {
        if (!m_scratch.IsOpen()) {
            Fail("cannot make a memory file for the PO writer");
        }
    }
    ~PoWriter() override { Discard(); }

    bool Write(const Unit& unit) override {
        if (!m_strError.empty() || (m_file == nullptr && !StartBatch())) {
            return false;
        }
        po_message_t message = po_message_create();
        po_message_set_msgctxt(message, unit.id.c_str());
        po_message_set_msgid(message, ControlsAsPictures(unit.source).c_str());
        po_message_set_msgstr(message, ControlsAsPictures(unit.target).c_str());
        po_message_set_fuzzy(message, !unit.target.empty() && !unit.translated);
        if (!unit.comment.empty()) {
            po_message_set_comments(message, (ControlsAsPictures(unit.comment) + "\n").c_str());
        }
        po_message_set_extracted_comments(message, ExtractedComments(unit).c_str());
        po_message_insert(m_iterator, message);
        return ++m_nBatch < kBatchMessages || WriteBatch();
    }

    bool Finish() override {
        if (!m_strError.empty() || (m_file == nullptr && !StartBatch())) {
            return false;
        }
        return WriteBatch() && (m_out.flush().good() || Fail("cannot write the output"));
    }

private:
    bool StartBatch() {
        m_file = po_file_create();
        m_iterator = po_message_iterator(m_file, nullptr);
        po_message_t header = po_message_create();
        po_message_set_msgid(header, "");
        po_message_set_msgstr(header, HeaderText(m_info).c_str());
        po_message_insert(m_iterator, header);
        m_nBatch = 0;
        return true;
    }

    // Writes the batch through the library and copies it out, the header entry (the first
    // entry, ended by a blank line) only the first time.
    bool WriteBatch() {
        std::string errors;
        {
            ErrorScope scope(errors);
            po_file_write(m_file, m_scratch.Path().c_str(), &kHandler);
        }
        Discard();
        std::string bytes;
        if (!errors.empty() || !m_scratch.Contents(bytes)) {
            return Fail("the PO writer failed: " + (errors.empty() ? "no output" : errors));
        }
        size_t from = 0;
        if (m_bHeaderWritten) {
            const size_t blank = bytes.find("\n\n");
            from = blank == std::string::npos ? bytes.size() : blank + 2;
        }
        if (m_bHeaderWritten && from < bytes.size()) {
            m_out.put('\n');
        }
        m_out.write(bytes.data() + from, static_cast<std::streamsize>(bytes.size() - from));
        m_bHeaderWritten = true;
        return m_out.good() ? true : Fail("cannot write the output");
    }

    void Discard() { FreeFile(m_file, m_iterator); }

    std::ostream& m_out;
    FileInfo m_info;
    MemoryFile m_scratch;
    po_file_t m_file = nullptr;
    po_message_iterator_t m_iterator = nullptr;
    size_t m_nBatch = 0;
    bool m_bHeaderWritten = false;
};

// Cuts a PO file into batches of whole entries. An entry ends where the next one begins: at a
// comment, msgctxt or msgid line after a msgstr.
class EntryBatches {
public:
    explicit EntryBatches(const std::string& path) : m_in(path, std::ios::binary) {}

    bool IsOpen() const { return m_in.is_open(); }
    bool Failed() const { return m_in.bad(); }
    // The line of the input where the last batch began.
    size_t FirstLine() const { return m_nFirstLine; }
    // The bytes of the input taken into batches so far.
    uint64_t Position() const { return m_nBytes; }

    // The next batch of about count entries; false when the input is used up.
    bool Next(size_t count, std::string& batch) {
        batch.clear();
        m_nFirstLine = m_nLine + 1 - (m_bPending ? 1 : 0);
        if (m_bPending) {
            batch = m_strPending + "\n";
            m_bPending = false;
        }
        size_t entries = 0;
        bool inMsgstr = false;
        std::string line;
        while (std::getline(m_in, line)) {
            ++m_nLine;
            m_nBytes += line.size() + 1;
            const bool starts = line.starts_with("#") || line.starts_with("msgctxt") ||
                                (line.starts_with("msgid") && !line.starts_with("msgid_plural"));
            if (starts && inMsgstr) {
                inMsgstr = false;
                if (++entries == count) {
                    m_strPending = std::move(line);
                    m_bPending = true;
                    return true;
                }
            }
            inMsgstr = inMsgstr || line.starts_with("msgstr");
            batch += line;
            batch += '\n';
        }
        return !batch.empty();
    }

private:
    std::ifstream m_in;
    std::string m_strPending;
    bool m_bPending = false;
    size_t m_nLine = 0;
    size_t m_nFirstLine = 1;
    uint64_t m_nBytes = 0;
};

// A unit's id: our files give it as the context; translate-toolkit's xliff2po keeps an XLIFF
// unit's id as the entry's only source reference ("#: 492", a record number without a line)
// and makes a context of it only for some entries, where it may repeat it ("492492").
std::string IdOf(po_message_t message) {
    const po_filepos_t reference = po_message_filepos(message, 0);
    if (reference != nullptr && po_message_filepos(message, 1) == nullptr &&
        po_filepos_start_line(reference) == static_cast<size_t>(-1) &&
        RecordNumberOf(po_filepos_file(reference))) {
        return po_filepos_file(reference);
    }
    const char* context = po_message_msgctxt(message);
    return context != nullptr ? context : "";
}

std::string Upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The charset the header names; empty when it names none.
std::string Charset(po_file_t file) {
    const char* header = po_file_domain_header(file, nullptr);
    char* type = header != nullptr ? po_header_field(header, "Content-Type") : nullptr;
    std::string charset;
    if (type != nullptr) {
        const char* at = std::strstr(type, "charset=");
        charset = at != nullptr ? at + std::strlen("charset=") : "";
        std::free(type);
    }
    return Upper(charset);
}

// The charset named in the first entry of a PO text (the header), as written there; empty when
// none is seen. The library's reader aborts the program on some bytes under the charsets it
// converts with a state of their own (CP1255 among them), so a file in a charset this reader
// does not take is refused before the library sees it.
std::string CharsetInText(std::string_view text) {
    const size_t header = text.find("msgid ");
    const std::string_view entry =
        text.substr(0, header == std::string_view::npos ? 0 : text.find("\nmsgid ", header));
    constexpr std::string_view kCharset = "charset=";
    const size_t at = entry.find(kCharset);
    if (at == std::string_view::npos) {
        return {};
    }
    size_t end = at + kCharset.size();
    while (end < entry.size() && (std::isalnum(static_cast<unsigned char>(entry[end])) ||
                                  std::strchr("-_.:", entry[end]) != nullptr)) {
        ++end;
    }
    return Upper(std::string(entry.substr(at + kCharset.size(), end - at - kCharset.size())));
}

// The charsets this reader takes: UTF-8 and its ASCII, code page 1251, and the template's
// placeholder.
bool IsReadCharset(const std::string& charset) {
    return charset.empty() || charset == "UTF-8" || charset == "ASCII" || charset == "CP1251" ||
           charset == "WINDOWS-1251" || charset == "CHARSET";
}

class PoReader : public UnitReader {
public:
    explicit PoReader(const std::string& path) : m_strPath(path), m_batches(path) {
        if (!m_batches.IsOpen()) {
            Fail(path + ": cannot be opened");
        } else if (!m_scratch.IsOpen()) {
            Fail("cannot make a memory file for the PO reader");
        }
    }
    ~PoReader() override { Discard(); }

    uint64_t Position() const override { return m_batches.Position(); }

    bool Next(Unit& unit) override {
        unit = Unit{};
        while (m_strError.empty()) {
            po_message_t message = m_iterator != nullptr ? po_next_message(m_iterator) : nullptr;
            if (message == nullptr) {
                if (!ReadBatch()) {
                    return false;
                }
                continue;
            }
            if (po_message_is_obsolete(message) ||
                (po_message_msgctxt(message) == nullptr && po_message_msgid(message)[0] == '\0')) {
                continue;  // the header entry, or an entry that is no longer used
            }
            unit.id = IdOf(message);
            if (po_message_is_fuzzy(message)) {
                unit.notFinal = "fuzzy";
            }
            unit.source = Text(po_message_msgid(message));
            unit.target = Text(po_message_msgid_plural(message) != nullptr
                                   ? po_message_msgstr_plural(message, 0)
                                   : po_message_msgstr(message));
            std::string comment = Text(po_message_comments(message));
            if (comment.ends_with('\n')) {
                comment.pop_back();
            }
            unit.comment = std::move(comment);
            return true;
        }
        return false;
    }

private:
    // A text in UTF-8: a file in code page 1251 is converted, UTF-8 and ASCII taken as is;
    // control pictures are turned back into the characters.
    std::string Text(const char* text) const {
        if (text == nullptr) {
            return {};
        }
        return PicturesAsControls(m_bCp1251 ? cp1251::ToUtf8(text) : std::string(text));
    }

    bool ReadBatch() {
        Discard();
        std::string batch;
        if (!m_batches.Next(kBatchMessages, batch)) {
            return m_batches.Failed() ? Fail(m_strPath + ": cannot be read") : false;
        }
        if (m_bFirstBatch) {
            if (const std::string charset = CharsetInText(batch); !IsReadCharset(charset)) {
                return Fail(m_strPath + ": the charset " + charset + " is not supported");
            }
        }
        std::string errors;
        if (!m_scratch.Assign(batch)) {
            return Fail("cannot fill a memory file for the PO reader");
        }
        {
            ErrorScope scope(errors);
            m_file = po_file_read(m_scratch.Path().c_str(), &kHandler);
        }
        if (m_file == nullptr || !errors.empty()) {
            return Fail(m_strPath + ": " + Relocated(errors.empty() ? "cannot be read" : errors));
        }
        if (m_bFirstBatch) {
            m_bFirstBatch = false;
            ReadClaims();
            const std::string charset = Charset(m_file);
            m_bCp1251 = charset == "CP1251" || charset == "WINDOWS-1251";
            if (!IsReadCharset(charset)) {
                return Fail(m_strPath + ": the charset " + charset + " is not supported");
            }
        }
        m_iterator = po_message_iterator(m_file, nullptr);
        return true;
    }

    // The header's Project-Id-Version (our files name their set there) and Language.
    void ReadClaims() {
        m_claims.recordIds = true;
        const char* header = po_file_domain_header(m_file, nullptr);
        if (header == nullptr) {
            return;
        }
        for (const auto& [field, claim] : {std::pair{"Project-Id-Version", &m_claims.original},
                                           std::pair{"Language", &m_claims.targetLanguage}}) {
            if (char* value = po_header_field(header, field)) {
                *claim = value;
                std::free(value);
            }
        }
    }

    // "line 3: ..." of a batch as the line of the file.
    std::string Relocated(const std::string& error) const {
        size_t line = 0;
        if (std::sscanf(error.c_str(), "line %zu:", &line) != 1) {
            return error;
        }
        const size_t colon = error.find(':');
        return "line " + std::to_string(line + m_batches.FirstLine() - 1) + error.substr(colon);
    }

    void Discard() { FreeFile(m_file, m_iterator); }

    std::string m_strPath;
    EntryBatches m_batches;
    MemoryFile m_scratch;
    po_file_t m_file = nullptr;
    po_message_iterator_t m_iterator = nullptr;
    bool m_bFirstBatch = true;
    bool m_bCp1251 = false;
};

}  // namespace

std::unique_ptr<UnitWriter> MakePoWriter(std::ostream& out, const FileInfo& info) {
    return std::make_unique<PoWriter>(out, info);
}

std::unique_ptr<UnitReader> OpenPoReader(const std::string& path) {
    return std::make_unique<PoReader>(path);
}

}  // namespace interchange
