#include "app/editor_app.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/user_database.h"
#include "codepage/cp1251.h"
#include "editor/editor_dlg.h"
#include "layout/change.h"
#include "layout/compact.h"
#include "layout/db_layout.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kMutexName = "RovuruMutext";

constexpr const char* kUsage =
    "Программа принимает одно необязательное значение: папку, в которой лежит база данных "
    "DB, или --user-database (папку базы данных пользователя).\n\nПолучено: ";
constexpr const char* kNoFolder = "Папка базы данных не найдена:\n\n";
constexpr const char* kNoDatabase = "В папке нет базы данных (папки DB):\n\n";
// After the folder's name, when it holds no database: how to write one into it.
constexpr const char* kDemoCommand =
    "\n\nДемонстрационную базу данных в нее запишет команда\n\n    norvexdb-demo ";
constexpr const char* kOrAnother =
    "\n\nили укажите другую папку — ту, в которой лежит папка DB с вашей базой.";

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
    if (!EnterDatabaseFolder() || !RollBackInterruptedChange()) {
        return FALSE;
    }
    CEditorDlg dialog(nullptr);
    m_pMainWnd = &dialog;
    dialog.DoModal();
    return FALSE;
}

bool CEditorApp::EnterDatabaseFolder() {
    if (m_arguments.empty()) {
        return true;
    }
    if (m_arguments.size() == 1 && m_arguments.front() == kUserDatabaseOption) {
        return EnterUserDatabaseFolder(*this);
    }
    const std::string& folder = m_arguments.front();
    const char* problem = m_arguments.size() > 1                              ? kUsage
                          : ::chdir(folder.c_str()) != 0                      ? kNoFolder
                          : !std::filesystem::is_directory(layout::kDbFolder) ? kNoDatabase
                                                                              : nullptr;
    if (problem != nullptr) {
        const std::string shown = cp1251::FromUtf8ForDisplay(folder);
        std::string text = cp1251::FromUtf8Literal(problem) + shown;
        if (problem != kUsage) {
            text +=
                cp1251::FromUtf8Literal(kDemoCommand) + shown + cp1251::FromUtf8Literal(kOrAnother);
        }
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
    }
    return problem == nullptr;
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
