// ListViewWidget: an owner-data report list view made from a template (LVS_SINGLESEL), a
// QTableView on an OwnerDataModel. It holds no cells: it asks the window it lies in for the
// cells it paints with LVN_GETDISPINFO (text with LVIF_TEXT into a CP1251 buffer it supplies;
// a row's state image with LVIF_IMAGE, answered with LVIF_STATE and the image's number in bits
// 12-15). A left click sends NM_CLICK, a right click NM_RCLICK and a double click NM_DBLCLK,
// when the button goes up, with the row under the mouse or -1; a key press sends LVN_KEYDOWN
// before the list handles the key. It answers the LVM_* messages of messages.h.
//
// Keys, as a report list view has them: Up and Down move the selection one row, PageUp and
// PageDown to the top or bottom row of the page (then on by a page), Home and End (with or
// without Ctrl) to the first or last row; Left and Right scroll sideways. Showing a row never
// scrolls sideways. Typed characters are a search that the owner answers (LVN_ODFINDITEM,
// with what was typed within the keyboard interval); no answer, no move. Space selects the
// focused row and starts no search.
//
// Nothing a key or a redraw does costs more with more rows: rows have one fixed height, so
// that Qt asks only for the rows it shows (never resize rows to their contents, which would
// ask for every row), the toolkit's own search through every row's text is never used, and
// LVM_REDRAWITEMS repaints only the rows in view.
//
// Client coordinates (hit-testing, NMITEMACTIVATE::ptAction) are those of the rows' area.
#pragma once

#include <QElapsedTimer>
#include <QTableView>

#include "platform/qt/native_control.h"
#include "platform/qt/owner_data_model.h"
#include "res/dialog_template.h"

namespace platform {

class ListItemDelegate;

class ListViewWidget final : public QTableView, public NativeControl, public CellSource {
public:
    // The size of the text buffer each LVN_GETDISPINFO supplies, the ending zero included.
    static constexpr int kTextBufferSize = 1024;

    ListViewWidget(const res::ControlTemplate& control, QWidget& parent);

    QString Text() const override { return windowTitle(); }
    void SetText(const QString& text) override { setWindowTitle(text); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    QString CellText(int row, int column) override;
    int StateImage(int row) override;

    void keyboardSearch(const QString& search) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void NotifyClick(UINT code, QPoint position);
    int HitTest(LVHITTESTINFO& info) const;
    void ApplyPendingLayout();
    int CountPerPage();
    BOOL ScrollRowIntoView(int row, bool partialOk);
    void RedrawRows(int first, int last);
    int TopRow() const;
    int RowForKey(CursorAction action, int current);
    void SelectFoundRow(int row);
    BOOL SetItemState(int row, const LVITEM& item);
    UINT GetItemState(int row, UINT mask) const;
    int SetSelectionMark(int row);
    HIMAGELIST SetStateImages(HIMAGELIST images);
    DWORD SetExtendedStyle(DWORD mask, DWORD style);
    int InsertColumn(int index, const LVCOLUMN& column);
    void UpdateRowHeight();
    bool IsRow(int row) const { return row >= 0 && row < m_model->rowCount(); }

    OwnerDataModel* m_model;                // owned as a Qt child
    ListItemDelegate* m_delegate;           // owned as a Qt child
    HIMAGELIST m_stateImageList = nullptr;  // identifies the list last set; images are copied
    DWORD m_extendedStyle = 0;
    bool m_doubleClickPending = false;
    int m_nPendingVisibleRow = -1;  // made visible before the list showed
    bool m_bPendingPartialOk = false;
    QString m_search;             // typed within the keyboard interval
    QElapsedTimer m_searchTyped;  // since the last character of m_search
};

}  // namespace platform
