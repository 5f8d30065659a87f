// CListCtrl: an owner-data report list view of a dialog. The list holds no items: it asks the
// dialog for the cells it shows with LVN_GETDISPINFO (see message_records.h), only for the
// rows in view. Rows count from 0.
#pragma once

#include "platform/wnd.h"

class CImageList;

class CListCtrl : public CWnd {
public:
    // Inserts a column (format LVCFMT_*, width in pixels, -1 for the default); returns its
    // index, or -1.
    int InsertColumn(int column, const char* heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1);
    // Sets the number of rows; the selection and the selection mark are cleared.
    BOOL SetItemCount(int count);
    BOOL SetItemCountEx(int count, DWORD flags = LVSICF_NOINVALIDATEALL);
    int GetItemCount();

    // LVS_EX_* bits. Grid lines are drawn; the other bits are kept for GetExtendedStyle (rows
    // are always selected whole, and the list draws its own state images).
    DWORD SetExtendedStyle(DWORD style);  // returns the bits before
    DWORD GetExtendedStyle();

    // Scrolls the least needed to show the whole row, or, with partialOk, any part of it.
    BOOL EnsureVisible(int row, BOOL partialOk);
    // Has rows first to last painted again.
    BOOL RedrawItems(int first, int last);
    // How many whole rows the list shows.
    int GetCountPerPage();

    // The row that keyboard and clicks work from (the focused row), -1 for none.
    int GetSelectionMark();
    int SetSelectionMark(int row);  // returns the mark before
    // LVIS_SELECTED and LVIS_FOCUSED of the row, for the bits in mask.
    BOOL SetItemState(int row, UINT state, UINT mask);
    UINT GetItemState(int row, UINT mask);

    // The row at info->pt, -1 for none; info->flags says where (LVHT_*; LVHT_ONITEMSTATEICON on
    // the row's state image).
    int HitTest(LVHITTESTINFO* info);

    // images (type LVSIL_STATE, the only kind a list shows here) become the rows' state images;
    // the list copies them. Returns the list set before through this object.
    CImageList* SetImageList(CImageList* images, int type);

private:
    CImageList* m_pStateImages = nullptr;
};
