// The data side of the Twins window: what each cell of the two panels holds, and the window's
// calls of the database's look-ups and exchanges (layout/twin_links.h), which are the only
// writes the window makes ("LINK TO" of two Link records exchanged, and the exchange noted in
// the Mapper's "LINK FROM").
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "codepage/cp1251.h"
#include "dbf/dbf_table.h"
#include "editor/editor_dlg.h"
#include "layout/change.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "layout/twin_links.h"
#include "twins/twins_dlg.h"

namespace {

const std::string kExchangeFailed = cp1251::FromUtf8Literal(
    "Переназначение перевода не сохранено; база данных осталась прежней.\n\n");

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

uint32_t FieldValue(const CDbfTable& table, const char* name, const uint8_t* record) {
    return layout::ReadUInt32(&table, record, name);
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
    return IsTableSetOpen() ? layout::FindLinkFromByIndex(*m_pEditor->m_pLink, index) : 0;
}

void CTwinsDlg::SwapLinkTo(uint32_t a, uint32_t b) {
    if (IsTableSetOpen()) {
        Saved(layout::SwapLinkTo(*m_pEditor->m_pLink, a, b));
    }
}

void CTwinsDlg::SetMapperLinkFrom(uint32_t key, uint32_t value) {
    if (IsTableSetOpen()) {
        Saved(layout::SetMapperLinkFrom(*m_pEditor->m_pMapper, key, value));
    }
}

void CTwinsDlg::RecordSwap(uint32_t a, uint32_t b, int leftRow, int rightRow, int move) {
    if (!IsTableSetOpen()) {
        return;
    }
    const layout::WriteError error =
        layout::ExchangeTwins(*m_pEditor->m_pLink, *m_pEditor->m_pMapper, a, b);
    if (!Saved(error) && !error.refused) {
        return;  // the files are as before, and so are the selections
    }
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

// A failed exchange is told with the file and the system's error; the files are as before.
bool CTwinsDlg::Saved(const layout::WriteError& error) {
    if (error && !error.refused) {
        const std::string text = kExchangeFailed + error.Describe();
        MessageBox(text.c_str(), kProgramTitle, MB_OK | MB_ICONERROR);
    }
    return !error;
}
