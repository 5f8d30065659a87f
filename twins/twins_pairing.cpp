// The data side of the Twins window: what each cell of the two panels holds, the look-up of a
// left row's partner on the right, and the only two writes the window makes ("LINK TO" of
// two Link records exchanged, and the exchange noted in the Mapper's "LINK FROM").
//
// The two look-ups are binary searches over the mapped records in place. They step by the
// table's own record length and read the keys at the fields' own offsets, so they work on
// every layout the descriptors describe (the demo's larger sets have wider Link records than
// the usual 30 bytes); on the usual layouts these are the fixed byte positions the files were
// made with. A table whose descriptors lack a key field is not searched.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dbf/dbf_table.h"
#include "layout/db_layout.h"
#include "editor/editor_dlg.h"
#include "twins/twins_dlg.h"

namespace {

// A Text cell holds at most this many bytes of its text.
constexpr size_t kMaxCellText = 512;

enum LeftColumn { kLeftNumber, kLeftIndex, kLeftGuid, kLeftText };
enum RightColumn {
    kRightNumber,
    kRightRecordNum,
    kRightIndex,
    kRightFrom,
    kRightTo,
    kRightDups,
    kRightText
};

uint32_t RecordOf(int row) {
    return row >= 0 ? static_cast<uint32_t>(row) + 1 : 0;
}

// The 32-bit value of a named field of a record of table; 0 when the table has no such field.
uint32_t FieldValue(const CDbfTable& table, const char* name, const uint8_t* record) {
    CDbfField* field = table.FindField(name);
    return field != nullptr ? field->GetUInt32(record) : 0;
}

// A field's 32-bit value as the panels show it: signed, so 2^31 and above read negative.
std::string Signed(uint32_t value) {
    return std::to_string(static_cast<int32_t>(value));
}

// The GUID's 16 bytes in stored order, two upper-case hexadecimal digits each.
std::string GuidText(CDbfField* guid, const uint8_t* record) {
    const uint8_t* bytes = guid != nullptr ? guid->GetValue(record) : nullptr;
    if (bytes == nullptr) {
        return {};
    }
    std::string text;
    char pair[3];
    for (int i = 0; i < layout::kGuidLength; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

// The mapped record of table whose key field equals key (compared unsigned), or null. The
// records must be in ascending order of the key. Only records that lie wholly inside the
// mapping and within the record count are read; the record is not fetched, so the table's
// current record stays as it was.
const uint8_t* FindMappedRecord(const CDbfTable& table, CDbfField* keyField, uint32_t key) {
    const uint8_t* data = table.GetData();
    const size_t recordLength = table.GetRecordLength();
    const size_t headerLength = table.GetHeaderLength();
    const size_t dataLength = table.GetDataLength();
    if (data == nullptr || keyField == nullptr || !keyField->IsInRecord() || recordLength == 0 ||
        headerLength > dataLength) {
        return nullptr;
    }
    const size_t records =
        std::min<size_t>(table.GetRecordCount(), (dataLength - headerLength) / recordLength);
    size_t low = 0;
    size_t high = records;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const uint8_t* record = data + headerLength + middle * recordLength;
        const uint32_t value = keyField->GetUInt32(record);
        if (value == key) {
            return record;
        }
        if (value < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return nullptr;
}

// Writes record back as the given record number with field set to value, through a record
// image of the table's record length; record must be that record's bytes.
void RewriteField(CDbfTable& table, uint32_t number, const uint8_t* record, CDbfField& field,
                  uint32_t value) {
    std::vector<uint8_t> image(record, record + table.GetRecordLength());
    field.SetUInt32(image.data(), value);
    table.WriteRecord(number, image.data());
}

}  // namespace

bool CTwinsDlg::IsTableSetOpen() const {
    return m_pEditor != nullptr && m_pEditor->m_pEnglish != nullptr &&
           m_pEditor->m_pRussian != nullptr && m_pEditor->m_pLink != nullptr &&
           m_pEditor->m_pMapper != nullptr;
}

// Column "##" is the row's own number; it shows while the row's Link record exists, and the
// other cells of a row whose English record does not exist stay empty.
std::string CTwinsDlg::LeftCellText(int row, int column) const {
    const uint8_t* linkRecord =
        IsTableSetOpen() ? m_pEditor->m_pLink->GetRecord(RecordOf(row)) : nullptr;
    if (linkRecord == nullptr) {
        return {};
    }
    if (column == kLeftNumber) {
        return std::to_string(row + 1);
    }
    CDbfTable* english = m_pEditor->m_pEnglish;
    const uint32_t source = FieldValue(*m_pEditor->m_pLink, layout::kLinkRecordNum, linkRecord);
    const uint8_t* sourceRecord = english->GetRecord(source);
    if (sourceRecord == nullptr) {
        return {};
    }
    switch (column) {
        case kLeftIndex:
            return Signed(FieldValue(*english, layout::kEnglishIndex, sourceRecord));
        case kLeftGuid:
            return GuidText(english->FindField(layout::kEnglishGuid), sourceRecord);
        case kLeftText:
            return layout::ReadMappedText(english, source, layout::kEnglishText);
        default:
            return {};
    }
}

std::string CTwinsDlg::RightCellText(int row, int column) const {
    CDbfTable* link = IsTableSetOpen() ? m_pEditor->m_pLink : nullptr;
    const uint8_t* record = link != nullptr ? link->GetRecord(RecordOf(row)) : nullptr;
    if (record == nullptr) {
        return {};
    }
    switch (column) {
        case kRightNumber:
            return std::to_string(row + 1);
        case kRightRecordNum:
            return Signed(FieldValue(*link, layout::kLinkRecordNum, record));
        case kRightIndex:
            return Signed(FieldValue(*link, layout::kLinkIndexFrom, record));
        case kRightFrom:
            return Signed(FieldValue(*link, layout::kLinkLinkFrom, record));
        case kRightTo:
            return Signed(FieldValue(*link, layout::kLinkLinkTo, record));
        case kRightDups:
            return Signed(FieldValue(*link, layout::kLinkLinkCount, record));
        case kRightText:
            return layout::ReadStoredText(link, FieldValue(*link, layout::kLinkLinkTo, record),
                                          layout::kLinkText);
        default:
            return {};
    }
}

bool CTwinsDlg::ReadSourceIndex(int row, uint32_t& index) const {
    if (!IsTableSetOpen()) {
        return false;
    }
    const uint32_t source =
        layout::ReadFieldUInt32(m_pEditor->m_pLink, RecordOf(row), layout::kLinkRecordNum);
    const uint8_t* sourceRecord = m_pEditor->m_pEnglish->GetRecord(source);
    if (sourceRecord == nullptr) {
        return false;
    }
    index = FieldValue(*m_pEditor->m_pEnglish, layout::kEnglishIndex, sourceRecord);
    return true;
}

void CTwinsDlg::OnLeftGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    AnswerDispInfo(header, m_pLeftMarks.get(), &CTwinsDlg::LeftCellText);
}

void CTwinsDlg::OnRightGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    AnswerDispInfo(header, m_pRightMarks.get(), &CTwinsDlg::RightCellText);
}

void CTwinsDlg::AnswerDispInfo(NMHDR* header, const uint8_t* marks, CellReader cell) const {
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    if (m_pEditor == nullptr) {
        return;
    }
    if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
        const std::string text = (this->*cell)(item.iItem, item.iSubItem);
        const size_t length =
            std::min({text.size(), kMaxCellText, static_cast<size_t>(item.cchTextMax) - 1});
        std::memcpy(item.pszText, text.data(), length);
        item.pszText[length] = '\0';
    }
    // The image is answered with the row's mark as its state image: 2 the arrow, 1 the box.
    if (item.mask & LVIF_IMAGE) {
        const bool marked = marks != nullptr && IsRow(item.iItem) && marks[item.iItem] != 0;
        item.mask |= LVIF_STATE;
        item.stateMask = LVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(marked ? 2 : 1);
    }
}

uint32_t CTwinsDlg::FindLinkFromByIndex(uint32_t index) {
    if (!IsTableSetOpen()) {
        return 0;
    }
    CDbfTable& link = *m_pEditor->m_pLink;
    const uint8_t* record = FindMappedRecord(link, link.FindField(layout::kLinkIndexFrom), index);
    return record != nullptr ? FieldValue(link, layout::kLinkLinkFrom, record) : 0;
}

void CTwinsDlg::SwapLinkTo(uint32_t a, uint32_t b) {
    if (!IsTableSetOpen()) {
        return;
    }
    CDbfTable& link = *m_pEditor->m_pLink;
    CDbfField* linkTo = link.FindField(layout::kLinkLinkTo);
    const uint8_t* recordB = link.GetRecord(b);
    const uint8_t* recordA = link.GetRecord(a);
    if (linkTo == nullptr || recordA == nullptr || recordB == nullptr) {
        return;
    }
    const uint32_t valueB = linkTo->GetUInt32(recordB);
    const uint32_t valueA = linkTo->GetUInt32(recordA);
    RewriteField(link, a, recordA, *linkTo, valueB);
    RewriteField(link, b, recordB, *linkTo, valueA);
}

void CTwinsDlg::SetMapperLinkFrom(uint32_t key, uint32_t value) {
    if (!IsTableSetOpen()) {
        return;
    }
    CDbfTable& mapper = *m_pEditor->m_pMapper;
    CDbfField* keyField = mapper.GetFieldCount() > 0 ? mapper.GetField(0) : nullptr;
    CDbfField* linkFrom = mapper.FindField(layout::kMapperLinkFrom);
    const uint8_t* found = FindMappedRecord(mapper, keyField, key);
    if (found == nullptr || linkFrom == nullptr) {
        return;
    }
    // Each Mapper record's key is its own record number, so the key names the record written.
    const uint32_t number = keyField->GetUInt32(found);
    if (const uint8_t* record = mapper.GetRecord(number)) {
        RewriteField(mapper, number, record, *linkFrom, value);
    }
}

void CTwinsDlg::RecordSwap(uint32_t a, uint32_t b, int leftRow, int rightRow, int move) {
    SetMapperLinkFrom(a, b);
    SetMapperLinkFrom(b, a);
    if (leftRow != -1) {
        SelectRow(m_listLeft, leftRow);
    }
    if (rightRow != -1) {
        const int target = move == kMoveUp          ? rightRow - 1
                           : move == kMoveDown      ? rightRow + 1
                           : move == kMoveToLeftRow ? leftRow
                                                    : rightRow;
        SelectRow(m_listRight, target);
    }
}
