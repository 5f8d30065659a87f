#include "platform/list_ctrl.h"

#include "platform/image_list.h"

int CListCtrl::InsertColumn(int column, const char* heading, int format, int width, int subItem) {
    LVCOLUMN description{};
    description.mask =
        LVCF_FMT | LVCF_TEXT | (width >= 0 ? LVCF_WIDTH : 0) | (subItem >= 0 ? LVCF_SUBITEM : 0);
    description.fmt = format;
    description.cx = width;
    description.pszText = heading;
    description.iSubItem = subItem;
    return int(
        SendMessage(LVM_INSERTCOLUMN, WPARAM(column), reinterpret_cast<LPARAM>(&description)));
}

BOOL CListCtrl::SetItemCount(int count) {
    return SetItemCountEx(count, 0);
}

BOOL CListCtrl::SetItemCountEx(int count, DWORD flags) {
    return BOOL(SendMessage(LVM_SETITEMCOUNT, WPARAM(count), LPARAM(flags)));
}

int CListCtrl::GetItemCount() {
    return int(SendMessage(LVM_GETITEMCOUNT));
}

DWORD CListCtrl::SetExtendedStyle(DWORD style) {
    return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(style)));
}

DWORD CListCtrl::GetExtendedStyle() {
    return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}

BOOL CListCtrl::EnsureVisible(int row, BOOL partialOk) {
    return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(row), LPARAM(partialOk)));
}

BOOL CListCtrl::RedrawItems(int first, int last) {
    return BOOL(SendMessage(LVM_REDRAWITEMS, WPARAM(first), LPARAM(last)));
}

int CListCtrl::GetCountPerPage() {
    return int(SendMessage(LVM_GETCOUNTPERPAGE));
}

int CListCtrl::GetSelectionMark() {
    return int(SendMessage(LVM_GETSELECTIONMARK));
}

int CListCtrl::SetSelectionMark(int row) {
    return int(SendMessage(LVM_SETSELECTIONMARK, 0, LPARAM(row)));
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask) {
    LVITEM item{};
    item.state = state;
    item.stateMask = mask;
    return BOOL(SendMessage(LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&item)));
}

UINT CListCtrl::GetItemState(int row, UINT mask) {
    return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(row), LPARAM(mask)));
}

int CListCtrl::HitTest(LVHITTESTINFO* info) {
    return int(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

CImageList* CListCtrl::SetImageList(CImageList* images, int type) {
    if (type != LVSIL_STATE) {
        return nullptr;
    }
    SendMessage(LVM_SETIMAGELIST, WPARAM(type),
                reinterpret_cast<LPARAM>(images != nullptr ? images->GetSafeHandle() : nullptr));
    CImageList* previous = m_pStateImages;
    m_pStateImages = images;
    return previous;
}
