// The technical dictionary beside the editor. Not built yet: the list stays empty.
#include "editor/editor_dlg.h"

void CEditorDlg::OpenDictionary() {}

void CEditorDlg::OnSearchChange() {}

void CEditorDlg::OnDictionaryClick(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
}

void CEditorDlg::OnDictionaryGetDispInfo(NMHDR* /*header*/, LRESULT* result) {
    *result = 0;
}
