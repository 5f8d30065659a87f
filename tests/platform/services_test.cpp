// Message boxes, the folder dialog, beeps, the wait cursor, work beside the windows, and the
// application object and its settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/dialog.h"
#include "platform/folder_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/window_handle.h"
#include "platform/test_seams.h"
#include "platform/win_app.h"
#include "platform/worker_thread.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

namespace {

constexpr char kExecutableName[] = "norvex_platform_tests";

TEST(MessageBoxTest, ScriptedAnswersAndTheRecordOfEachBox) {
    test_seams::ScriptedMessageBoxes boxes;
    boxes.QueueAnswers({IDYES});
    CDialog owner(test_templates::kHiddenSample);
    ASSERT_TRUE(owner.Create());

    EXPECT_EQ(owner.MessageBox("Save?", "Last chance!", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2),
              IDYES);
    EXPECT_EQ(owner.MessageBox("Save?", "Last chance!", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(AfxMessageBox("Haven't yet implemented !", MB_ICONERROR), IDOK);

    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].owner, owner.GetSafeHwnd());
    EXPECT_EQ(boxes.Shown()[0].caption, "Last chance!");
    EXPECT_EQ(boxes.Shown()[0].type, UINT(0x114));
    EXPECT_EQ(boxes.Shown()[2].caption, kExecutableName);
    EXPECT_EQ(boxes.Shown()[2].text, "Haven't yet implemented !");
    EXPECT_EQ(boxes.Shown()[2].type, MB_ICONERROR);
}

// The desktop's own box, answered by a click on its button.
TEST(MessageBoxTest, DesktopBoxWaitsForItsAnswerWithTheOwnerDisabled) {
    CDialog owner(test_templates::kSample);
    ASSERT_TRUE(owner.Create());
    bool ownerWasDisabled = false;
    QString defaultButton;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = window_support::ShownMessageBox();
        ASSERT_NE(box, nullptr);
        ownerWasDisabled = !owner.IsWindowEnabled();
        defaultButton = box->defaultButton()->text();
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(owner.MessageBox("Sure?", "Last chance!", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2),
              IDNO);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(defaultButton, "&No");
}

// A Yes/No box has no Cancel: Escape and the close request leave it waiting for Yes or No,
// while an OK box takes them for OK.
TEST(MessageBoxTest, EscapeAndTheCloseRequestAnswerOnlyABoxWithOk) {
    struct Case {
        UINT type;
        int answer;  // after Escape and the close request, and a click on Yes if still needed
        bool waitedOn;
    };
    const Case cases[] = {{MB_YESNO | MB_ICONHAND, IDYES, true},
                          {MB_YESNO | MB_DEFBUTTON2, IDYES, true},
                          {MB_OK | MB_ICONHAND, IDOK, false}};
    for (const Case& test : cases) {
        bool waitedOn = false;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = window_support::ShownMessageBox();
            ASSERT_NE(box, nullptr);
            QTest::keyClick(box, Qt::Key_Escape);
            if (box->isVisible()) {
                box->close();
                QApplication::processEvents();
            }
            waitedOn = box->isVisible();
            if (waitedOn) {
                QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            }
        });
        EXPECT_EQ(AfxMessageBox("Save?", test.type), test.answer) << test.type;
        EXPECT_EQ(waitedOn, test.waitedOn) << test.type;
    }
}

TEST(MessageBoxTest, ClosedBoxGivesTheKeyboardBackToTheControlThatHadIt) {
    CDialog owner(test_templates::kSample);
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(window_support::Activate(owner));
    QWidget* edit = window_support::Control(owner, test_templates::kEdit);
    edit->setFocus();
    bool boxTookTheKeyboard = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = window_support::ShownMessageBox();
        ASSERT_NE(box, nullptr);
        boxTookTheKeyboard = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; });
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    EXPECT_EQ(owner.MessageBox("Done.", "Note", MB_OK), IDOK);
    EXPECT_TRUE(boxTookTheKeyboard);
    EXPECT_TRUE(window_support::TakesTheFocus(edit));
}

QFileDialog* ShownFolderDialog() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The desktop's folder dialog waits over its owner; the folder chosen comes back, and a
// cancelled dialog chooses none.
TEST(FolderDialogTest, DesktopDialogGivesTheFolderChosenWithTheOwnerDisabled) {
    CDialog owner(test_templates::kSample);
    ASSERT_TRUE(owner.Create());
    const QString folder = QDir::tempPath();
    for (const bool choose : {true, false}) {
        bool ownerWasDisabled = false;
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = ShownFolderDialog();
            ASSERT_NE(dialog, nullptr);
            ownerWasDisabled = !owner.IsWindowEnabled();
            EXPECT_EQ(dialog->windowTitle(), "Pick");
            EXPECT_EQ(QDir(dialog->directory()), QDir(folder));
            QMetaObject::invokeMethod(dialog, choose ? "accept" : "reject");
        });
        CFolderPickerDialog picker(folder.toStdString(), "Pick", &owner);
        EXPECT_EQ(picker.DoModal(), choose ? IDOK : IDCANCEL);
        EXPECT_EQ(picker.GetFolderPath(), choose ? folder.toStdString() : "");
        EXPECT_TRUE(ownerWasDisabled);
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
}

// The work runs beside the event loop, which goes on meanwhile; its reports reach the
// program's own thread in order, all before the run returns with the work's result.
TEST(WorkerThreadTest, WorkRunsBesideTheWindowsAndReportsInOrder) {
    std::atomic<bool> loopRan = false;
    std::vector<double> reports;
    bool reportsOnProgramThread = true;
    const bool result = AfxRunWorkerThread(
        [&](const WorkProgress& report) {
            QTimer::singleShot(0, qApp, [&] { loopRan = true; });
            report(0.25);
            while (!loopRan) {
                QThread::msleep(1);
            }
            report(0.5);
            report(1.0);
            return true;
        },
        [&](double done) {
            reports.push_back(done);
            reportsOnProgramThread &= QThread::currentThread() == qApp->thread();
        });
    EXPECT_TRUE(result);
    EXPECT_EQ(reports, (std::vector<double>{0.25, 0.5, 1.0}));
    EXPECT_TRUE(reportsOnProgramThread);
    EXPECT_FALSE(AfxRunWorkerThread([](const WorkProgress&) { return false; }, nullptr));
}

TEST(BeepTest, SoundsAreRecordedByKind) {
    test_seams::RecordedBeeps beeps;
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBeep(MB_ICONHAND);
    EXPECT_EQ(beeps.Sounds(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_ICONHAND}));
}

class RecordingApp : public CWinApp {
public:
    std::vector<std::string> calls;
    CDialog* leftOpen = nullptr;

    BOOL InitInstance() override {
        calls.push_back("init");
        leftOpen = new CDialog(test_templates::kSample);
        leftOpen->Create();
        return FALSE;
    }
    int ExitInstance() override {
        calls.push_back("exit");
        return 3;
    }
};

TEST(ApplicationTest, EntryRunsInitThenExitAndClosesWhatIsLeftOpen) {
    RecordingApp app;
    char name[] = "norvex_platform_tests";
    char* argv[] = {name, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 3);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"init", "exit"}));
    EXPECT_EQ(app.leftOpen->GetSafeHwnd(), nullptr);
    delete app.leftOpen;
}

TEST(ApplicationTest, NameIsTheExecutablesUnlessGiven) {
    EXPECT_STREQ(AfxGetAppName(), kExecutableName);
    CWinApp named("Named");
    EXPECT_STREQ(AfxGetAppName(), "Named");
}

TEST(ApplicationTest, MainWindowPointerIsClearedWhenTheWindowGoes) {
    CWinApp app;
    CDialog window(test_templates::kHiddenSample);
    ASSERT_TRUE(window.Create());
    app.m_pMainWnd = &window;
    window.DestroyWindow();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

// The settings keep each value byte for byte, in a file of the application's name.
TEST(ApplicationTest, SettingsKeepWhatWasWritten) {
    CWinApp app("settings-test");
    EXPECT_EQ(app.GetProfileString("Section", "Entry", "none"), "none");
    ASSERT_TRUE(app.WriteProfileString("Section", "Entry", "/home/\xD0\xAF/\xE9"));
    EXPECT_EQ(app.GetProfileString("Section", "Entry"), "/home/\xD0\xAF/\xE9");
    EXPECT_EQ(app.GetProfileString("Section", "Other"), "");
    EXPECT_TRUE(
        QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/norvexdb/settings-test.ini"));
}

TEST(WaitCursorTest, ShowsWhileBeginsOutnumberEnds) {
    CWinApp app;
    app.BeginWaitCursor();
    app.BeginWaitCursor();
    EXPECT_EQ(test_seams::WaitCursorBalance(), 2);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    app.EndWaitCursor();
    app.EndWaitCursor();
    app.EndWaitCursor();
    EXPECT_EQ(test_seams::WaitCursorBalance(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
