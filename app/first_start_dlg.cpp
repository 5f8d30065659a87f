#include "app/first_start_dlg.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/user_database.h"
#include "codepage/cp1251.h"
#include "layout/db_layout.h"
#include "platform/folder_dialog.h"
#include "platform/progress_ctrl.h"
#include "platform/worker_thread.h"
#include "res/resource.h"

namespace {

const std::string kFolderMissing = cp1251::FromUtf8Literal("Такой папки еще нет.");
const std::string kDatabaseMissing = cp1251::FromUtf8Literal("В ней нет папки DB.");
const std::string kChooseTitle = cp1251::FromUtf8Literal("Папка базы данных");
const std::string kWriteFailed =
    cp1251::FromUtf8Literal("Демонстрационную базу данных записать не удалось:\n\n");

std::string SystemError(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// Makes what was written to the file system that holds folder durable.
bool SyncFileSystem(const std::filesystem::path& folder, std::string& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::syncfs(fd) == 0;
    if (!synced) {
        error = SystemError(folder.string(), errno);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return synced;
}

bool Rename(const std::filesystem::path& from, const std::filesystem::path& to,
            std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = SystemError(to.string(), errno);
        return false;
    }
    return true;
}

// Writes the demo database into folder/DB, whole or not at all: into a new folder of its own
// inside folder first, whose DB/ then takes its place by a rename, which fails rather than
// replace a DB/ that holds anything. False, with error set, when it could not be written.
bool WriteDemoDatabase(const std::filesystem::path& folder, const DemoSources& sources,
                       const WorkProgress& report, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = folder.string() + ": " + failure.message();
        return false;
    }
    std::string scratch = (folder / ".norvexdb-demo-XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        error = SystemError(folder.string(), errno);
        return false;
    }
    const std::filesystem::path written = std::filesystem::path(scratch) / layout::kDbFolder;
    const std::filesystem::path target = folder / layout::kDbFolder;
    // The files reach the disk before their folder takes its place, and the rename after.
    const bool whole =
        DemoDatabase(scratch).WriteAll(
            sources, [&report](double done, const std::string&) { report(done); }, error) &&
        SyncFileSystem(scratch, error) && Rename(written, target, error) &&
        SyncFileSystem(folder, error);
    std::filesystem::remove_all(scratch, failure);
    return whole;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFirstStartDlg, CDialog)
ON_BN_CLICKED(res::IDC_WRITE_DEMO, OnWriteDemo)
ON_BN_CLICKED(res::IDC_CHOOSE_FOLDER, OnChooseFolder)
END_MESSAGE_MAP()

CFirstStartDlg::CFirstStartDlg(std::string folder, DemoSources sources, CWnd* parent)
    : CDialog(res::IDD_FIRST_START, parent),
      m_strFolder(std::move(folder)),
      m_sources(std::move(sources)) {}

BOOL CFirstStartDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    ShowFolder();
    return TRUE;
}

void CFirstStartDlg::OnCancel() {
    if (!m_bWriting) {
        CDialog::OnCancel();
    }
}

void CFirstStartDlg::OnWriteDemo() {
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(res::IDC_DEMO_PROGRESS));
    m_bWriting = true;
    EnableChoices(FALSE);
    progress->SetPos(0);
    progress->ShowWindow(SW_SHOW);
    std::string error;
    const bool written = AfxRunWorkerThread(
        [this, &error](const WorkProgress& report) {
            return WriteDemoDatabase(m_strFolder, m_sources, report, error);
        },
        [progress](double done) { progress->SetPos(static_cast<int>(done * 100)); });
    m_bWriting = false;
    if (written) {
        EndDialog(IDOK);
        return;
    }
    progress->ShowWindow(SW_HIDE);
    EnableChoices(TRUE);
    MessageBox((kWriteFailed + cp1251::FromUtf8ForDisplay(error)).c_str(), nullptr,
               MB_OK | MB_ICONERROR);
}

void CFirstStartDlg::OnChooseFolder() {
    CFolderPickerDialog picker(m_strFolder, kChooseTitle.c_str(), this);
    if (picker.DoModal() != IDOK) {
        return;
    }
    m_strFolder = picker.GetFolderPath();
    if (HoldsDatabase(m_strFolder)) {
        EndDialog(IDOK);
        return;
    }
    ShowFolder();
}

void CFirstStartDlg::ShowFolder() {
    GetDlgItem(res::IDC_FIRST_START_FOLDER)
        ->SetWindowText(cp1251::FromUtf8ForDisplay(m_strFolder).c_str());
    std::error_code ignored;
    const bool exists = std::filesystem::is_directory(m_strFolder, ignored);
    GetDlgItem(res::IDC_FIRST_START_STATE)
        ->SetWindowText((exists ? kDatabaseMissing : kFolderMissing).c_str());
}

void CFirstStartDlg::EnableChoices(BOOL enable) {
    for (const int id : {res::IDC_WRITE_DEMO, res::IDC_CHOOSE_FOLDER, res::IDC_FIRST_START_QUIT}) {
        GetDlgItem(id)->EnableWindow(enable);
    }
}
