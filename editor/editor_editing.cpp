// Editing and saving the shown record's translation, comment and state bits. Not built yet:
// nothing is offered for saving and "&Update" and the checkboxes store nothing.
#include "editor/editor_dlg.h"

void CEditorDlg::CheckForChanges() {}

void CEditorDlg::OnUpdate() {}

void CEditorDlg::OnFlagClicked() {}
