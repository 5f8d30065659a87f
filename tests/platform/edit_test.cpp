// Edits and rich edits: change notifications, selection and replacement, and the typed input
// that code page 1251 cannot hold.
#include "platform/edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>
#include <vector>

#include "codepage/cp1251.h"
#include "platform/data_exchange.h"
#include "platform/dialog.h"
#include "platform/qt/window_handle.h"
#include "platform/rich_edit_ctrl.h"
#include "platform/test_seams.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

namespace {

using platform::WidgetOf;

// Cuts a trailing 'x' off the edit's text on every change, by selecting everything and
// replacing it, as the dictionary search cuts back what no term begins with.
class CuttingDialog : public CDialog {
public:
    CuttingDialog() : CDialog(test_templates::kSample) {}

    CEdit m_edit;
    std::vector<std::string> changes;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, test_templates::kEdit, m_edit);
    }
    void OnEditChange() {
        std::string text;
        m_edit.GetWindowText(text);
        changes.push_back(text);
        if (!text.empty() && text.back() == 'x') {
            text.pop_back();
            m_edit.SetSel(0, -1);
            m_edit.ReplaceSel(text.c_str(), TRUE);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CuttingDialog, CDialog)
ON_EN_CHANGE(test_templates::kEdit, OnEditChange)
END_MESSAGE_MAP()

class EditTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(window_support::Activate(dialog));
    }

    QLineEdit* LineEdit() const { return qobject_cast<QLineEdit*>(WidgetOf(&dialog.m_edit)); }

    CuttingDialog dialog;
};

TEST_F(EditTest, ReplacingTheSelectionSendsChangeEvenFromInsideAChange) {
    dialog.m_edit.SetSel(0, -1);
    dialog.m_edit.ReplaceSel("axxx", TRUE);
    EXPECT_EQ(dialog.changes, (std::vector<std::string>{"axxx", "axx", "ax", "a"}));
    EXPECT_EQ(LineEdit()->text(), "a");
    EXPECT_EQ(LineEdit()->cursorPosition(), 1);
}

TEST_F(EditTest, TypingGoesThroughTheSameChange) {
    LineEdit()->setFocus();
    QTest::keyClicks(LineEdit(), "abx");
    EXPECT_EQ(dialog.changes, (std::vector<std::string>{"a", "ab", "abx", "ab"}));
    QTest::keyClick(LineEdit(), Qt::Key_C);
    EXPECT_EQ(LineEdit()->text(), "abc");
}

TEST_F(EditTest, SelectionRangesLikeAnEditControl) {
    dialog.m_edit.SetWindowText("abcdef");
    dialog.m_edit.SetSel(1, 3);
    EXPECT_EQ(LineEdit()->selectedText(), "bc");
    EXPECT_EQ(LineEdit()->cursorPosition(), 3);
    dialog.m_edit.SetSel(2, -1);
    EXPECT_EQ(LineEdit()->selectedText(), "cdef");
    dialog.m_edit.SetSel(-1, 0);
    EXPECT_FALSE(LineEdit()->hasSelectedText());
}

// As the native multi-line control: every line end comes back as "\r\n", whatever the text
// was put in with, and typing keeps them.
TEST_F(EditTest, MultiLineTextComesBackWithCarriageReturnLineFeeds) {
    CWnd* notes = dialog.GetDlgItem(test_templates::kNotes);
    struct Case {
        const char* put;
        const char* back;
    };
    const Case cases[] = {{"Строка 1\r\nСтрока 2", "Строка 1\r\nСтрока 2"},
                          {"a\nb\n", "a\r\nb\r\n"},
                          {"a\rb", "a\r\nb"},
                          {"", ""}};
    for (const Case& test : cases) {
        notes->SetWindowText(cp1251::FromUtf8Literal(test.put).c_str());
        std::string text;
        notes->GetWindowText(text);
        EXPECT_EQ(text, cp1251::FromUtf8Literal(test.back)) << test.put;
    }

    notes->SetWindowText(cp1251::FromUtf8Literal("Строка 1\r\nСтрока 2").c_str());
    auto* widget = qobject_cast<QPlainTextEdit*>(WidgetOf(notes));
    widget->setFocus();
    widget->moveCursor(QTextCursor::End);
    QTest::keyClick(widget, Qt::Key_Exclam, Qt::NoModifier);
    QTest::keyClick(widget, Qt::Key_Return);
    std::string text;
    notes->GetWindowText(text);
    EXPECT_EQ(text, cp1251::FromUtf8Literal("Строка 1\r\nСтрока 2!\r\n"));
}

// Types text character by character, as keys that carry it (QTest::keyClicks knows only the
// characters of the Latin keyboard); a character beyond the basic plane is one key.
void Type(QWidget* widget, const QString& text) {
    for (const uint character : text.toUcs4()) {
        const auto code = char32_t(character);
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&code, 1),
                            Qt::NoModifier);
    }
}

// Typing and pasting into both kinds of edit, single-line and multi-line.
class TypedInputTest : public EditTest, public testing::WithParamInterface<int> {
protected:
    QWidget* Target() { return WidgetOf(dialog.GetDlgItem(GetParam())); }
    std::string Text() {
        std::string text;
        dialog.GetDlgItem(GetParam())->GetWindowText(text);
        return text;
    }
};

TEST_P(TypedInputTest, CharactersOfTheCodePageAreTaken) {
    Target()->setFocus();
    Type(Target(), QString::fromUtf8("Да «€»"));
    EXPECT_EQ(Text(), cp1251::FromUtf8Literal("Да «€»"));
}

TEST_P(TypedInputTest, CharactersOutsideTheCodePageAreRefusedNotReplaced) {
    Target()->setFocus();
    Type(Target(), QString::fromUtf8("aäb中c"));
    EXPECT_EQ(Text(), "abc");
}

TEST_P(TypedInputTest, PastedTextWithAForeignCharacterIsRefusedWhole) {
    Target()->setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8("ok ä"));
    QTest::keyClick(Target(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "");
    QApplication::clipboard()->setText(QString::fromUtf8("ok ё"));
    QTest::keyClick(Target(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), cp1251::FromUtf8Literal("ok ё"));
}

TEST_P(TypedInputTest, PasteLongerThanTheLimitGoesInAsFarAsItFitsWithABeep) {
    test_seams::RecordedBeeps beeps;
    dialog.GetDlgItem(GetParam())->SendMessage(EM_LIMITTEXT, 6);
    Target()->setFocus();
    QApplication::clipboard()->setText("abcdefghij");
    QTest::keyClick(Target(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(beeps.Sounds(), std::vector<UINT>{MB_OK});
    Type(Target(), "x");
    EXPECT_EQ(Text(), "abcdef");
    EXPECT_EQ(beeps.Sounds(), (std::vector<UINT>{MB_OK, MB_OK}));
}

// A character that code page 1251 lacks never goes in, not even changed: a paste with one is
// refused whole, a typed one alone, each time with a beep and a tooltip that names it; what
// was typed around it stays.
TEST_P(TypedInputTest, ForeignCharacterIsNamedWithABeepAndNeverStored) {
    test_seams::RecordedBeeps beeps;
    Target()->setFocus();
    QApplication::clipboard()->setText(QString::fromUtf8("Перевод 中文 😀 end"));
    QTest::keyClick(Target(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(beeps.Sounds().size(), 1u);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("“中” (U+4E2D)")))
        << QToolTip::text().toStdString();

    Type(Target(), QString::fromUtf8("Перевод 中文 😀"));
    EXPECT_EQ(beeps.Sounds().size(), 4u);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("“😀” (U+1F600)")))
        << QToolTip::text().toStdString();
    Type(Target(), " end");
    EXPECT_EQ(Text(), cp1251::FromUtf8Literal("Перевод   end"));
    QToolTip::hideText();
}

INSTANTIATE_TEST_SUITE_P(EditKinds, TypedInputTest,
                         testing::Values(test_templates::kEdit, test_templates::kNotes),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == test_templates::kEdit ? "SingleLine"
                                                                        : "MultiLine";
                         });

}  // namespace
