#include "tests/editor/editor_window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QTest>
#include <algorithm>

#include "codepage/cp1251.h"
#include "platform/qt/window_handle.h"

void EditorWindowFixture::TearDown() {
    Close();
    EXPECT_EQ(test_seams::WaitCursorBalance(), 0);
}

bool EditorWindowFixture::Open() {
    return m_dialog.Create() != FALSE;
}

void EditorWindowFixture::Close() {
    m_dialog.DestroyWindow();
}

QWidget* EditorWindowFixture::Control(int id) {
    return platform::WidgetOf(m_dialog.GetDlgItem(id));
}

void EditorWindowFixture::Click(int id) {
    QTest::mouseClick(Control(id), Qt::LeftButton);
}

void EditorWindowFixture::Type(int id, const std::string& utf8) {
    QWidget* control = Control(id);
    for (const QChar character : QString::fromStdString(utf8)) {
        // Keys are named by their upper-case character, as a keyboard reports them.
        const auto key = static_cast<Qt::Key>(character.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, control, key, QString(character), Qt::NoModifier);
    }
}

void EditorWindowFixture::Clear(int id) {
    QWidget* control = Control(id);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Delete);
}

void EditorWindowFixture::Paste(int id, const std::string& utf8) {
    QApplication::clipboard()->setText(QString::fromStdString(utf8));
    QTest::keyClick(Control(id), Qt::Key_V, Qt::ControlModifier);
}

std::string EditorWindowFixture::Text(int id) {
    std::string text;
    m_dialog.GetDlgItem(id)->GetWindowText(text);
    return cp1251::ToUtf8(text);
}

bool EditorWindowFixture::IsTicked(int id) {
    auto* box = qobject_cast<QAbstractButton*>(Control(id));
    return box != nullptr && box->isChecked();
}

void EditorWindowFixture::ChooseTableSet(int index) {
    auto* combo = qobject_cast<QComboBox*>(Control(res::IDC_TABLE_SET));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    const QRect item = list->visualRect(list->model()->index(index, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QApplication::processEvents();  // the close-up notification is posted
}

size_t EditorWindowFixture::Beeps(UINT sound) const {
    const std::vector<UINT>& sounds = m_beeps.Sounds();
    return static_cast<size_t>(std::count(sounds.begin(), sounds.end(), sound));
}
