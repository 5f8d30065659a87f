// The windows on the demo database, and the first-start dialog, as the offscreen screen draws
// them: every control shows its whole caption (a checkbox also its whole box, an edit its
// whole line of text, a static text all its lines) inside its own rectangle at the template's
// size. Pictures of the windows are saved as main-window.png, twins-window.png and
// first-start.png in NORVEX_SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/first_start_dlg.h"
#include "editor/editor_dlg.h"
#include "platform/qt/native_control.h"
#include "platform/qt/window_handle.h"
#include "platform/test_seams.h"
#include "tests/support/temp_dir.h"
#include "twins/twins_dlg.h"

namespace {

constexpr int kShowMnemonic = Qt::TextShowMnemonic;

// A part of a control that must show whole, in the control's coordinates.
struct Part {
    std::string what;
    QRect rect;
};

QRect CaptionIn(const QWidget& control, const QRect& room, int alignment, const QString& text) {
    return control.fontMetrics().boundingRect(room, alignment | kShowMnemonic, text);
}

std::vector<Part> ButtonParts(QAbstractButton& button) {
    const QStyle* style = button.style();
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (qobject_cast<QCheckBox*>(&button) != nullptr) {
        const QRect contents = style->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
        return {{"box", style->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &button)},
                {"caption",
                 CaptionIn(button, contents, Qt::AlignLeft | Qt::AlignVCenter, button.text())}};
    }
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    if (button.text().isEmpty()) {
        QRect image(QPoint(), button.iconSize());
        image.moveCenter(contents.center());
        return {{"image", image}};
    }
    return {{"caption", CaptionIn(button, contents, Qt::AlignCenter, button.text())}};
}

// The line an edit writes its text on; a read-only edit's text must fit it sideways too.
std::vector<Part> EditParts(QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const int height = edit.fontMetrics().height();
    std::vector<Part> parts = {
        {"text line", QRect(contents.left(), contents.top() + (contents.height() - height + 1) / 2,
                            contents.width(), height)}};
    if (edit.isReadOnly()) {
        parts.push_back({"text", CaptionIn(edit, contents, Qt::AlignCenter, edit.text())});
    }
    return parts;
}

std::vector<Part> PartsThatMustShow(QWidget& control) {
    if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
        return ButtonParts(*button);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
        return EditParts(*edit);
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        const int wrap = label->wordWrap() ? Qt::TextWordWrap : 0;
        return {{"caption", CaptionIn(*label, label->contentsRect(), int(label->alignment()) | wrap,
                                      label->text())}};
    }
    return {};  // lists, combo boxes and multi-line edits scroll what they hold
}

void ExpectNothingClipped(CWnd& window, const char* name) {
    QWidget* dialog = platform::WidgetOf(&window);
    ASSERT_NE(dialog, nullptr);
    for (QWidget* control : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const platform::NativeControl* native = platform::NativeControl::Of(control);
        if (native == nullptr || control->isHidden()) {
            continue;
        }
        const QRect inside(QPoint(), control->size());
        for (const Part& part : PartsThatMustShow(*control)) {
            EXPECT_TRUE(inside.contains(part.rect))
                << name << ", control " << native->Id() << " \"" << native->Text().toStdString()
                << "\": its " << part.what << " (" << part.rect.x() << "," << part.rect.y() << " "
                << part.rect.width() << "x" << part.rect.height() << ") is cut by its "
                << inside.width() << "x" << inside.height() << " rectangle";
        }
    }
}

void SavePicture(CWnd& window, const char* file) {
    QDir().mkpath(NORVEX_SCREENSHOT_DIR);
    const QString path = QDir(NORVEX_SCREENSHOT_DIR).filePath(file);
    EXPECT_TRUE(platform::WidgetOf(&window)->grab().save(path)) << path.toStdString();
}

// The demo database, written by norvexdb-demo into a folder of its own that is the current
// directory meanwhile.
class DemoDatabase : public testing::Test {
protected:
    DemoDatabase() : m_previous(std::filesystem::current_path()) {
        const std::string command =
            std::string(NORVEX_DEMO_TOOL) + " '" + m_dir.Path().string() + "' >/dev/null";
        m_written = std::system(command.c_str()) == 0;
        std::filesystem::current_path(m_dir.Path());
    }
    ~DemoDatabase() override { std::filesystem::current_path(m_previous); }

    TempDir m_dir;
    std::filesystem::path m_previous;
    bool m_written = false;
    test_seams::ScriptedMessageBoxes m_boxes;
    test_seams::ScriptedDesktop m_desktop;
    test_seams::ScriptedNotificationArea m_tray;
};

TEST_F(DemoDatabase, NoCaptionOfEitherWindowIsCut) {
    ASSERT_TRUE(m_written);
    CEditorDlg editor;
    ASSERT_TRUE(editor.Create());
    ASSERT_FALSE(editor.m_strEnglish.empty()) << "the demo database shows a record";
    CTwinsDlg twins;
    twins.SetEditor(&editor);
    ASSERT_TRUE(twins.Create());
    twins.ShowWindow(SW_SHOW);

    ExpectNothingClipped(editor, "main window");
    ExpectNothingClipped(twins, "Twins window");
    SavePicture(editor, "main-window.png");
    SavePicture(twins, "twins-window.png");
    twins.DestroyWindow();
    editor.DestroyWindow();
}

TEST_F(DemoDatabase, NoCaptionOfTheFirstStartDialogIsCut) {
    CFirstStartDlg dialog((m_dir.Path() / "a folder without a database").string());
    ASSERT_TRUE(dialog.Create());
    ExpectNothingClipped(dialog, "first-start dialog");
    SavePicture(dialog, "first-start.png");
    dialog.DestroyWindow();
}

}  // namespace
