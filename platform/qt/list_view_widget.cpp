#include "platform/qt/list_view_widget.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/messages.h"
#include "platform/qt/handle_objects.h"
#include "platform/qt/list_item_delegate.h"
#include "platform/qt/virtual_keys.h"
#include "platform/qt/widget_text.h"

namespace platform {
namespace {

constexpr int kRowPadding = 4;
constexpr int kJustifyMask = 3;  // the LVCFMT_ bits of a column's alignment
constexpr qsizetype kMaxSearchLength = 255;

Qt::Alignment AlignmentOf(int format) {
    switch (format & kJustifyMask) {
        case LVCFMT_RIGHT:
            return Qt::AlignRight;
        case LVCFMT_CENTER:
            return Qt::AlignHCenter;
        default:
            return Qt::AlignLeft;
    }
}

}  // namespace

ListViewWidget::ListViewWidget(const res::ControlTemplate& control, QWidget& parent)
    : QTableView(&parent),
      NativeControl(*this, control.id, control.kind),
      m_model(new OwnerDataModel(*this, this)),
      m_delegate(new ListItemDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(SelectRows);
    setSelectionMode((control.style & res::LVS_SINGLESEL) ? SingleSelection : ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    setHorizontalScrollMode(ScrollPerPixel);
    if (!(control.style & res::WS_BORDER)) {
        setFrameShape(QFrame::NoFrame);
    }
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A column may be as narrow as its owner asks, down to nothing (a nearly hidden column).
    horizontalHeader()->setMinimumSectionSize(0);
    UpdateRowHeight();
    SetText(QString::fromUtf8(control.text));
}

QString ListViewWidget::CellText(int row, int column) {
    char buffer[kTextBufferSize] = {};
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = buffer;
    info.item.cchTextMax = kTextBufferSize;
    NotifyParent(info.hdr, LVN_GETDISPINFO);
    buffer[kTextBufferSize - 1] = '\0';
    // The owner may point the item at a text of its own instead of filling the buffer.
    const char* text = info.item.pszText != nullptr ? info.item.pszText : "";
    const size_t length = text == buffer ? strnlen(buffer, kTextBufferSize) : std::strlen(text);
    return UnicodeFromCp1251(std::string_view(text, length));
}

int ListViewWidget::StateImage(int row) {
    if (!m_delegate->HasStateImages()) {
        return 0;
    }
    NMLVDISPINFO info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = row;
    NotifyParent(info.hdr, LVN_GETDISPINFO);
    const bool answered = (info.item.mask & LVIF_STATE) &&
                          (info.item.stateMask & LVIS_STATEIMAGEMASK) == LVIS_STATEIMAGEMASK;
    return answered ? int((info.item.state & LVIS_STATEIMAGEMASK) >> 12) : 0;
}

void ListViewWidget::NotifyClick(UINT code, QPoint position) {
    NMITEMACTIVATE info{};
    info.iItem = rowAt(position.y());
    info.iSubItem = std::max(columnAt(position.x()), 0);
    info.ptAction = {position.x(), position.y()};
    NotifyParent(info.hdr, code);
}

void ListViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    if (m_doubleClickPending) {
        m_doubleClickPending = false;  // the release that ends a double click is no click
        return;
    }
    if (event->button() == Qt::LeftButton) {
        NotifyClick(NM_CLICK, event->position().toPoint());
    } else if (event->button() == Qt::RightButton) {
        NotifyClick(NM_RCLICK, event->position().toPoint());
    }
}

void ListViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_doubleClickPending = true;
        NotifyClick(NM_DBLCLK, event->position().toPoint());
    }
}

void ListViewWidget::keyPressEvent(QKeyEvent* event) {
    NMLVKEYDOWN info{};
    info.wVKey = WORD(VirtualKeyOf(*event));
    NotifyParent(info.hdr, LVN_KEYDOWN);
    const bool sideways = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (sideways && !(event->modifiers() & ~Qt::KeypadModifier)) {
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The toolkit would find the row by asking for the text of every row; the owner knows better.
void ListViewWidget::keyboardSearch(const QString& search) {
    const bool goingOn =
        m_searchTyped.isValid() && !m_searchTyped.hasExpired(QApplication::keyboardInputInterval());
    if (!goingOn) {
        m_search.clear();
    }
    if (m_search.isEmpty() && search == QLatin1String(" ")) {
        return;  // Space selects the focused row; only inside a search is it a character
    }
    if (m_search.size() < kMaxSearchLength) {  // a key held down stops adding to it there
        m_search += search;
    }
    m_searchTyped.start();
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    // A new search begins after the focused row, so that typing one letter again goes on to
    // the next row with it; a longer one may still match the focused row.
    const int start = goingOn ? std::max(current, 0) : current + 1;
    const std::string text = Cp1251FromUnicode(m_search);
    NMLVFINDITEM find{};
    find.iStart = IsRow(start) ? start : 0;
    find.lvfi.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    find.lvfi.psz = text.c_str();
    SelectFoundRow(int(NotifyParent(find.hdr, LVN_ODFINDITEM)));
}

void ListViewWidget::SelectFoundRow(int row) {
    if (!IsRow(row)) {
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    selectionModel()->setCurrentIndex(
        m_model->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Only the vertical part: sideways the list stays where its scroll bar is.
void ListViewWidget::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* sideways = horizontalScrollBar();
    const int position = sideways->value();
    QTableView::scrollTo(index, hint);
    sideways->setValue(position);
}

QModelIndex ListViewWidget::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const QModelIndex current = currentIndex();
    if (m_model->rowCount() == 0 || m_model->columnCount() == 0) {
        return current;
    }
    const int row = RowForKey(action, current.isValid() ? current.row() : -1);
    return m_model->index(row, current.isValid() ? current.column() : 0);
}

// The row a navigation key moves the focus to from current (-1: none), as a report list view
// moves it; the rows are not empty.
int ListViewWidget::RowForKey(CursorAction action, int current) {
    const int last = m_model->rowCount() - 1;
    const int top = TopRow();
    const int page = std::max(CountPerPage(), 1);
    int row = current;
    switch (action) {
        case MoveUp:
        case MovePrevious:
            row = current - 1;
            break;
        case MoveDown:
        case MoveNext:
            row = current + 1;
            break;
        case MoveHome:
            row = 0;
            break;
        case MoveEnd:
            row = last;
            break;
        case MovePageUp:
            row = current == top ? top - page + 1 : top;
            break;
        case MovePageDown:
            row = current == top + page - 1 ? current + page - 1 : top + page - 1;
            break;
        case MoveLeft:
        case MoveRight:
            break;
    }
    return std::clamp(row, 0, last);
}

// The first row wholly in view (at the end of the rows the first one may show in part).
int ListViewWidget::TopRow() const {
    const int row = std::max(rowAt(0), 0);
    return rowViewportPosition(row) < 0 ? row + 1 : row;
}

void ListViewWidget::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        UpdateRowHeight();
    }
}

void ListViewWidget::UpdateRowHeight() {
    const int imageHeight =
        m_delegate->HasStateImages() ? m_delegate->StateImageSize().height() : 0;
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), imageHeight) +
                                            kRowPadding);
}

int ListViewWidget::HitTest(LVHITTESTINFO& info) const {
    // A row is hit over its whole width, as a click on it selects it.
    const QPoint point(info.pt.x, info.pt.y);
    info.iItem = rowAt(point.y());
    info.iSubItem = std::max(columnAt(point.x()), 0);
    if (info.iItem < 0) {
        info.flags = LVHT_NOWHERE;
        return -1;
    }
    const QRect cell = visualRect(m_model->index(info.iItem, 0));
    const bool onStateImage =
        m_delegate->HasStateImages() && m_delegate->StateImageRect(cell).contains(point);
    info.flags = onStateImage ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
    return info.iItem;
}

void ListViewWidget::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (m_nPendingVisibleRow >= 0) {
        const int row = std::exchange(m_nPendingVisibleRow, -1);
        updateGeometries();
        ScrollRowIntoView(row, m_bPendingPartialOk);
    }
}

void ListViewWidget::focusInEvent(QFocusEvent* event) {
    // The selection mark stays "none" until a row is clicked, chosen by key or set by the
    // owner; the toolkit would make the first row current as soon as the list has the focus.
    const bool hadCurrentRow = currentIndex().isValid();
    QTableView::focusInEvent(event);
    if (!hadCurrentRow && currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void ListViewWidget::ApplyPendingLayout() {
    // Qt lays out a changed number of rows when it next paints the list; a list asked before
    // then, or before it is first shown, lays them out now.
    executeDelayedItemsLayout();
}

int ListViewWidget::CountPerPage() {
    ApplyPendingLayout();
    return viewport()->height() / verticalHeader()->defaultSectionSize();
}

BOOL ListViewWidget::ScrollRowIntoView(int row, bool partialOk) {
    if (!IsRow(row)) {
        return FALSE;
    }
    if (!isVisible()) {
        // The scroll bars take their place only once the list shows, which may cover the row
        // again; it is made visible once more then.
        m_nPendingVisibleRow = row;
        m_bPendingPartialOk = partialOk;
    }
    ApplyPendingLayout();
    const int top = rowViewportPosition(row);
    const int bottom = top + rowHeight(row);
    const int height = viewport()->height();
    const bool whollyVisible = top >= 0 && bottom <= height;
    const bool partlyVisible = bottom > 0 && top < height;
    if (!whollyVisible && !(partialOk && partlyVisible)) {
        scrollTo(m_model->index(row, std::max(columnAt(0), 0)), QAbstractItemView::EnsureVisible);
    }
    return TRUE;
}

// Rows out of view are asked for afresh when they come into view, so only the rows in view
// are painted again: a redraw of every row costs what one of a page does.
void ListViewWidget::RedrawRows(int first, int last) {
    ApplyPendingLayout();
    const int top = rowAt(0);
    if (!isVisible() || top < 0) {
        return;
    }
    const int bottom = rowAt(viewport()->height() - 1);
    m_model->RowsChanged(std::max(first, top), std::min(last, bottom >= 0 ? bottom : last));
}

BOOL ListViewWidget::SetItemState(int row, const LVITEM& item) {
    if (!IsRow(row)) {
        return FALSE;
    }
    const QModelIndex index = m_model->index(row, 0);
    if (item.stateMask & LVIS_SELECTED) {
        const auto command = !(item.state & LVIS_SELECTED) ? QItemSelectionModel::Deselect
                             : selectionMode() == SingleSelection
                                 ? QItemSelectionModel::ClearAndSelect
                                 : QItemSelectionModel::Select;
        selectionModel()->select(index, command | QItemSelectionModel::Rows);
    }
    if ((item.stateMask & LVIS_FOCUSED) && (item.state & LVIS_FOCUSED)) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
    return TRUE;
}

UINT ListViewWidget::GetItemState(int row, UINT mask) const {
    if (!IsRow(row)) {
        return 0;
    }
    UINT state = 0;
    if (selectionModel()->isRowSelected(row, {})) {
        state |= LVIS_SELECTED;
    }
    if (currentIndex().isValid() && currentIndex().row() == row) {
        state |= LVIS_FOCUSED;
    }
    return state & mask;
}

int ListViewWidget::SetSelectionMark(int row) {
    const int previous = currentIndex().isValid() ? currentIndex().row() : -1;
    selectionModel()->setCurrentIndex(IsRow(row) ? m_model->index(row, 0) : QModelIndex(),
                                      QItemSelectionModel::NoUpdate);
    return previous;
}

HIMAGELIST ListViewWidget::SetStateImages(HIMAGELIST images) {
    const HIMAGELIST previous = m_stateImageList;
    m_stateImageList = images;
    if (images != nullptr) {
        m_delegate->SetStateImages(images->images, images->imageSize);
    } else {
        m_delegate->SetStateImages({}, {});
    }
    UpdateRowHeight();
    viewport()->update();
    return previous;
}

DWORD ListViewWidget::SetExtendedStyle(DWORD mask, DWORD style) {
    const DWORD previous = m_extendedStyle;
    const DWORD changing = mask != 0 ? mask : ~DWORD(0);
    m_extendedStyle = (m_extendedStyle & ~changing) | (style & changing);
    setShowGrid((m_extendedStyle & LVS_EX_GRIDLINES) != 0);
    return previous;
}

int ListViewWidget::InsertColumn(int index, const LVCOLUMN& column) {
    const QString heading = (column.mask & LVCF_TEXT) && column.pszText != nullptr
                                ? UnicodeFromCp1251(column.pszText)
                                : QString();
    const int format = (column.mask & LVCF_FMT) ? column.fmt : LVCFMT_LEFT;
    const int inserted = m_model->InsertColumn(index, heading, AlignmentOf(format));
    if (inserted >= 0 && (column.mask & LVCF_WIDTH) && column.cx >= 0) {
        setColumnWidth(inserted, column.cx);
    }
    return inserted;
}

LRESULT ListViewWidget::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case LVM_SETIMAGELIST:
            return int(wParam) == LVSIL_STATE ? reinterpret_cast<LRESULT>(SetStateImages(
                                                    reinterpret_cast<HIMAGELIST>(lParam)))
                                              : 0;
        case LVM_GETITEMCOUNT:
            return m_model->rowCount();
        case LVM_HITTEST:
            return HitTest(*reinterpret_cast<LVHITTESTINFO*>(lParam));
        case LVM_ENSUREVISIBLE:
            return ScrollRowIntoView(int(wParam), lParam != 0);
        case LVM_REDRAWITEMS:
            RedrawRows(int(wParam), int(lParam));
            return TRUE;
        case LVM_INSERTCOLUMN:
            return InsertColumn(int(wParam), *reinterpret_cast<const LVCOLUMN*>(lParam));
        case LVM_GETCOUNTPERPAGE:
            return CountPerPage();
        case LVM_SETITEMSTATE:
            return SetItemState(int(wParam), *reinterpret_cast<const LVITEM*>(lParam));
        case LVM_GETITEMSTATE:
            return GetItemState(int(wParam), UINT(lParam));
        case LVM_SETITEMCOUNT:
            m_model->SetRowCount(int(wParam));
            return TRUE;
        case LVM_SETEXTENDEDLISTVIEWSTYLE:
            return SetExtendedStyle(DWORD(wParam), DWORD(lParam));
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return m_extendedStyle;
        case LVM_GETSELECTIONMARK:
            return currentIndex().isValid() ? currentIndex().row() : -1;
        case LVM_SETSELECTIONMARK:
            return SetSelectionMark(int(lParam));
        default:
            return 0;
    }
}

}  // namespace platform
