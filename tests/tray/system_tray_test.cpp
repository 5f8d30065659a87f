// The tray icon object against a scripted notification area: what it asks of the desktop,
// and how its flags (H hidden, D deleted, P add pending) move on each answer and on the
// desktop's broadcasts.
#include "tray/system_tray.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/test_seams.h"

namespace {

// An application-range message, so the record can be checked to carry exactly the callback message
// the tray was given.
constexpr UINT kCallbackMessage = WM_APP + 10;
constexpr UINT kIconId = 129;
// The three flags each add in these tests sends; the broadcast table expects the same set on every
// add asked again.
constexpr UINT kAllFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

// Mirror of the tray's three flags, compared as a whole through the defaulted operator==.
struct Flags {
    BOOL hidden;
    BOOL deleted;
    BOOL pending;
    bool operator==(const Flags&) const = default;
};

// Used by googletest when an assertion on Flags fails, printing the same H, D and P letters as the
// file's header.
void PrintTo(const Flags& flags, std::ostream* out) {
    *out << "H " << flags.hidden << ", D " << flags.deleted << ", P " << flags.pending;
}

// State after construction and after a successful remove: hidden and deleted set, no add pending.
constexpr Flags kNoIcon{TRUE, TRUE, FALSE};
// State after an accepted add: all three clear.
constexpr Flags kShown{FALSE, FALSE, FALSE};

// Reads the tray's members directly, so each flags check sees the object's own state rather than
// what it sent to the area.
Flags FlagsOf(const CSystemTray& tray) {
    return {tray.m_bIconHidden, tray.m_bIconDeleted, tray.m_bAddPending};
}

// Each test gets a fresh scripted area, an owner window and a tray that has asked nothing yet.
class SystemTrayTest : public testing::Test {
protected:
    SystemTrayTest() {
        // A 10 by 10 popup, never shown here, that gives the tray a real window handle to send its
        // clicks to.
        m_owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    }

    BOOL Add(const char* tip = "NorvexDB Editor") {
        // Always with no icon handle and kIconId, so the record's id can be checked against the
        // constant.
        return m_tray.AddToTray(&m_owner, kCallbackMessage, tip, nullptr, kIconId);
    }
    // What the tray has asked of the notification area, in order.
    std::vector<DWORD> Asked() const {
        std::vector<DWORD> messages;
        for (const auto& call : m_area.Calls()) {
            messages.push_back(call.message);
        }
        return messages;
    }

    // Declared first, so it is built before and torn down after m_owner and m_tray.
    test_seams::ScriptedNotificationArea m_area;
    CWnd m_owner;
    CSystemTray m_tray;
};

TEST_F(SystemTrayTest, ConstructionShowsNoIconAndMakesNoWindow) {
    EXPECT_EQ(FlagsOf(m_tray), kNoIcon);
    EXPECT_TRUE(m_area.Calls().empty());
    // The tray makes no window of its own until an icon is first added.
    EXPECT_EQ(m_tray.GetSafeHwnd(), nullptr);
}

TEST_F(SystemTrayTest, AddAsksWithTheFirstFormOfTheRecordAndTheOwnersWindow) {
    ASSERT_TRUE(Add());
    ASSERT_EQ(Asked(), std::vector<DWORD>{NIM_ADD});
    const NOTIFYICONDATA& record = m_area.Calls()[0].data;
    // The size is checked against the fixed value 88, not a sizeof, so a record of another form
    // fails here.
    EXPECT_EQ(record.cbSize, 88u);
    EXPECT_EQ(record.hWnd, m_owner.GetSafeHwnd());
    EXPECT_EQ(record.uID, kIconId);
    EXPECT_EQ(record.uFlags, kAllFlags);
    EXPECT_EQ(record.uCallbackMessage, kCallbackMessage);
    EXPECT_STREQ(record.szTip, "NorvexDB Editor");
    // The tray keeps the flags it added with.
    EXPECT_EQ(m_tray.m_uAddFlags, kAllFlags);
    EXPECT_NE(m_tray.GetSafeHwnd(), nullptr) << "its own window hears the broadcasts";
}

TEST_F(SystemTrayTest, WithoutOwnerTheClicksGoToTheTraysOwnWindow) {
    ASSERT_TRUE(m_tray.AddToTray(nullptr, kCallbackMessage, "Tip", nullptr, kIconId));
    // With a null owner, the record's window is the tray's own, the one the add made.
    EXPECT_EQ(m_area.Calls().at(0).data.hWnd, m_tray.GetSafeHwnd());
}

TEST_F(SystemTrayTest, TooltipIsCutToItsFirst63Characters) {
    const std::string longTip(70, 'x');
    // 70 characters go in; the record keeps 63 and writes the terminator at index 63.
    ASSERT_TRUE(Add(longTip.c_str()));
    const NOTIFYICONDATA& record = m_area.Calls().at(0).data;
    EXPECT_EQ(std::string(record.szTip), longTip.substr(0, 63));
    EXPECT_EQ(record.szTip[63], '\0');
}

TEST_F(SystemTrayTest, RefusedAddLeavesEveryFlagSet) {
    // The area's next answer is a refusal.
    m_area.QueueAnswers({FALSE});
    EXPECT_FALSE(Add());
    // A refused add sets P as well as H and D: no icon, and an add still pending.
    EXPECT_EQ(FlagsOf(m_tray), (Flags{TRUE, TRUE, TRUE}));
}

TEST_F(SystemTrayTest, RemoveDeletesOnceAndClearsTheRecordsFlags) {
    ASSERT_TRUE(Add());
    EXPECT_TRUE(m_tray.RemoveFromTray());
    EXPECT_EQ(FlagsOf(m_tray), kNoIcon);
    // The delete is sent with no flags set in the record.
    EXPECT_EQ(m_area.Calls().back().data.uFlags, 0u);
    // A second remove finds no icon and sends nothing, so only one NIM_DELETE appears.
    EXPECT_TRUE(m_tray.RemoveFromTray()) << "nothing left to delete";
    EXPECT_EQ(Asked(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
}

TEST_F(SystemTrayTest, RefusedDeleteKeepsTheIconFlagsButDropsThePendingAdd) {
    ASSERT_TRUE(Add());
    m_area.QueueAnswers({FALSE});
    // Set by hand to show that even a refused delete clears it.
    m_tray.m_bAddPending = TRUE;
    EXPECT_FALSE(m_tray.RemoveFromTray());
    // After the refusal the icon still counts as shown; only the pending add is dropped.
    EXPECT_EQ(FlagsOf(m_tray), kShown);
}

TEST_F(SystemTrayTest, RemoveWithoutAnIconAsksNothing) {
    // Neither case has an icon to delete, so both return TRUE without a call; the one NIM_ADD
    // recorded is the refused one.
    EXPECT_TRUE(m_tray.RemoveFromTray()) << "never added";
    m_area.QueueAnswers({FALSE});
    Add();
    EXPECT_TRUE(m_tray.RemoveFromTray()) << "add refused";
    EXPECT_EQ(FlagsOf(m_tray), kNoIcon);
    EXPECT_EQ(Asked(), std::vector<DWORD>{NIM_ADD});
}

TEST_F(SystemTrayTest, DestructionDeletesTheIconAndTheWindow) {
    // Held on the heap so it can be destroyed midway through the test with reset.
    auto tray = std::make_unique<CSystemTray>();
    ASSERT_TRUE(tray->AddToTray(&m_owner, kCallbackMessage, "Tip", nullptr, kIconId));
    const HWND window = tray->GetSafeHwnd();
    tray.reset();
    EXPECT_EQ(Asked(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
    // The tray's own window is gone: its handle no longer maps to a window.
    EXPECT_EQ(CWnd::FromHandle(window), nullptr);
}

// The desktop's broadcasts, from each state the icon can be in.
enum class Start { Shown, Refused, Removed };
// The two broadcasts the scripted area can send.
enum class Event { ShellRestart, WorkAreaChange };

// One row: the state reached first, the broadcast, the answer to the add asked again (none when no
// add is expected) and the flags after.
struct BroadcastCase {
    const char* name;
    Start start;
    Event event;
    std::optional<BOOL> answer;  // to the add asked again, when one is
    Flags after;
};

class SystemTrayBroadcastTest : public SystemTrayTest,
                                public testing::WithParamInterface<BroadcastCase> {
protected:
    // Puts the tray in a start state: Shown is an accepted add, Refused a refused one, Removed an
    // accepted add followed by a remove.
    void Reach(Start start) {
        // Queued before Add, so this one answer is what the add receives.
        m_area.QueueAnswers({start != Start::Refused});
        Add();
        if (start == Start::Removed) {
            m_tray.RemoveFromTray();
        }
    }
};

TEST_P(SystemTrayBroadcastTest, FlagsMoveAndTheIconIsAddedAgainOnlyWhileNotHidden) {
    const BroadcastCase& row = GetParam();
    Reach(row.start);
    // Counted before the broadcast, so only the broadcast's own calls are checked afterwards.
    const size_t askedBefore = m_area.Calls().size();
    if (row.answer.has_value()) {
        // Queued only when the row expects an add, so otherwise the area holds no spare answer.
        m_area.QueueAnswers({*row.answer});
    }

    if (row.event == Event::ShellRestart) {
        m_area.RestartShell();
    } else {
        m_area.ChangeWorkArea();
    }

    EXPECT_EQ(FlagsOf(m_tray), row.after);
    // With no answer expected, the broadcast must ask nothing at all.
    if (!row.answer.has_value()) {
        EXPECT_EQ(m_area.Calls().size(), askedBefore);
        return;
    }
    // Exactly one add, with the same flags and id as the first.
    ASSERT_EQ(m_area.Calls().size(), askedBefore + 1);
    EXPECT_EQ(m_area.Calls().back().message, NIM_ADD);
    EXPECT_EQ(m_area.Calls().back().data.uFlags, kAllFlags);
    EXPECT_EQ(m_area.Calls().back().data.uID, kIconId);
}

// Example: RestartWhileShownRefused goes from kShown to H and P set with D still clear. Without an
// icon the two broadcasts differ: a restart leaves P set, while a work area change leaves it
// clear, even after a refused add had set it.
INSTANTIATE_TEST_SUITE_P(FlagTable, SystemTrayBroadcastTest,
                         testing::Values(BroadcastCase{"RestartWhileShownAccepted",
                                                       Start::Shown,
                                                       Event::ShellRestart,
                                                       TRUE,
                                                       {FALSE, FALSE, FALSE}},
                                         BroadcastCase{"RestartWhileShownRefused",
                                                       Start::Shown,
                                                       Event::ShellRestart,
                                                       FALSE,
                                                       {TRUE, FALSE, TRUE}},
                                         BroadcastCase{"RestartAfterRefusedAdd",
                                                       Start::Refused,
                                                       Event::ShellRestart,
                                                       std::nullopt,
                                                       {TRUE, TRUE, TRUE}},
                                         BroadcastCase{"RestartAfterRemove",
                                                       Start::Removed,
                                                       Event::ShellRestart,
                                                       std::nullopt,
                                                       {TRUE, TRUE, TRUE}},
                                         BroadcastCase{"WorkAreaWhileShownAccepted",
                                                       Start::Shown,
                                                       Event::WorkAreaChange,
                                                       TRUE,
                                                       {FALSE, FALSE, FALSE}},
                                         BroadcastCase{"WorkAreaWhileShownRefused",
                                                       Start::Shown,
                                                       Event::WorkAreaChange,
                                                       FALSE,
                                                       {TRUE, FALSE, TRUE}},
                                         BroadcastCase{"WorkAreaAfterRefusedAdd",
                                                       Start::Refused,
                                                       Event::WorkAreaChange,
                                                       std::nullopt,
                                                       {TRUE, TRUE, FALSE}},
                                         BroadcastCase{"WorkAreaAfterRemove",
                                                       Start::Removed,
                                                       Event::WorkAreaChange,
                                                       std::nullopt,
                                                       {TRUE, TRUE, FALSE}}),
                         [](const testing::TestParamInfo<BroadcastCase>& info) {
                             return info.param.name;
                         });

}  // namespace
