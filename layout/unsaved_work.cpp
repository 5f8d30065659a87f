#include "layout/unsaved_work.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string_view>

#include "dbf/file_io.h"
#include "dbf/file_system.h"
#include "layout/db_layout.h"

namespace layout {

namespace {

constexpr std::string_view kFirstLine = "NorvexDB unsaved work 1\n";
constexpr const char* kFileName = "norvexdb.unsaved";

void PutNumber(std::string& out, std::string_view name, uint64_t value) {
    out.append(name).append(" ").append(std::to_string(value)).append("\n");
}

void PutText(std::string& out, std::string_view name, const std::string& text) {
    PutNumber(out, name, text.size());
    out.append(text).append("\n");
}

// Reads the file front to back; every read is checked against the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_rest(bytes) {}

    bool Literal(std::string_view text) {
        if (m_rest.substr(0, text.size()) != text) {
            return false;
        }
        m_rest.remove_prefix(text.size());
        return true;
    }
    bool Number(std::string_view name, uint64_t& value) {
        if (!Literal(name) || !Literal(" ")) {
            return false;
        }
        const auto [end, error] =
            std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        m_rest.remove_prefix(static_cast<size_t>(end - m_rest.data()));
        return error == std::errc() && Literal("\n");
    }
    bool Text(std::string_view name, std::string& text) {
        uint64_t length = 0;
        if (!Number(name, length) || length > m_rest.size()) {
            return false;
        }
        text.assign(m_rest.substr(0, length));
        m_rest.remove_prefix(length);
        return Literal("\n");
    }
    bool AtEnd() const { return m_rest.empty(); }

private:
    std::string_view m_rest;
};

}  // namespace

std::string UnsavedWorkPath(const std::string& folder) {
    return folder + '/' + kFileName;
}

bool SaveUnsavedWork(const std::string& folder, const UnsavedWork& work) {
    std::string bytes(kFirstLine);
    PutNumber(bytes, "set", static_cast<uint64_t>(work.tableSet));
    PutNumber(bytes, "record", work.record);
    PutText(bytes, "translation", work.translation);
    PutText(bytes, "comment", work.comment);

    FileSystem& fs = FileSystem::Current();
    const std::string path = UnsavedWorkPath(folder);
    const std::string fresh = path + ".new";
    FileHandle handle{fs.Open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
    if (!handle.IsValid()) {
        return false;
    }
    const bool written =
        FileWrite(handle, bytes.data(), static_cast<uint32_t>(bytes.size())) && FileFlush(handle);
    FileClose(handle);
    return written && fs.Rename(fresh.c_str(), path.c_str()) == 0 &&
           fs.FlushFolder(folder.c_str()) == 0;
}

std::optional<UnsavedWork> LoadUnsavedWork(const std::string& folder) {
    std::ifstream in(UnsavedWorkPath(folder), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    Reader reader(bytes);
    UnsavedWork work;
    uint64_t set = 0;
    uint64_t record = 0;
    if (!reader.Literal(kFirstLine) || !reader.Number("set", set) ||
        !reader.Number("record", record) || !reader.Text("translation", work.translation) ||
        !reader.Text("comment", work.comment) || !reader.AtEnd() || set >= kTableSetCount ||
        record > UINT32_MAX) {
        return std::nullopt;
    }
    work.tableSet = static_cast<int>(set);
    work.record = static_cast<uint32_t>(record);
    return work;
}

bool DiscardUnsavedWork(const std::string& folder) {
    return FileSystem::Current().Remove(UnsavedWorkPath(folder).c_str()) == 0 || errno == ENOENT;
}

}  // namespace layout
