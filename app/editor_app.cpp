#include "app/editor_app.h"

#include <string>

#include "codepage/cp1251.h"
#include "editor/editor_dlg.h"
#include "layout/change.h"
#include "layout/compact.h"
#include "layout/db_layout.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kMutexName = "RovuruMutext";

const std::string kChangeUndone = cp1251::FromUtf8Literal(
    "Работа программы была прервана во время сохранения изменения.\n\n"
    "Это изменение отменено: база данных возвращена в состояние до него.");
const std::string kUndoFailed = cp1251::FromUtf8Literal(
    "Работа программы была прервана во время сохранения изменения, и отменить его не "
    "удалось:\n\n");
const std::string kUndoLater = cp1251::FromUtf8Literal(
    "\n\nБаза данных не будет открыта, пока изменение не отменено. Устраните причину и "
    "запустите программу снова.");

}  // namespace

CEditorApp::CEditorApp() : CWinApp(nullptr) {}

BOOL CEditorApp::InitInstance() {
    m_hMutex = CreateMutex(nullptr, TRUE, kMutexName);
    if (m_hMutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        return FALSE;
    }
    if (!RollBackInterruptedChange()) {
        return FALSE;
    }
    CEditorDlg dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
}

bool CEditorApp::RollBackInterruptedChange() {
    bool finished = false;
    if (const layout::WriteError error =
            layout::FinishInterruptedCompact(layout::kDbFolder, finished)) {
        const std::string message =
            cp1251::FromUtf8Literal(
                "Сжатие базы данных было прервано, и завершить его не удалось:"
                "\n\n") +
            error.Describe() +
            cp1251::FromUtf8Literal(
                "\n\nБаза данных не будет открыта, пока сжатие не завершено. "
                "Устраните причину и запустите программу снова.");
        AfxMessageBox(message.c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    bool undone = false;
    const layout::WriteError error = layout::RollBackInterruptedChange(layout::kDbFolder, undone);
    if (error) {
        AfxMessageBox((kUndoFailed + error.Describe() + kUndoLater).c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    if (undone) {
        AfxMessageBox(kChangeUndone.c_str(), MB_OK | MB_ICONINFORMATION);
    }
    return true;
}

int CEditorApp::ExitInstance() {
    CloseHandle(m_hMutex);
    m_hMutex = INVALID_HANDLE_VALUE;
    return CWinApp::ExitInstance();
}
