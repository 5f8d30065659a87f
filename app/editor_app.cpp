#include "app/editor_app.h"

#include "editor/editor_dlg.h"

namespace {

constexpr const char* kMutexName = "RovuruMutext";

}  // namespace

CEditorApp::CEditorApp() : CWinApp(nullptr) {}

BOOL CEditorApp::InitInstance() {
    m_hMutex = CreateMutex(nullptr, TRUE, kMutexName);
    if (m_hMutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        return FALSE;
    }
    CEditorDlg dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
}

int CEditorApp::ExitInstance() {
    CloseHandle(m_hMutex);
    m_hMutex = INVALID_HANDLE_VALUE;
    return CWinApp::ExitInstance();
}
