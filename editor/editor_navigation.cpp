// Record navigation and display: opening the table set chosen in the combo box and moving
// through its Link records. Not built yet; the buttons are bound and do nothing.
#include "editor/editor_dlg.h"

void CEditorDlg::LoadTableSet() {}

void CEditorDlg::OnFirst() {}

void CEditorDlg::OnPageBack() {}

void CEditorDlg::OnBack() {}

void CEditorDlg::OnForward() {}

void CEditorDlg::OnPageForward() {}

void CEditorDlg::OnLast() {}

void CEditorDlg::OnGo() {}
