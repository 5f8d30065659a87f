#include "layout/link_record.h"

#include <memory>

#include "layout/db_layout.h"
#include "layout/store_view.h"

namespace layout {

uint32_t ReadUInt32(const CDbfTable* table, const uint8_t* record, const char* field) {
    CDbfField* f = table != nullptr && record != nullptr ? table->FindField(field) : nullptr;
    return f != nullptr ? f->GetUInt32(record) : 0;
}

uint32_t ReadFieldUInt32(CDbfTable* table, uint32_t record, const char* field) {
    return table != nullptr ? ReadUInt32(table, table->GetRecord(record), field) : 0;
}

std::string ReadStoredText(CDbfTable* table, uint32_t record, const char* field) {
    const uint32_t offset = ReadFieldUInt32(table, record, field);
    if (offset == 0) {
        return {};
    }
    if (table->GetTextData() != nullptr) {
        // A Link store mapped by a reader: the same blocks, read in place.
        return std::string(StoreView(*table).Text(offset));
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
    const uint8_t* record = english != nullptr && link != nullptr ? link->GetRecord(n) : nullptr;
    if (record == nullptr) {
        return false;
    }
    view.source = ReadUInt32(link, record, kLinkRecordNum);
    view.target = ReadUInt32(link, record, kLinkLinkTo);
    view.block = ReadUInt32(link, record, kLinkBlock);
    view.flags = static_cast<uint8_t>(ReadUInt32(link, record, kLinkFlags));
    view.timestamp = ReadUInt32(link, record, kLinkTimestamp);
    link->SetCurrentRecord(n);
    view.russian = ReadStoredText(link, view.target, kLinkText);
    view.comment = ReadStoredText(link, view.target, kLinkComment);
    view.english = ReadMappedText(english, view.source, kEnglishText);
    return true;
}

}  // namespace layout
