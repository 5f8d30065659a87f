// Dialogs: built from templates in dialog units, run modally and modelessly, closed by their
// keys, their close button and their system menu.
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/menu.h"
#include "platform/qt/window_handle.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

namespace {

using platform::WidgetOf;
using test_templates::kHiddenSample;
using test_templates::kSample;
using window_support::Control;

// Runs action from inside the event loop that is about to run.
void Soon(std::function<void()> action) {
    // A zero-interval single shot fires on a later pass of the event loop, so an action queued
    // before DoModal runs inside its modal loop.
    QTimer::singleShot(0, std::move(action));
}

// Records keys, system commands, cancels, destructions and Apply clicks, so a test can see which
// handler each input reaches. swallowEscape lets a test stop Escape before the base class sees it.
class RecordingDialog : public CDialog {
public:
    using CDialog::CDialog;

    std::vector<UINT> sysCommands;
    std::vector<MSG> keys;
    int cancels = 0;
    int destroys = 0;
    int applies = 0;
    bool swallowEscape = false;

protected:
    // Every message is recorded before anything else. Returning TRUE for Escape marks it handled,
    // so the base class never turns it into a cancel.
    BOOL PreTranslateMessage(MSG* msg) override {
        keys.push_back(*msg);
        if (swallowEscape && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    void OnCancel() override {
        ++cancels;
        // Calls the base so the dialog still ends; the counter only observes.
        CDialog::OnCancel();
    }
    // Reached through ON_WM_SYSCOMMAND. Forwarding to the base is what lets SC_CLOSE end in
    // OnCancel, as ItemsArriveAsSystemCommands checks.
    void OnSysCommand(UINT id, LPARAM lParam) {
        sysCommands.push_back(id);
        CDialog::OnSysCommand(id, lParam);
    }
    // Forwarded so the base cleanup runs; the count lets DoModal's test check that destruction
    // happens exactly once.
    void OnDestroy() {
        ++destroys;
        CDialog::OnDestroy();
    }
    // Reached through ON_BN_CLICKED for kApply; it counts clicks and does nothing else.
    void OnApply() { ++applies; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingDialog, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_DESTROY()
ON_BN_CLICKED(test_templates::kApply, OnApply)
END_MESSAGE_MAP()

// The dialog font stands in for the templates' bitmap face with Liberation Sans. At 8 points
// and 96 dots per inch (the offscreen screen's) it is 11 pixels, whose 13-pixel cell is
// shorter than the style's 14-pixel check box; so it grows to 12 pixels, whose base units are
// 7 by 14 pixels.
TEST(DialogLayoutTest, DialogUnitsBecomePixelsOfTheDialogFont) {
    // 600 by 400 dialog units with base units of 7 by 14 pixels become 600·7/4 = 1050 by 400·14/8
    // = 700 pixels.
    constexpr res::DialogTemplate kMainWindowSize = test_templates::EmptyDialog(9010, "", 600, 400);
    CDialog mainWindow(kMainWindowSize);
    ASSERT_TRUE(mainWindow.Create());
    const QFontInfo font(WidgetOf(&mainWindow)->font());
    EXPECT_EQ(font.family(), "Liberation Sans");
    EXPECT_EQ(font.pixelSize(), 12);
    CRect client;
    mainWindow.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 1050, 700));

    CDialog dialog(kSample);
    ASSERT_TRUE(dialog.Create());
    struct Case {
        int id;
        QRect pixels;
    };
    // Each corner is converted on its own, and the size is the difference of the corners. For
    // kApply, left 230·7/4 = 402.5 becomes 403 and right 280·7/4 = 490, so the width is 87. Top
    // 7·14/8 = 12.25 becomes 12 and bottom 21·14/8 = 36.75 becomes 37, so the height is 25.
    const Case cases[] = {
        {test_templates::kEdit, {12, 12, 175, 21}},    // 7,7 100x12: corners rounded apart
        {test_templates::kNotes, {12, 39, 175, 70}},   // 7,22 100x40
        {test_templates::kApply, {403, 12, 87, 25}},   // 230,7 50x14
        {test_templates::kList, {210, 12, 175, 140}},  // 120,7 100x80
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Control(dialog, test.id)->geometry(), test.pixels) << "control " << test.id;
    }
}

TEST(DialogTest, DoModalRunsUntilEndDialogAndSurvivesBeingHidden) {
    CDialog owner(kSample);
    ASSERT_TRUE(owner.Create());
    RecordingDialog dialog(kHiddenSample, &owner);
    bool ownerWasDisabled = false;
    bool wasOwned = false;
    bool wasHidden = false;
    // The nested Soon calls put each step on a separate loop pass. The hide therefore takes effect
    // and is observed before the dialog is shown again and ended.
    Soon([&] {
        ownerWasDisabled = !owner.IsWindowEnabled();
        wasOwned = dialog.GetParent() == &owner;
        dialog.ModifyStyle(WS_VISIBLE, 0);
        Soon([&] {
            wasHidden = !dialog.IsWindowVisible();
            dialog.ModifyStyle(0, WS_VISIBLE);
            Soon([&] { dialog.EndDialog(42); });
        });
    });
    // DoModal returns only when the loop ends, giving the code passed to EndDialog. By then the
    // owner is enabled again and the dialog is destroyed once, leaving no handle.
    EXPECT_EQ(dialog.DoModal(), 42);
    EXPECT_TRUE(ownerWasDisabled);
    EXPECT_TRUE(wasOwned);
    EXPECT_TRUE(wasHidden);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dialog.destroys, 1);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

// As the desktop does with a modal window: it takes the keyboard while it runs, and the
// control that had it gets it back afterwards.
TEST(DialogTest, ModalDialogTakesTheKeyboardAndGivesItBack) {
    CDialog owner(kSample);
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(window_support::Activate(owner));
    // Focus is placed on an owner button, so the test can check that the focus comes back there
    // after the modal loop.
    QWidget* ownerButton = Control(owner, test_templates::kOther);
    ownerButton->setFocus();
    RecordingDialog dialog(kHiddenSample, &owner);
    bool dialogTookTheKeyboard = false;
    Soon([&] {
        // Checked inside the modal loop, while the dialog is running.
        dialogTookTheKeyboard =
            window_support::TakesTheFocus(Control(dialog, test_templates::kEdit));
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialogTookTheKeyboard);
    EXPECT_TRUE(window_support::TakesTheFocus(ownerButton));
}

TEST(DialogTest, ShownWindowBecomesTheActiveOne) {
    CDialog first(kSample);
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(window_support::Activate(first));
    CDialog second(kHiddenSample);
    ASSERT_TRUE(second.Create());
    // The window from the hidden template must become active just by being shown, not only become
    // visible.
    second.ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(QTest::qWaitForWindowActive(WidgetOf(&second)));
}

TEST(DialogTest, CloseButtonCancelsTheDialog) {
    RecordingDialog dialog(kHiddenSample);
    // Closing the top-level widget must go through OnCancel and end the modal loop with IDCANCEL.
    Soon([&] { WidgetOf(&dialog)->close(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.cancels, 1);
}

// As a window hidden into the notification area: owned by an invisible window meanwhile.
TEST(DialogTest, WindowIsReparentedToAnInvisibleOwnerAndBack) {
    CDialog invisibleOwner(kHiddenSample);
    ASSERT_TRUE(invisibleOwner.Create());
    CDialog window(kSample);
    ASSERT_TRUE(window.Create());

    // SetParent returns the previous owner, which is null here because the window started unowned.
    EXPECT_EQ(window.SetParent(&invisibleOwner), nullptr);
    window.ModifyStyle(WS_VISIBLE, 0);
    EXPECT_FALSE(window.IsWindowVisible());
    EXPECT_EQ(window.GetParent(), &invisibleOwner);

    EXPECT_EQ(window.SetParent(nullptr), &invisibleOwner);
    window.ModifyStyle(0, WS_VISIBLE);
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_EQ(window.GetParent(), nullptr);
    // Moving the window back off the invisible owner does not make that owner visible.
    EXPECT_FALSE(invisibleOwner.IsWindowVisible());
}

TEST(DialogTest, UnknownTemplateGivesMinusOne) {
    // 9999 names no template, so both the modal and the modeless path fail.
    CDialog dialog(UINT(9999));
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.Create());
}

class DialogKeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(window_support::Activate(dialog));
    }

    // Presses key in the control with this id, which gets the focus first.
    void Press(int id, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* control = Control(dialog, id);
        control->setFocus();
        QTest::keyClick(control, key, modifiers);
    }

    // Created in SetUp rather than in the constructor, so a failed Create stops the test through
    // ASSERT.
    RecordingDialog dialog{kSample};
};

TEST_F(DialogKeyboardTest, EveryKeyReachesPreTranslateMessageFirst) {
    Press(test_templates::kEdit, Qt::Key_A);
    ASSERT_EQ(dialog.keys.size(), 1u);
    // A single message is recorded for the press and release. It is the key down, carrying the
    // virtual-key code 'A' and the focused edit's handle rather than the dialog's.
    EXPECT_EQ(dialog.keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(dialog.keys[0].wParam, WPARAM('A'));
    EXPECT_EQ(dialog.keys[0].hwnd, dialog.GetDlgItem(test_templates::kEdit)->GetSafeHwnd());
}

TEST_F(DialogKeyboardTest, EscapeCancelsUnlessSwallowed) {
    // While swallowed, Escape is consumed in PreTranslateMessage, so there is no cancel and the
    // dialog stays visible.
    dialog.swallowEscape = true;
    Press(test_templates::kEdit, Qt::Key_Escape);
    EXPECT_EQ(dialog.cancels, 0);
    EXPECT_TRUE(dialog.IsWindowVisible());

    dialog.swallowEscape = false;
    Press(test_templates::kEdit, Qt::Key_Escape);
    EXPECT_EQ(dialog.cancels, 1);
}

TEST_F(DialogKeyboardTest, EnterPressesTheDefaultButtonExceptWhereItStartsALine) {
    // Return in the single-line edit clicks the default button kApply. In the multi-line notes it
    // inserts a line end instead, and once kApply is disabled it gets no click.
    Press(test_templates::kEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.applies, 1);

    Press(test_templates::kNotes, Qt::Key_Return);
    EXPECT_EQ(dialog.applies, 1);
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(Control(dialog, test_templates::kNotes))->toPlainText(),
              "\n");

    dialog.GetDlgItem(test_templates::kApply)->EnableWindow(FALSE);
    Press(test_templates::kEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.applies, 1);
}

class SystemMenuTest : public DialogKeyboardTest {
protected:
    // Command id of the appended item, reported unchanged in sysCommands when the item is chosen.
    static constexpr UINT kExit = 16;

    void SetUp() override {
        DialogKeyboardTest::SetUp();
        CMenu* menu = dialog.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        menu->AppendMenu(MF_SEPARATOR);
        // The text after the tab is kept as part of the item's text, as AltSpaceOpensIt reads it
        // back.
        menu->AppendMenu(MF_STRING, kExit, "E&xit\tX");
    }
    void TearDown() override {
        // Closes any menu still open so it cannot catch input in the next test.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }

    // Null when no popup is open or the open popup is not a QMenu.
    QMenu* OpenMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // Chooses the item whose text begins with prefix and lets the posted command arrive.
    void Choose(QMenu& menu, const QString& prefix) {
        // Clicks at the centre of each item whose text starts with prefix. processEvents then lets
        // the resulting command reach the dialog.
        for (QAction* action : menu.actions()) {
            if (action->text().startsWith(prefix)) {
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
            }
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(SystemMenuTest, AltSpaceOpensItWithTheStandardAndTheAppendedItems) {
    // Alt+Space is recorded as SC_KEYMENU and opens a menu with the standard Close item, then the
    // separator and item appended in SetUp.
    Press(test_templates::kEdit, Qt::Key_Space, Qt::AltModifier);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? "-" : action->text());
    }
    EXPECT_EQ(texts, (QStringList{"&Close\tAlt+F4", "-", "E&xit\tX"}));
    EXPECT_EQ(dialog.sysCommands, std::vector<UINT>{SC_KEYMENU});
}

TEST_F(SystemMenuTest, ItemsArriveAsSystemCommands) {
    Press(test_templates::kEdit, Qt::Key_Space, Qt::AltModifier);
    // Choosing Exit reports kExit without cancelling. Only Close, arriving as SC_CLOSE, reaches
    // OnCancel.
    Choose(*OpenMenu(), "E&xit");
    EXPECT_EQ(dialog.sysCommands, (std::vector<UINT>{SC_KEYMENU, kExit}));
    EXPECT_EQ(dialog.cancels, 0);

    Press(test_templates::kEdit, Qt::Key_Space, Qt::AltModifier);
    Choose(*OpenMenu(), "&Close");
    EXPECT_EQ(dialog.sysCommands, (std::vector<UINT>{SC_KEYMENU, kExit, SC_KEYMENU, SC_CLOSE}));
    EXPECT_EQ(dialog.cancels, 1);
}

TEST_F(SystemMenuTest, RightClickOnTheBackgroundOpensIt) {
    QWidget* window = WidgetOf(&dialog);
    // Sent to the top-level window at a point on the dialog background, away from the controls.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, QPoint(440, 150));
    EXPECT_NE(OpenMenu(), nullptr);
}

TEST_F(SystemMenuTest, RightClickOnAControlDoesNotOpenIt) {
    QWidget* window = WidgetOf(&dialog);
    // The centre of the Apply button, so the right click lands on a control and the menu must stay
    // closed.
    const QPoint onButton = Control(dialog, test_templates::kApply)->geometry().center();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, onButton);
    EXPECT_EQ(OpenMenu(), nullptr);
}

}  // namespace
