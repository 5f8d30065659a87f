// The end of the session from outside: SIGTERM and SIGINT become WM_ENDSESSION, once, and
// every modal loop and message box ends unanswered.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <string>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/qt/session_end_watcher.h"
#include "platform/test_seams.h"
#include "tests/platform/broadcast_recorder.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

namespace {

using Heard = BroadcastRecorder::Heard;

// A dialog whose edit holds typing when the session ends; it notes what the edit held then.
class TypedDialog : public CDialog {
public:
    explicit TypedDialog(CWnd* parent = nullptr) : CDialog(test_templates::kHiddenSample, parent) {}

    std::string textAtTheEnd = "(the end was not heard)";

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        GetDlgItem(test_templates::kEdit)->SetWindowText("typed");
        return TRUE;
    }
    void OnEndSession(BOOL) { GetDlgItem(test_templates::kEdit)->GetWindowText(textAtTheEnd); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TypedDialog, CDialog)
ON_WM_ENDSESSION()
END_MESSAGE_MAP()

TEST(SessionEndTest, SigtermEndsTheSessionOnceAndSignalsMeanwhileAreSwallowed) {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    BroadcastRecorder window;
    ASSERT_TRUE(window.Create());
    platform::SessionEndWatcher watcher;
    window.onEndSession = [] {
        std::raise(SIGTERM);
        std::raise(SIGINT);
        QCoreApplication::processEvents();
    };

    std::raise(SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.heard.empty(); }));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.heard, (std::vector<Heard>{{WM_ENDSESSION, TRUE}}));
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "a further SIGTERM ends the process";
}

// A message box over a dialog over another: SIGTERM ends all three, the box unanswered, after
// each window has heard of the end with its controls in place; nothing waits or asks after.
TEST(SessionEndTest, EveryModalLoopAndBoxEndsUnansweredAfterTheWindowsHeardOfIt) {
    {
        platform::SessionEndWatcher watcher;
        TypedDialog outer;
        TypedDialog inner(&outer);
        bool boxShown = false;
        int answer = 0;
        INT_PTR innerResult = 0;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                QTimer::singleShot(0, [&] {
                    boxShown = window_support::ShownMessageBox() != nullptr;
                    std::raise(SIGTERM);
                });
                answer = inner.MessageBox("Save?", "Last chance!", MB_YESNO | MB_ICONHAND);
            });
            innerResult = inner.DoModal();
        });
        EXPECT_EQ(outer.DoModal(), IDCANCEL);
        EXPECT_TRUE(boxShown);
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_EQ(innerResult, IDCANCEL);
        EXPECT_EQ(outer.textAtTheEnd, "typed");
        EXPECT_EQ(inner.textAtTheEnd, "typed");

        test_seams::ScriptedMessageBoxes boxes;
        EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO), IDCANCEL);
        EXPECT_TRUE(boxes.Shown().empty());
        TypedDialog late;
        EXPECT_EQ(late.DoModal(), IDCANCEL);
        EXPECT_EQ(late.textAtTheEnd, "(the end was not heard)");
    }
    test_seams::ScriptedMessageBoxes boxes;  // the watcher gone, boxes are asked again
    EXPECT_EQ(AfxMessageBox("Save?", MB_YESNO), IDYES);
}

}  // namespace
