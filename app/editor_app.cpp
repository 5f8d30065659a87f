#include "app/editor_app.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/user_database.h"
#include "codepage/cp1251.h"
#include "editor/editor_dlg.h"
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
const std::string kCompactFailed =
    cp1251::FromUtf8Literal("Сжатие базы данных было прервано, и завершить его не удалось:\n\n");
const std::string kOpenLater = cp1251::FromUtf8Literal(
    "\n\nБаза данных не будет открыта, пока это не исправлено. Устраните причину и "
    "запустите программу снова.");
const std::string kBusy =
    cp1251::FromUtf8Literal("База данных сейчас открыта для записи другой программой:\n\n");
const std::string kBusyLater = cp1251::FromUtf8Literal(
    "\n\nДождитесь, пока она закончит работу, и запустите программу снова.");
const std::string kNoLock =
    cp1251::FromUtf8Literal("Не удалось заблокировать базу данных для записи:\n\n");

// What the editor says when the database cannot be opened.
std::string TextOf(const layout::OpenError& error) {
    const std::string what = error.file + ": " + std::strerror(error.error);
    switch (error.kind) {
        case layout::OpenError::Kind::busy:
            return kBusy + error.reason + kBusyLater;
        case layout::OpenError::Kind::compactPending:
            return kCompactFailed + error.Describe() + kOpenLater;
        case layout::OpenError::Kind::changePending:
            return kUndoFailed + error.Describe() + kOpenLater;
        case layout::OpenError::Kind::noFolder:
            return cp1251::FromUtf8Literal(kNoDatabase) + error.file;
        case layout::OpenError::Kind::lock:
        case layout::OpenError::Kind::none:
            break;
    }
    return kNoLock + what;
}

}  // namespace

CEditorApp::CEditorApp() : CWinApp(nullptr) {}

BOOL CEditorApp::InitInstance() {
    m_hMutex = CreateMutex(nullptr, TRUE, kMutexName);
    if (m_hMutex == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) {
        return FALSE;
    }
    if (!EnterDatabaseFolder() || !OpenDatabase()) {
        return FALSE;
    }
    {
        CEditorDlg dialog(nullptr);
        m_pMainWnd = &dialog;
        dialog.DoModal();
    }
    m_pMainWnd = nullptr;
    m_pDatabase.reset();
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

bool CEditorApp::OpenDatabase() {
    layout::DatabaseOptions options;
    options.access = layout::Access::write;
    options.holder = "the editor";
    layout::OpenError error;
    m_pDatabase = layout::Database::Open(".", options, error);
    if (!m_pDatabase) {
        AfxMessageBox(TextOf(error).c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    if (m_pDatabase->Recovered().change) {
        AfxMessageBox(kChangeUndone.c_str(), MB_OK | MB_ICONINFORMATION);
    }
    return true;
}

int CEditorApp::ExitInstance() {
    CloseHandle(m_hMutex);
    m_hMutex = INVALID_HANDLE_VALUE;
    return CWinApp::ExitInstance();
}
