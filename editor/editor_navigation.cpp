// Record navigation and display: opening the table set chosen in the combo box, moving
// through its Link records, and filling the controls from the shown record. Nothing is
// cached: every display reads the records and texts afresh.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "dbf/dbf_catalog.h"
#include "editor/editor_dlg.h"
#include "layout/db_layout.h"
#include "layout/link_record.h"
#include "layout/link_writes.h"
#include "platform/beep.h"
#include "platform/data_exchange.h"
#include "platform/wait_cursor.h"

namespace {

constexpr int kNoTableSet = layout::kTableSetCount;
constexpr int kRecordsPerPage = 256;
constexpr const char* kEmptyPosition = "< empty >";

void Beep() {
    MessageBeep(MB_ICONHAND);
}

// The number text begins with, as atoi reads it, held within int.
int LeadingNumber(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

}  // namespace

void CEditorDlg::LoadTableSet() {
    const int previous = m_bFirstLoad ? kNoTableSet : m_nTableSet;
    m_bFirstLoad = false;
    m_nTableSet = m_comboTableSet.GetCurSel();
    if (m_nTableSet == previous || m_nTableSet < 0 || m_nTableSet >= layout::kTableSetCount) {
        return;
    }
    SetTableSetPaths(layout::kTableSets[m_nTableSet]);
    OpenTableSet();
    if (!IsTableSetOpen()) {
        m_nRecordCount = 0;  // a set that did not open shows no record
    }
    m_nCurrent = std::min(GetSavedPosition(), std::max(m_nRecordCount, 1));
    m_nPageCount = std::max(1, (m_nRecordCount + kRecordsPerPage - 1) / kRecordsPerPage);
    SetPositionText();
    if (m_nRecordCount > 0) {
        ShowRecord();
    } else {
        ClearRecord();
    }
}

void CEditorDlg::SetTableSetPaths(const layout::TableSet& set) {
    m_strEnglishName = set.english.name;
    m_strEnglishDbf = layout::ResolvePath(set.english.dbf);
    m_strEnglishDbv = layout::ResolvePath(set.english.dbv);
    m_strRussianName = set.russian.name;
    m_strRussianDbf = layout::ResolvePath(set.russian.dbf);
    m_strLinkName = set.link.name;
    m_strLinkDbf = layout::ResolvePath(set.link.dbf);
    m_strLinkDbv = layout::ResolvePath(set.link.dbv);
    m_strMapperName = set.mapper.name;
    m_strMapperDbf = layout::ResolvePath(set.mapper.dbf);
}

void CEditorDlg::OpenTableSet() {
    if (m_pCatalog == nullptr || m_nTableSet < 0 || m_nTableSet >= layout::kTableSetCount) {
        return;
    }
    CWaitCursor wait;
    const layout::TableSet& set = layout::kTableSets[m_nTableSet];
    // The headers of the set going away are written back together, as one change.
    Saved(layout::WriteHeaders({m_pRussian, m_pLink, m_pMapper}));
    // Each old table is closed just before the new one of its role opens; a failure leaves
    // the old tables of the later roles open.
    auto reopen = [this](CDbfTable*& table, const std::string& name, const std::string& path,
                         const std::string& textPath, const layout::TableSpec& spec) {
        if (table != nullptr) {
            m_pCatalog->CloseTable(table);
        }
        table = m_pCatalog->OpenTable(name.c_str(), path.c_str(), textPath.c_str(), spec.mode,
                                      spec.textMode);
        return table != nullptr;
    };
    if (!reopen(m_pEnglish, m_strEnglishName, m_strEnglishDbf, m_strEnglishDbv, set.english)) {
        return;
    }
    if (!reopen(m_pRussian, m_strRussianName, m_strRussianDbf, "", set.russian)) {
        m_pCatalog->CloseTable(m_pEnglish);
        return;
    }
    if (!reopen(m_pLink, m_strLinkName, m_strLinkDbf, m_strLinkDbv, set.link)) {
        m_pCatalog->CloseTable(m_pEnglish);
        m_pCatalog->CloseTable(m_pRussian);
        return;
    }
    if (!reopen(m_pMapper, m_strMapperName, m_strMapperDbf, "", set.mapper)) {
        m_pCatalog->CloseTable(m_pEnglish);
        m_pCatalog->CloseTable(m_pRussian);
        m_pCatalog->CloseTable(m_pLink);
        return;
    }
    m_nRecordCount = static_cast<int>(std::min<uint32_t>(m_pLink->GetRecordCount(), INT_MAX));
}

bool CEditorDlg::IsTableSetOpen() const {
    return m_pEnglish != nullptr && m_pRussian != nullptr && m_pLink != nullptr &&
           m_pMapper != nullptr;
}

int CEditorDlg::GetSavedPosition() const {
    const uint32_t saved = m_pLink != nullptr ? m_pLink->GetCurrentRecord() : 0;
    return saved > 1 ? static_cast<int>(std::min<uint32_t>(saved, INT_MAX)) : 1;
}

void CEditorDlg::SetPositionText() {
    m_strPosition = m_nRecordCount != 0
                        ? std::to_string(m_nCurrent) + " / " + std::to_string(m_nRecordCount)
                        : kEmptyPosition;
}

void CEditorDlg::ShowRecord() {
    const int n = m_nCurrent;
    layout::LinkRecordView view;
    if (!IsTableSetOpen() || n < 1 ||
        !layout::ReadLinkRecord(m_pEnglish, m_pLink, static_cast<uint32_t>(n), view)) {
        ClearRecord();
        return;
    }
    m_strBlock = std::to_string(static_cast<int>(view.block) + 1);
    SetPositionText();
    m_strGoTo = std::to_string(n);
    m_strRussian = view.russian;
    m_strComment = view.comment;
    ShowFlags(view.flags);
    m_strEnglish = view.english;
    UpdateData(FALSE);
    // What the controls hold now is what the translator saw.
    UpdateData(TRUE);
    m_strShownRussian = m_strRussian;
    m_strShownComment = m_strComment;
    // A "LINK TO" that names no record shows nothing of another record.
    m_nShownTarget = view.target >= 1 && view.target <= m_pLink->GetRecordCount()
                         ? view.target
                         : static_cast<uint32_t>(n);
}

void CEditorDlg::ShowFlags(uint8_t flags) {
    m_bChecked = (flags & layout::kFlagChecked) != 0;
    m_bTranslated = (flags & layout::kFlagTranslated) != 0;
    m_bBookmark = (flags & layout::kFlagBookmark) != 0;
}

void CEditorDlg::ClearRecord() {
    m_strEnglish.clear();
    m_strRussian.clear();
    m_strComment.clear();
    m_strBlock.clear();
    m_strGoTo.clear();
    m_bTranslated = m_bChecked = m_bBookmark = 0;
    m_strShownRussian.clear();
    m_strShownComment.clear();
    m_nShownTarget = 0;
    UpdateData(FALSE);
}

int CEditorDlg::PageStep() const {
    return m_nRecordCount / m_nPageCount;
}

void CEditorDlg::ClampCurrentWithBeep() {
    if (m_nCurrent < 1) {
        m_nCurrent = 1;
        Beep();
    }
    if (m_nCurrent > m_nRecordCount) {
        m_nCurrent = m_nRecordCount;
        Beep();
    }
}

void CEditorDlg::MoveTo(int record, bool clamp) {
    if (!CheckForChanges()) {
        return;
    }
    m_nCurrent = record;
    if (clamp) {
        ClampCurrentWithBeep();
    }
    ShowRecord();
}

void CEditorDlg::OnFirst() {
    MoveTo(1, false);
}

void CEditorDlg::OnPageBack() {
    MoveTo(m_nCurrent - PageStep(), true);
}

void CEditorDlg::OnBack() {
    MoveTo(m_nCurrent - 1, true);
}

void CEditorDlg::OnForward() {
    MoveTo(m_nCurrent + 1, true);
}

void CEditorDlg::OnPageForward() {
    MoveTo(m_nCurrent + PageStep(), true);
}

void CEditorDlg::OnLast() {
    MoveTo(m_nRecordCount, false);
}

void CEditorDlg::OnGo() {
    UpdateData(TRUE);
    const int wanted = LeadingNumber(m_strGoTo);
    if (wanted == m_nCurrent) {
        Beep();
        return;
    }
    if (!CheckForChanges()) {
        return;
    }
    m_nCurrent = wanted;
    ClampCurrentWithBeep();
    m_strGoTo = std::to_string(m_nCurrent);
    ShowRecord();
}
