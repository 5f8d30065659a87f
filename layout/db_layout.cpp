#include "layout/db_layout.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "dbf/bytes.h"

namespace layout {

std::string ResolvePath(const char* path) {
    std::string exact(path != nullptr ? path : "");
    struct stat st {};
    if (exact.empty() || ::stat(exact.c_str(), &st) == 0) {
        return exact;
    }
    const size_t slash = exact.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : exact.substr(0, slash);
    const std::string name = exact.substr(slash == std::string::npos ? 0 : slash + 1);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return exact;
    }
    // Directory order is arbitrary; the smallest matching name makes the choice repeatable
    // when several files differ only in case.
    std::string found;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (CompareNoCase(entry->d_name, name.c_str()) == 0 &&
            (found.empty() || found > entry->d_name)) {
            found = entry->d_name;
        }
    }
    if (found.empty()) {
        return exact;
    }
    return slash == std::string::npos ? found : folder + '/' + found;
}

uint32_t MakeTimestamp(std::time_t utc) {
    std::tm t{};
    if (::gmtime_r(&utc, &t) == nullptr || t.tm_year < 80) {
        return (1u << 5 | 1u) << 16;
    }
    if (t.tm_year > 207) {
        return 0xFF9FBF7Du;  // 2107-12-31 23:59:58
    }
    const uint32_t date =
        static_cast<uint32_t>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    const uint32_t time = static_cast<uint32_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    return date << 16 | time;
}

DateTime DecodeTimestamp(uint32_t stamp) {
    const uint32_t date = stamp >> 16;
    const uint32_t time = stamp & 0xFFFF;
    return DateTime{static_cast<int>(1980 + (date >> 9)), static_cast<int>((date >> 5) & 0x0F),
                    static_cast<int>(date & 0x1F),        static_cast<int>(time >> 11),
                    static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2)};
}

}  // namespace layout
