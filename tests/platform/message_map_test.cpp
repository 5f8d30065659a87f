// Message dispatch: a class's own map, then its base's, then the default processing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/registered_message.h"
#include "tests/platform/test_templates.h"

namespace {

using test_templates::kHiddenSample;

UINT g_registeredMessage = RegisterWindowMessage("NorvexTestMessage");

class BaseWindow : public CDialog {
public:
    BaseWindow() : CDialog(kHiddenSample) {}
    std::vector<std::string> calls;

protected:
    void OnApply() { calls.push_back("base apply"); }
    void OnOther() { calls.push_back("base other"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWindow, CDialog)
ON_BN_CLICKED(test_templates::kApply, OnApply)
ON_BN_CLICKED(test_templates::kOther, OnOther)
END_MESSAGE_MAP()

class DerivedWindow : public BaseWindow {
protected:
    void OnOther() { calls.push_back("derived other"); }
    void OnFlag(UINT id) { calls.push_back("flag " + std::to_string(id)); }
    void OnEditChange() { calls.push_back("edit change"); }
    void OnListClick(NMHDR* header, LRESULT* result) {
        calls.push_back("list click " + std::to_string(header->idFrom));
        *result = 42;
    }
    LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam) {
        calls.push_back("app");
        return LRESULT(wParam) + lParam;
    }
    LRESULT OnRegistered(WPARAM, LPARAM) {
        calls.push_back("registered");
        return 7;
    }
    void OnSysCommand(UINT id, LPARAM lParam) {
        calls.push_back("syscommand " + std::to_string(id));
        CDialog::OnSysCommand(id, lParam);
    }
    void OnClose() {
        calls.push_back("close");
        CDialog::OnClose();
    }
    void OnCancel() override {
        calls.push_back("cancel");
        CDialog::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
ON_BN_CLICKED(test_templates::kOther, OnOther)
ON_CONTROL_RANGE(BN_CLICKED, test_templates::kFlag, test_templates::kSecondFlag, OnFlag)
ON_EN_CHANGE(test_templates::kEdit, OnEditChange)
ON_NOTIFY(NM_CLICK, test_templates::kList, OnListClick)
ON_MESSAGE(WM_APP + 1, OnAppMessage)
ON_REGISTERED_MESSAGE(g_registeredMessage, OnRegistered)
ON_WM_SYSCOMMAND()
ON_WM_CLOSE()
END_MESSAGE_MAP()

class MessageMapTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.Create()); }

    LRESULT Command(int id, UINT code) {
        return window.SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), WORD(code)));
    }

    DerivedWindow window;
};

struct CommandCase {
    int id;
    UINT code;
    std::vector<std::string> calls;
};

TEST_F(MessageMapTest, CommandsFindTheNearestEntryForTheirIdAndCode) {
    const CommandCase cases[] = {
        {test_templates::kOther, BN_CLICKED, {"derived other"}},  // own entry hides the base's
        {test_templates::kApply, BN_CLICKED, {"base apply"}},     // only the base binds it
        {test_templates::kFlag, BN_CLICKED, {"flag 102"}},        // range, first id
        {test_templates::kSecondFlag, BN_CLICKED, {"flag 103"}},  // range, last id
        {test_templates::kEdit, EN_CHANGE, {"edit change"}},
        {test_templates::kEdit, BN_CLICKED, {}},  // the id with another code
        {test_templates::kNotes, EN_CHANGE, {}},  // the code from another control
    };
    for (const CommandCase& test : cases) {
        window.calls.clear();
        Command(test.id, test.code);
        EXPECT_EQ(window.calls, test.calls) << "control " << test.id << ", code " << test.code;
    }
}

TEST_F(MessageMapTest, NotificationHandlerGetsTheRecordAndSetsTheResult) {
    NMHDR click{nullptr, test_templates::kList, NM_CLICK};
    EXPECT_EQ(
        window.SendMessage(WM_NOTIFY, test_templates::kList, reinterpret_cast<LPARAM>(&click)), 42);
    NMHDR doubleClick{nullptr, test_templates::kList, NM_DBLCLK};
    EXPECT_EQ(window.SendMessage(WM_NOTIFY, test_templates::kList,
                                 reinterpret_cast<LPARAM>(&doubleClick)),
              0);
    EXPECT_EQ(window.calls, std::vector<std::string>{"list click 105"});
}

TEST_F(MessageMapTest, PrivateAndRegisteredMessagesReturnTheHandlersResult) {
    EXPECT_EQ(window.SendMessage(WM_APP + 1, 3, 4), 7);
    EXPECT_GE(g_registeredMessage, 0xC000u);
    EXPECT_EQ(g_registeredMessage, RegisterWindowMessage("norvextestmessage"));
    EXPECT_EQ(window.SendMessage(g_registeredMessage), 7);
    EXPECT_EQ(window.SendMessage(WM_APP + 2), 0);  // bound by nobody
    EXPECT_EQ(window.calls, (std::vector<std::string>{"app", "registered"}));
}

TEST_F(MessageMapTest, DefaultProcessingTurnsCloseCommandIntoCancel) {
    window.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(window.calls, (std::vector<std::string>{"syscommand 61536", "close", "cancel"}));
}

TEST_F(MessageMapTest, PostedMessageWaitsForTheEventLoop) {
    window.PostMessage(WM_APP + 1, 1, 1);
    EXPECT_TRUE(window.calls.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.calls, std::vector<std::string>{"app"});
}

TEST_F(MessageMapTest, MessagePostedToADestroyedWindowIsDropped) {
    window.PostMessage(WM_APP + 1, 1, 1);
    window.DestroyWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.calls.empty());
    EXPECT_EQ(window.SendMessage(WM_APP + 1), 0);
}

}  // namespace
