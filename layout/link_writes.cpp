#include "layout/link_writes.h"

#include <cstring>
#include <vector>

#include "dbf/bytes.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"

namespace layout {

namespace {

constexpr uint8_t kStateFlags = kFlagTranslated | kFlagChecked | kFlagBookmark;

// A copy of record n with each named field set to its value (fields the table lacks are left
// out); empty when the record does not exist.
struct FieldValue {
    const char* field;
    uint32_t value;
};
std::vector<uint8_t> RecordImage(CDbfTable& table, uint32_t n,
                                 std::initializer_list<FieldValue> values) {
    const uint8_t* record = table.GetRecord(n);
    if (record == nullptr) {
        return {};
    }
    std::vector<uint8_t> image(record, record + table.GetRecordLength());
    for (const FieldValue& value : values) {
        if (CDbfField* field = table.FindField(value.field)) {
            field->SetUInt32(image.data(), value.value);
        }
    }
    return image;
}

// Writes record n back with new flags (and the other values), unless the flags stay as they are.
WriteError RewriteFlags(CDbfTable& link, uint32_t n, uint8_t flags,
                        std::initializer_list<FieldValue> others) {
    const uint8_t* record = link.GetRecord(n);
    if (record == nullptr || link.FindField(kLinkFlags) == nullptr) {
        return WriteError::Refusal();
    }
    if (static_cast<uint8_t>(ReadUInt32(&link, record, kLinkFlags)) == flags) {
        return {};
    }
    std::vector<uint8_t> image = RecordImage(link, n, others);
    link.FindField(kLinkFlags)->SetUInt32(image.data(), flags);
    Change change;
    change.WriteRecord(link, n, std::move(image));
    return change.Commit();
}

std::string WithNewlines(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            result += '\n';
        }
    }
    return result;
}

}  // namespace

uint32_t StoredLength(const std::string& text) {
    return text.empty() ? 0 : static_cast<uint32_t>(text.size() + 1);
}

bool SameText(const std::string& a, const std::string& b) {
    return a == b || WithNewlines(a) == WithNewlines(b);
}

uint8_t HasTextFlag(const char* field) {
    return CompareNoCase(field, kLinkText) == 0      ? kFlagHasTranslation
           : CompareNoCase(field, kLinkComment) == 0 ? kFlagHasComment
                                                     : 0;
}

bool PlanStoreText(Change& change, CDbfTable& link, uint32_t n, const char* field, const char* text,
                   uint32_t length, uint32_t stamp, uint8_t extraFlags, uint8_t clearFlags) {
    const uint8_t* record = link.GetRecord(n);
    CDbfField* target = link.FindField(field);
    if (record == nullptr || target == nullptr || HasTextFlag(field) == 0) {
        return false;
    }
    const uint32_t old = target->GetUInt32(record);
    const uint8_t before =
        (static_cast<uint8_t>(ReadUInt32(&link, record, kLinkFlags)) & ~clearFlags) | extraFlags;
    const uint8_t flags =
        length != 0 ? (before | HasTextFlag(field)) : (before & ~HasTextFlag(field));
    // The new block goes in before the old one is released; either way the store ends up
    // with the same bytes, since a released block only ever reaches up to the next multiple
    // of 8. An old offset that names no whole block (a damaged record) is not released.
    const uint32_t added = change.AppendText(link, text, length);
    return added != 0 &&
           (old == 0 || !link.IsWholeTextBlock(old) || change.ReleaseText(link, old)) &&
           change.WriteRecord(
               link, n,
               RecordImage(link, n,
                           {{field, added}, {kLinkTimestamp, stamp}, {kLinkFlags, flags}}));
}

WriteError StoreText(CDbfTable& link, uint32_t n, const char* field, const char* text,
                     uint32_t length, uint32_t stamp) {
    Change change;
    return PlanStoreText(change, link, n, field, text, length, stamp) ? change.Commit()
                                                                      : WriteError::Refusal();
}

WriteError SetFlagBits(CDbfTable& link, uint32_t n, uint8_t bits, bool on) {
    const auto before = static_cast<uint8_t>(ReadFieldUInt32(&link, n, kLinkFlags));
    return RewriteFlags(link, n, on ? (before | bits) : (before & ~bits), {});
}

WriteError SetStateFlags(CDbfTable& link, uint32_t n, uint8_t state, uint32_t stamp) {
    const auto before = static_cast<uint8_t>(ReadFieldUInt32(&link, n, kLinkFlags));
    return RewriteFlags(link, n, (before & ~kStateFlags) | (state & kStateFlags),
                        {{kLinkTimestamp, stamp}});
}

WriteError WriteHeaders(std::initializer_list<CDbfTable*> tables) {
    Change change;
    for (CDbfTable* table : tables) {
        if (table != nullptr &&
            (table->GetMode() == modeMapWrite || table->GetMode() == modeFile)) {
            change.WriteHeader(*table);
        }
    }
    return change.Commit();
}

}  // namespace layout
