// The technical dictionary beside the editor: a virtual list of its English terms read in
// place from the mapped text store, a prefix search that scrolls to the first term beginning
// with the typed text (and cuts back, one character and one beep at a time, what no term
// begins with), and a click that copies a term's translation into the top field.
#include <cstdio>
#include <string>
#include <string_view>

#include "dbf/dbf_catalog.h"
#include "editor/editor_dlg.h"
#include "layout/db_layout.h"
#include "layout/dictionary_search.h"
#include "platform/beep.h"
#include "platform/wait_cursor.h"

namespace {

constexpr size_t kSearchLength = 260;

}  // namespace

void CEditorDlg::OpenDictionary() {
    CWaitCursor wait;
    if (m_pCatalog == nullptr) {
        return;
    }
    const layout::TableSpec& spec = layout::kDictionary;
    m_pDictionary =
        m_pCatalog->OpenTable(spec.name, layout::ResolvePath(spec.dbf).c_str(),
                              layout::ResolvePath(spec.dbv).c_str(), spec.mode, spec.textMode);
    if (m_pDictionary != nullptr) {
        m_listDictionary.SetItemCount(static_cast<int>(m_pDictionary->GetRecordCount()));
        m_listDictionary.RedrawWindow();
    }
}

const char* CEditorDlg::DictionaryText(int row, CDbfField* field) const {
    const uint8_t* record = field != nullptr && row >= 0
                                ? m_pDictionary->GetRecord(static_cast<uint32_t>(row) + 1)
                                : nullptr;
    return record != nullptr ? m_pDictionary->GetMappedText(field->GetUInt32(record)) : nullptr;
}

bool CEditorDlg::HasDictionaryRows() const {
    return m_pDictionary != nullptr && m_pDictionary->GetRecordCount() > 0;
}

void CEditorDlg::OnDictionaryGetDispInfo(NMHDR* header, LRESULT* result) {
    *result = 0;
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(header)->item;
    if ((item.mask & LVIF_TEXT) == 0 || !HasDictionaryRows()) {
        return;
    }
    const char* term = DictionaryText(item.iItem, m_pDictionary->FindField(layout::kDictEnglish));
    if (term != nullptr && *term != '\0' && item.iSubItem == 0 && item.cchTextMax > 0) {
        std::snprintf(item.pszText, static_cast<size_t>(item.cchTextMax), "%s", term);
    }
}

void CEditorDlg::OnDictionaryClick(NMHDR* header, LRESULT* result) {
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (!HasDictionaryRows() || row < 0) {
        return;
    }
    const char* translation = DictionaryText(row, m_pDictionary->FindField(layout::kDictRussian));
    m_strDictRussian = translation != nullptr ? translation : "";
    UpdateData(FALSE);
}

void CEditorDlg::OnSearchChange() {
    if (!m_bSearching) {
        SearchDictionary();
    }
}

// The box's change notification comes again, nested, each time a character is cut off; the
// cutting runs here as a loop instead, so a long pasted text costs neither stack nor a scan of
// the dictionary per character.
void CEditorDlg::SearchDictionary() {
    if (!HasDictionaryRows()) {
        return;
    }
    m_editSearch.GetWindowText(m_strSearch);
    if (m_strSearch.empty()) {
        return;
    }
    const std::string_view searched = std::string_view(m_strSearch).substr(0, kSearchLength);
    const layout::DictionaryMatch match = layout::FindLongestBeginning(*m_pDictionary, searched);
    if (match.length < searched.size()) {
        CutSearchTextTo(match.length);
    }
    if (match.length > 0) {
        m_listDictionary.EnsureVisible(static_cast<int>(match.record - 1), FALSE);
    }
}

void CEditorDlg::CutSearchTextTo(size_t length) {
    m_bSearching = true;
    while (m_strSearch.size() > length) {
        MessageBeep(MB_ICONEXCLAMATION);
        m_strSearch.pop_back();
        m_editSearch.SetSel(0, -1);
        m_editSearch.SendMessage(EM_SCROLLCARET);
        m_editSearch.ReplaceSel(m_strSearch.c_str(), TRUE);
    }
    m_bSearching = false;
}
