#include "platform/win_app.h"

#include <QApplication>
#include <QSettings>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/resource_images.h"
#include "platform/qt/session_end_watcher.h"
#include "platform/qt/tray_host_watcher.h"
#include "platform/qt/work_area_watcher.h"
#include "platform/wnd.h"

namespace {

CWinApp* g_application = nullptr;

// The settings file of the application, and the key of an entry in it.
std::unique_ptr<QSettings> Profile() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "norvexdb",
                                       AfxGetAppName());
}

QString ProfileKey(const char* section, const char* entry) {
    return QString::fromLatin1(section) + '/' + QString::fromLatin1(entry);
}

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {
    g_application = this;
}

CWinApp::~CWinApp() {
    if (g_application == this) {
        g_application = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

HICON CWinApp::LoadIcon(UINT id) const {
    return platform::FindIcon(int(id));
}

std::string CWinApp::GetProfileString(const char* section, const char* entry,
                                      const char* defaultValue) const {
    const QVariant value = Profile()->value(ProfileKey(section, entry));
    return value.isValid() ? value.toByteArray().toStdString() : std::string(defaultValue);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
    const std::unique_ptr<QSettings> profile = Profile();
    profile->setValue(ProfileKey(section, entry), QByteArray(value));
    profile->sync();
    return profile->status() == QSettings::NoError;
}

void CWinApp::BeginWaitCursor() {
    if (m_nWaitCursorDepth++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void CWinApp::EndWaitCursor() {
    if (m_nWaitCursorDepth > 0 && --m_nWaitCursorDepth == 0) {
        QApplication::restoreOverrideCursor();
    }
}

CWinApp* AfxGetApp() {
    return g_application;
}

const char* AfxGetAppName() {
    if (g_application != nullptr && g_application->m_pszAppName != nullptr) {
        return g_application->m_pszAppName;
    }
    static const std::string executableName = [] {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/exe", error).stem().string();
    }();
    return executableName.c_str();
}

int AfxWinMain(int argc, char** argv) {
    std::optional<QApplication> toolkit;
    if (QCoreApplication::instance() == nullptr) {
        toolkit.emplace(argc, argv);
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return -1;
    }
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        app->m_arguments.push_back(arguments[i].toLocal8Bit().toStdString());
    }
    // The desktop's news for the windows: the end of the session, a tray host (re)starting, a
    // changed work area.
    platform::SessionEndWatcher sessionEnd;
    platform::TrayHostWatcher trayHosts;
    platform::WorkAreaWatcher workArea;
    if (app->InitInstance()) {
        QApplication::exec();
    }
    const int exitCode = app->ExitInstance();
    CWnd::DestroyOwnedWindows();
    return exitCode;
}
