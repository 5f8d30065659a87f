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

uint32_t ReadFieldUInt32(CDbfTable* table, uint32_t record, const char* field) {
    CDbfField* f = table != nullptr ? table->FindField(field) : nullptr;
    const uint8_t* bytes = f != nullptr ? table->GetRecord(record) : nullptr;
    return bytes != nullptr ? f->GetUInt32(bytes) : 0;
}

std::string ReadStoredText(CDbfTable* table, uint32_t record, const char* field) {
    const uint32_t offset = ReadFieldUInt32(table, record, field);
    if (offset == 0) {
        return {};
    }
    uint32_t length = 0;
    const std::unique_ptr<char[]> text = table->ReadText(offset, length);
    return text ? std::string(text.get()) : std::string();
}

std::string ReadMappedText(CDbfTable* table, uint32_t record, const char* field) {
    CDbfField* f = table != nullptr ? table->FindField(field) : nullptr;
    const uint8_t* bytes = f != nullptr ? table->GetRecord(record) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    const char* text = table->GetMappedText(f->GetUInt32(bytes));
    return text != nullptr ? std::string(text) : std::string();
}

bool ReadLinkRecord(CDbfTable* english, CDbfTable* link, uint32_t n, LinkRecordView& view) {
    if (english == nullptr || link == nullptr) {
        return false;
    }
    CDbfField* recordNum = link->FindField(kLinkRecordNum);
    CDbfField* linkTo = link->FindField(kLinkLinkTo);
    CDbfField* block = link->FindField(kLinkBlock);
    CDbfField* flags = link->FindField(kLinkFlags);
    CDbfField* timestamp = link->FindField(kLinkTimestamp);
    const uint8_t* record = link->GetRecord(n);
    if (record == nullptr || recordNum == nullptr || linkTo == nullptr) {
        return false;
    }
    const uint32_t source = recordNum->GetUInt32(record);
    const uint32_t target = linkTo->GetUInt32(record);
    view.block = block != nullptr ? block->GetUInt32(record) : 0;
    view.flags = flags != nullptr ? static_cast<uint8_t>(flags->GetUInt32(record)) : 0;
    view.timestamp = timestamp != nullptr ? timestamp->GetUInt32(record) : 0;
    link->SetCurrentRecord(n);
    view.russian = ReadStoredText(link, target, kLinkText);
    view.comment = ReadStoredText(link, target, kLinkComment);
    view.english = ReadMappedText(english, source, kEnglishText);
    return true;
}

}  // namespace layout
