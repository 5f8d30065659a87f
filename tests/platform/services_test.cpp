// Message boxes, beeps, the wait cursor and the application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/qt/window_handle.h"
#include "platform/test_seams.h"
#include "platform/win_app.h"
#include "tests/platform/test_templates.h"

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
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box == nullptr || !box->isVisible()) {
                continue;
            }
            ownerWasDisabled = !owner.IsWindowEnabled();
            defaultButton = box->defaultButton()->text();
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        }
    });
    EXPECT_EQ(owner.MessageBox("Sure?", "Last chance!", MB_YESNO | MB_ICONHAND | MB_DEFBUTTON2),
              IDNO);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(defaultButton, "&No");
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
