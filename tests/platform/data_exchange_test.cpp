// Data exchange: members into controls with their limits set, controls into members with the
// limits checked.
#include "platform/data_exchange.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "codepage/cp1251.h"
#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/qt/window_handle.h"
#include "platform/test_seams.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

namespace {

using platform::WidgetOf;

// Binds the sample template's controls to members. The order of the calls in DoDataExchange
// decides which members a failed limit check leaves unread.
class ExchangeDialog : public CDialog {
public:
    ExchangeDialog() : CDialog(test_templates::kSample) {}

    static constexpr int kEditLimit = 5;
    static constexpr int kNotesLimit = 8;

    std::string m_strEdit;
    std::string m_strNotes;
    std::string m_strLine;
    // Holds the check state as an int; it is read back as 1 when the box is checked.
    int m_bFlag = 0;
    CEdit m_editLine;

protected:
    // kLine is bound as a control first. The edit and the notes each get their limit check right
    // after their text, and kLine's text comes last. So a failing limit on kEdit stops the
    // exchange before m_strLine is written.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, test_templates::kLine, m_editLine);
        DDX_Text(pDX, test_templates::kEdit, m_strEdit);
        DDV_MaxChars(pDX, m_strEdit, kEditLimit);
        DDX_Text(pDX, test_templates::kNotes, m_strNotes);
        DDV_MaxChars(pDX, m_strNotes, kNotesLimit);
        DDX_Check(pDX, test_templates::kFlag, m_bFlag);
        DDX_Text(pDX, test_templates::kLine, m_strLine);
    }
};

class DataExchangeTest : public testing::Test {
protected:
    // The dialog must exist and be active before a test touches its controls, since the focus
    // checks depend on activation.
    void SetUp() override {
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(window_support::Activate(dialog));
    }

    QLineEdit* Edit() { return Control<QLineEdit>(test_templates::kEdit); }
    QPlainTextEdit* Notes() { return Control<QPlainTextEdit>(test_templates::kNotes); }

    template <class Widget>
    Widget* Control(int id) {
        // Gives null when the control at id is not of the requested widget type, because
        // qobject_cast fails rather than converting.
        return qobject_cast<Widget*>(WidgetOf(dialog.GetDlgItem(id)));
    }

    // Declared before dialog, so by member order it is constructed first and destroyed last. The
    // tests read the boxes the dialog shows through Shown().
    test_seams::ScriptedMessageBoxes boxes;
    ExchangeDialog dialog;
};

TEST_F(DataExchangeTest, ValuesGoToTheControlsAndComeBack) {
    const std::string cyrillic = cp1251::FromUtf8Literal("Ёж\xC2\xA0№");  // with a no-break space
    dialog.m_strEdit = cyrillic;
    dialog.m_strNotes = "one\ntwo";  // comes back with the multi-line control's "\r\n"
    dialog.m_strLine = "\x98";       // the byte without a character
    dialog.m_bFlag = 1;
    // Writes the members into the controls and sets their character limits.
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(Edit()->text(), QString::fromUtf8("Ёж\xC2\xA0№"));
    EXPECT_TRUE(Control<QAbstractButton>(test_templates::kFlag)->isChecked());

    // Clearing every member first proves that the values checked below come from the controls, not
    // from what was left over.
    dialog.m_strEdit.clear();
    dialog.m_strNotes.clear();
    dialog.m_strLine.clear();
    dialog.m_bFlag = 0;
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_strEdit, cyrillic);
    EXPECT_EQ(dialog.m_strNotes, "one\r\ntwo");
    EXPECT_EQ(dialog.m_strLine, "\x98");
    EXPECT_EQ(dialog.m_bFlag, 1);
}

TEST_F(DataExchangeTest, ControlBindsTheMemberObjectToTheTemplatesControl) {
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    // After the exchange, GetDlgItem for kLine returns the bound member object itself.
    EXPECT_EQ(dialog.GetDlgItem(test_templates::kLine), &dialog.m_editLine);
    dialog.DestroyWindow();
    // Destroying the dialog detaches the bound member, so its handle reads as null.
    EXPECT_EQ(dialog.m_editLine.GetSafeHwnd(), nullptr);
}

TEST_F(DataExchangeTest, LimitsSetOnTheControlsStopTyping) {
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    Edit()->setFocus();
    // Eight keys are typed, but kEditLimit of 5 keeps only the first five.
    QTest::keyClicks(Edit(), "abcdefgh");
    EXPECT_EQ(Edit()->text(), "abcde");

    // A line end counts as the two characters "\r\n" it comes back as.
    Notes()->setFocus();
    // With the notes limit of 8, "abc" (3) plus the line end (2) leaves room for 3 more, so "def"
    // goes in and "ghij" is refused.
    QTest::keyClicks(Notes(), "abc");
    QTest::keyClick(Notes(), Qt::Key_Return);
    QTest::keyClicks(Notes(), "defghij");
    EXPECT_EQ(Notes()->toPlainText(), "abc\ndef");
}

TEST_F(DataExchangeTest, TextOverTheLimitIsReportedAndStopsTheExchange) {
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    dialog.GetDlgItem(test_templates::kEdit)->SetWindowText("too long");  // never refused
    dialog.GetDlgItem(test_templates::kLine)->SetWindowText("after");
    dialog.m_strLine = "before";

    // The kEdit check fails. One exclamation box names the limit of 5, and the edit gets the focus
    // with its whole text selected.
    EXPECT_FALSE(dialog.UpdateData(TRUE));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter no more than 5 characters.");
    EXPECT_EQ(boxes.Shown()[0].type, MB_ICONEXCLAMATION);
    EXPECT_EQ(QApplication::focusWidget(), Edit());
    EXPECT_EQ(Edit()->selectedText(), "too long");
    EXPECT_EQ(dialog.m_strLine, "before");  // the controls after the failing one are not read
}

TEST_F(DataExchangeTest, TextOverTheLimitMayBeShortenedButNotLengthened) {
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    // The text starts over the limit of 5. Typing x would lengthen it and is refused, while
    // Backspace shortens it to 7 characters, still over 5, and is allowed.
    dialog.GetDlgItem(test_templates::kEdit)->SetWindowText("too long");
    Edit()->setFocus();
    Edit()->end(false);
    QTest::keyClick(Edit(), Qt::Key_X);
    EXPECT_EQ(Edit()->text(), "too long");
    QTest::keyClick(Edit(), Qt::Key_Backspace);
    EXPECT_EQ(Edit()->text(), "too lon");
}

}  // namespace
