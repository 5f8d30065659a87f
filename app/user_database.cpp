#include "app/user_database.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/first_start_dlg.h"
#include "codepage/cp1251.h"
#include "layout/db_layout.h"
#include "platform/message_box.h"
#include "platform/win_app.h"

namespace {

// Where the settings keep the folder chosen in the first-start dialog.
constexpr const char* kSettingsSection = "Database";
constexpr const char* kSettingsFolder = "Folder";

const std::string kCannotEnter =
    cp1251::FromUtf8Literal("Папку базы данных не удалось открыть:\n\n");
const std::string kNotRemembered = cp1251::FromUtf8Literal(
    "Выбранную папку базы данных не удалось запомнить в настройках; при следующем запуске из "
    "меню ее придется выбрать снова:\n\n");

// $XDG_DATA_HOME/norvexdb; XDG_DATA_HOME counts only when it is an absolute path.
std::string DataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return (std::filesystem::path(data) / "norvexdb").string();
    }
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home != nullptr ? home : "") / ".local/share/norvexdb").string();
}

}  // namespace

bool HoldsDatabase(const std::string& folder) {
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::path(folder) / layout::kDbFolder,
                                         ignored);
}

std::string UserDatabaseFolder(const CWinApp& app) {
    const std::string chosen = app.GetProfileString(kSettingsSection, kSettingsFolder);
    return chosen.empty() ? DataFolder() : chosen;
}

bool EnterUserDatabaseFolder(CWinApp& app, const DemoSources& sources) {
    const std::string folder = UserDatabaseFolder(app);
    std::string entered = folder;
    if (!HoldsDatabase(folder)) {
        CFirstStartDlg dialog(folder, sources);
        if (dialog.DoModal() != IDOK) {
            return false;
        }
        entered = dialog.GetFolder();
        if (entered != folder &&
            !app.WriteProfileString(kSettingsSection, kSettingsFolder, entered.c_str())) {
            AfxMessageBox((kNotRemembered + cp1251::FromUtf8ForDisplay(entered)).c_str(),
                          MB_OK | MB_ICONEXCLAMATION);
        }
    }
    if (::chdir(entered.c_str()) != 0) {
        const std::string text = kCannotEnter + cp1251::FromUtf8ForDisplay(entered) + "\n\n" +
                                 cp1251::FromUtf8ForDisplay(std::strerror(errno));
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
