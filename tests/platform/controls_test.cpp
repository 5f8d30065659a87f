// Buttons and combo boxes made from a template, and the objects GetDlgItem hands out.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <typeinfo>

#include "platform/bitmap.h"
#include "platform/button.h"
#include "platform/combo_box.h"
#include "platform/dialog.h"
#include "platform/list_ctrl.h"
#include "platform/qt/window_handle.h"
#include "platform/rich_edit_ctrl.h"
#include "res/resource.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

// A rectangle in a failed expectation: "x,y width x height".
static void PrintTo(const QRect& rect, std::ostream* out) {
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

namespace {

using platform::WidgetOf;

class ControlsDialog : public CDialog {
public:
    ControlsDialog() : CDialog(test_templates::kSample) {}

    std::vector<std::string> events;

protected:
    void OnFlag() {
        const int check = static_cast<CButton*>(GetDlgItem(test_templates::kFlag))->GetCheck();
        events.push_back("flag " + std::to_string(check));
    }
    void OnPicture() { events.push_back("picture"); }
    void OnComboCloseUp() {
        const int selection =
            static_cast<CComboBox*>(GetDlgItem(test_templates::kCombo))->GetCurSel();
        events.push_back("closeup " + std::to_string(selection));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ControlsDialog, CDialog)
ON_BN_CLICKED(test_templates::kFlag, OnFlag)
ON_BN_CLICKED(test_templates::kPicture, OnPicture)
ON_CBN_CLOSEUP(test_templates::kCombo, OnComboCloseUp)
END_MESSAGE_MAP()

class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create());
        ASSERT_TRUE(window_support::Activate(dialog));
    }

    QWidget* Control(int id) { return window_support::Control(dialog, id); }

    ControlsDialog dialog;
};

TEST_F(ControlsTest, UnboundControlsComeAsObjectsOfTheirClass) {
    struct Case {
        int id;
        const std::type_info& type;
    };
    const Case cases[] = {
        {test_templates::kApply, typeid(CButton)},
        {test_templates::kFlag, typeid(CButton)},
        {test_templates::kEdit, typeid(CEdit)},
        {test_templates::kNotes, typeid(CRichEditCtrl)},
        {test_templates::kLine, typeid(CRichEditCtrl)},
        {test_templates::kCombo, typeid(CComboBox)},
        {test_templates::kList, typeid(CListCtrl)},
        {-1, typeid(CWnd)},
    };
    for (const Case& test : cases) {
        CWnd* control = dialog.GetDlgItem(test.id);
        ASSERT_NE(control, nullptr) << test.id;
        EXPECT_EQ(typeid(*control), test.type) << test.id;
        EXPECT_EQ(dialog.GetDlgItem(test.id), control) << "handed out once: " << test.id;
    }
    EXPECT_EQ(dialog.GetDlgItem(999), nullptr);
}

TEST_F(ControlsTest, CheckboxTogglesBeforeItsClickArrives) {
    QTest::mouseClick(Control(test_templates::kFlag), Qt::LeftButton);
    QTest::mouseClick(Control(test_templates::kFlag), Qt::LeftButton);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"flag 1", "flag 0"}));
}

// A checkbox's cell is its own: the accessibility bus reports the template's rectangle, and a
// click in the cell's right part, beyond the caption, toggles it.
TEST_F(ControlsTest, CheckboxIsAsWideAsItsCell) {
    for (const int id : {test_templates::kFlag, test_templates::kSecondFlag}) {
        QWidget* checkbox = Control(id);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(checkbox);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->rect(), QRect(checkbox->mapToGlobal(QPoint(0, 0)), checkbox->size()))
            << id;
    }
    QWidget* flag = Control(test_templates::kFlag);
    QTest::mouseClick(flag, Qt::LeftButton, {}, QPoint(flag->width() - 2, flag->height() / 2));
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"flag 1"}));
}

TEST_F(ControlsTest, BitmapButtonShowsItsImageAndKeepsItsMnemonic) {
    CBitmap arrow;
    ASSERT_TRUE(arrow.LoadBitmap(res::IDB_ARROW_UP));
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(test_templates::kPicture));
    EXPECT_EQ(button->SetBitmap(arrow), nullptr);
    arrow.DeleteObject();  // the button keeps its own copy

    const auto* widget = qobject_cast<QPushButton*>(Control(test_templates::kPicture));
    EXPECT_TRUE(widget->text().isEmpty());
    EXPECT_EQ(widget->iconSize(), QSize(14, 25));
    EXPECT_FALSE(widget->icon().isNull());
    std::string caption;
    button->GetWindowText(caption);
    EXPECT_EQ(caption, "&Up");

    // A mnemonic presses its button as a click would, which takes a moment.
    QTest::keyClick(Control(test_templates::kEdit), Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.events.empty(); }));
    EXPECT_EQ(dialog.events, std::vector<std::string>{"picture"});
}

// The caption it does not show stays the button's name on the accessibility bus, and the
// bitmap's grey face is the button's own face: only the arrow is drawn over it.
TEST_F(ControlsTest, BitmapButtonIsNamedByItsCaptionAndShowsItsFaceAsTheButtons) {
    auto* button = static_cast<CButton*>(dialog.GetDlgItem(test_templates::kPicture));
    CBitmap arrow;
    ASSERT_TRUE(arrow.LoadBitmap(res::IDB_ARROW_UP));
    button->SetBitmap(arrow);
    QWidget* widget = Control(test_templates::kPicture);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Up");

    const QImage shown = qobject_cast<QPushButton*>(widget)->icon().pixmap(QSize(14, 25)).toImage();
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "the face grey shows the button's face";
    EXPECT_EQ(qAlpha(shown.pixel(6, 5)), 255) << "the arrow stays";
    EXPECT_LT(qGray(shown.pixel(6, 5)), 64);
}

TEST_F(ControlsTest, ComboItemsAreSortedAndSelectedByIndex) {
    auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(test_templates::kCombo));
    const auto* widget = qobject_cast<QComboBox*>(Control(test_templates::kCombo));
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(widget->itemText(0), "alpha");
    EXPECT_EQ(widget->itemText(2), "gamma");
    EXPECT_EQ(combo->SetCurSel(1), 1);
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->SetCurSel(3), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(ControlsTest, CloseUpComesAfterTheChoiceInTheListIsMade) {
    auto* widget = qobject_cast<QComboBox*>(Control(test_templates::kCombo));
    static_cast<CComboBox*>(dialog.GetDlgItem(test_templates::kCombo))->SetCurSel(0);
    widget->showPopup();
    QAbstractItemView* list = widget->view();
    const QRect gamma = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, gamma.center());
    EXPECT_TRUE(dialog.events.empty());  // not yet: the notification is posted
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.events, std::vector<std::string>{"closeup 2"});
}

}  // namespace
