#include "tests/twins/twins_window_fixture.h"

#include <QTest>

#include "codepage/cp1251.h"
#include "platform/qt/owner_data_model.h"
#include "platform/qt/window_handle.h"
#include "tests/support/table_file.h"

namespace {

// Where the mark image lies in a row's first cell: a little in from its left edge.
constexpr int kMarkInset = 8;

}  // namespace

void TwinsWindowFixture::TearDown() {
    m_twins.DestroyWindow();
    EditorWindowFixture::TearDown();
}

bool TwinsWindowFixture::OpenTwins() {
    if (!Open()) {
        return false;
    }
    m_twins.SetEditor(&m_dialog);
    if (!m_twins.Create()) {
        return false;
    }
    m_twins.ShowWindow(SW_SHOW);
    // Active, as after a click on it, so that keys and the focus go where a person's would.
    QWidget* window = platform::WidgetOf(&m_twins);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QTableView* TwinsWindowFixture::List(int id) {
    return qobject_cast<QTableView*>(platform::WidgetOf(m_twins.GetDlgItem(id)));
}

std::string TwinsWindowFixture::Cell(int list, int row, int column) {
    QAbstractItemModel* model = List(list)->model();
    return model->data(model->index(row, column), Qt::DisplayRole).toString().toStdString();
}

int TwinsWindowFixture::Mark(int list, int row) {
    QAbstractItemModel* model = List(list)->model();
    return model->data(model->index(row, 0), platform::OwnerDataModel::kStateImageRole).toInt();
}

int TwinsWindowFixture::SelectionMark(int list) {
    const QModelIndex current = List(list)->currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool TwinsWindowFixture::IsSelected(int list, int row) {
    return List(list)->selectionModel()->isRowSelected(row, {});
}

int TwinsWindowFixture::TopRow(int list) {
    QTableView* view = List(list);
    const int row = view->rowAt(0);
    return view->rowViewportPosition(row) < 0 ? row + 1 : row;
}

void TwinsWindowFixture::ClickMark(int list, int row, Qt::MouseButton button) {
    QTableView* view = List(list);
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), button, {},
                      cell.topLeft() + QPoint(kMarkInset, cell.height() / 2));
}

void TwinsWindowFixture::ClickText(int list, int row, Qt::MouseButton button) {
    QTableView* view = List(list);
    QTest::mouseClick(view->viewport(), button, {},
                      view->visualRect(view->model()->index(row, 1)).center());
}

void TwinsWindowFixture::PressKey(int list, Qt::Key key) {
    QTest::keyClick(List(list), key);
}

void TwinsWindowFixture::ClickTwins(int id) {
    QTest::mouseClick(platform::WidgetOf(m_twins.GetDlgItem(id)), Qt::LeftButton);
}

bool TwinsWindowFixture::IsEnabled(int id) {
    return platform::WidgetOf(m_twins.GetDlgItem(id))->isEnabled();
}

uint32_t TwinsWindowFixture::MapperLinkFrom(uint32_t key) {
    return table_file::FieldUInt(kMapperFile, key, layout::kMapperLinkFrom);
}
