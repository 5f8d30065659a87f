// The main window driven through its real controls on the offscreen platform.
#include "editor/editor_dlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "codepage/cp1251.h"
#include "platform/menu.h"
#include "platform/qt/window_handle.h"
#include "platform/test_seams.h"
#include "platform/win_app.h"
#include "res/dialog_templates.h"
#include "res/resource.h"
#include "tests/support/temp_dir.h"
#include "tray/system_tray.h"

namespace {

using platform::WidgetOf;

// The dialog font's base units on the offscreen screen (Liberation Sans 8 at 96 dpi, grown
// to 12 pixels for the style's check box).
constexpr int kBaseX = 7;
constexpr int kBaseY = 14;

// Dialog units to pixels, rounded to the nearest pixel; a control's corners are converted,
// so its size is the difference of theirs.
constexpr int Pixels(int units, int base, int per) {
    return (units * base * 2 + per) / (per * 2);
}

// The main window in a folder without a database, modeless, with scripted message boxes.
class EditorWindow : public testing::Test {
protected:
    EditorWindow() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_dir.Path());
    }
    ~EditorWindow() override {
        m_dialog.DestroyWindow();
        CSystemTray::s_wndHiddenOwner.DestroyWindow();  // made by the first hide into the tray
        std::filesystem::current_path(m_previous);
    }

    QWidget* Control(int id) { return WidgetOf(m_dialog.GetDlgItem(id)); }
    void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }

    TempDir m_dir;
    std::filesystem::path m_previous;
    test_seams::ScriptedMessageBoxes m_boxes;
    test_seams::ScriptedNotificationArea m_tray;
    test_seams::ScriptedDesktop m_desktop;
    CEditorDlg m_dialog;
};

QString Unicode(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST_F(EditorWindow, ControlsOfTheTemplateStandWhereItPutsThem) {
    ASSERT_TRUE(m_dialog.Create());
    const res::DialogTemplate* layout = res::FindDialogTemplate(res::IDD_EDITOR_DIALOG);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(WidgetOf(&m_dialog)->windowTitle(), "NorvexDB Editor");
    EXPECT_EQ(WidgetOf(&m_dialog)->size(), QSize(Pixels(600, kBaseX, 4), Pixels(400, kBaseY, 8)));
    for (size_t i = 0; i < layout->controlCount; ++i) {
        const res::ControlTemplate& control = layout->controls[i];
        if (control.id == res::IDC_STATIC) {
            continue;
        }
        QWidget* widget = Control(control.id);
        ASSERT_NE(widget, nullptr) << control.id;
        EXPECT_EQ(widget->pos(), QPoint(Pixels(control.x, kBaseX, 4), Pixels(control.y, kBaseY, 8)))
            << control.id;
        if (control.kind != res::ControlKind::ComboBox) {  // a combo's height is its list's
            EXPECT_EQ(widget->width(),
                      Pixels(control.x + control.cx, kBaseX, 4) - Pixels(control.x, kBaseX, 4))
                << control.id;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text(), Unicode(control.text)) << control.id;
        }
    }
    auto* translated = qobject_cast<QAbstractButton*>(Control(res::IDC_TRANSLATED));
    auto* checked = qobject_cast<QAbstractButton*>(Control(res::IDC_CHECKED));
    ASSERT_TRUE(translated && checked);
    EXPECT_EQ(translated->text(), Unicode("Переведен"));
    EXPECT_EQ(checked->text(), Unicode("Проверен"));
}

TEST_F(EditorWindow, EscapeLeavesTheWindowOpen) {
    ASSERT_TRUE(m_dialog.Create());
    QTest::keyClick(Control(res::IDC_COMMENT), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(m_dialog.IsWindowVisible());
    EXPECT_NE(m_dialog.GetSafeHwnd(), nullptr);
}

TEST_F(EditorWindow, UnfinishedButtonsSayNotYetImplemented) {
    ASSERT_TRUE(m_dialog.Create());
    for (int id : {res::IDC_ALL, res::IDC_SEARCH, res::IDC_COMPACT}) {
        Click(id);
    }
    ASSERT_EQ(m_boxes.Shown().size(), 3u);
    for (const MessageBoxRequest& box : m_boxes.Shown()) {
        EXPECT_EQ(box.text, "Haven't yet implemented !");
        EXPECT_EQ(box.type, MB_ICONERROR | MB_OK);
        EXPECT_EQ(box.caption, AfxGetAppName());
    }
    EXPECT_EQ(test_seams::WaitCursorBalance(), 0);
}

TEST_F(EditorWindow, SystemMenuEndsWithTheExitItem) {
    ASSERT_TRUE(m_dialog.Create());
    const std::vector<CMenu::Item>& items = m_dialog.GetSystemMenu(FALSE)->Items();
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2].flags, UINT(MF_SEPARATOR));
    EXPECT_EQ(items.back().id, UINT_PTR(res::IDM_EXIT));
    EXPECT_EQ(items.back().text, "E&xit\tX");
}

TEST_F(EditorWindow, ExitEndsTheModalLoopAndReleasesEverything) {
    QTimer::singleShot(0, [&] { m_dialog.SendMessage(WM_SYSCOMMAND, res::IDM_EXIT); });
    EXPECT_EQ(m_dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(m_dialog.GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_dialog.m_pTray, nullptr);
    EXPECT_EQ(m_dialog.m_pCatalog, nullptr);
}

TEST_F(EditorWindow, CloseRequestHidesTheWindowOnlyWhileItsIconIsInTheTray) {
    ASSERT_TRUE(m_dialog.Create());
    ASSERT_TRUE(m_tray.HasIcon());
    m_dialog.SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_dialog.IsWindowVisible());
    EXPECT_TRUE(m_tray.Click(WM_LBUTTONUP));
    QApplication::processEvents();
    EXPECT_TRUE(m_dialog.IsWindowVisible());

    m_dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_FALSE(m_dialog.IsWindowVisible());
}

TEST_F(EditorWindow, CloseRequestDoesNothingWithoutAnIcon) {
    m_tray.QueueAnswers({FALSE});  // the desktop has no tray
    ASSERT_TRUE(m_dialog.Create());
    m_dialog.SendMessage(WM_CLOSE);
    m_dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(m_dialog.IsWindowVisible());

    delete m_dialog.m_pTray;  // as when the tray object could not be made
    m_dialog.m_pTray = nullptr;
    m_dialog.SendMessage(WM_CLOSE);
    EXPECT_TRUE(m_dialog.IsWindowVisible());
}

}  // namespace
