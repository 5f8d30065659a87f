#include "platform/menu.h"

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const char* text) {
    if (flags & MF_SEPARATOR) {
        m_items.push_back({MF_SEPARATOR, 0, {}});
        return TRUE;
    }
    if (text == nullptr) {
        return FALSE;
    }
    m_items.push_back({flags, id, text});
    return TRUE;
}
