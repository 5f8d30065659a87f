#include "platform/folder_dialog.h"

#include <QDir>
#include <QFileDialog>

#include "platform/qt/modal_runs.h"
#include "platform/qt/owned_dialog_run.h"
#include "platform/qt/widget_text.h"
#include "platform/win_app.h"
#include "platform/wnd.h"

namespace {

// The desktop's folder dialog, of its own window, waiting over its owner (owned_dialog_run.h).
class DesktopFolderPicker final : public FolderPickerService {
public:
    std::optional<std::string> Pick(const FolderPickerRequest& request) override {
        const QString folder =
            request.folder.empty() ? QDir::homePath() : QString::fromLocal8Bit(request.folder);
        QFileDialog dialog(nullptr, platform::UnicodeFromCp1251(request.title), folder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (!platform::RunOwnedDialog(dialog, request.owner) ||
            dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().front().toLocal8Bit().toStdString();
    }
};

FolderPickerService& Desktop() {
    static DesktopFolderPicker desktop;
    return desktop;
}

FolderPickerService*& ServiceInPlace() {
    static FolderPickerService* current = &Desktop();
    return current;
}

}  // namespace

FolderPickerService& FolderPickerService::Current() {
    return *ServiceInPlace();
}

FolderPickerService* FolderPickerService::Replace(FolderPickerService* service) {
    FolderPickerService* previous = ServiceInPlace();
    ServiceInPlace() = service != nullptr ? service : &Desktop();
    return previous;
}

CFolderPickerDialog::CFolderPickerDialog(std::string folder, const char* title, CWnd* parent)
    : m_strFolder(std::move(folder)),
      m_strTitle(title != nullptr ? title : AfxGetAppName()),
      m_pParentWnd(parent) {}

INT_PTR CFolderPickerDialog::DoModal() {
    m_strChosen.clear();
    if (platform::ModalRunsRefused()) {
        return IDCANCEL;
    }
    CWnd* owner = m_pParentWnd;
    if (owner == nullptr && AfxGetApp() != nullptr) {
        owner = AfxGetApp()->m_pMainWnd;
    }
    const std::optional<std::string> chosen = FolderPickerService::Current().Pick(
        {owner != nullptr ? owner->GetSafeHwnd() : nullptr, m_strTitle, m_strFolder});
    if (!chosen) {
        return IDCANCEL;
    }
    m_strChosen = *chosen;
    return IDOK;
}
