// CComboBox: a combo box of a dialog; items count from 0.
#pragma once

#include "platform/wnd.h"

class CComboBox : public CWnd {
public:
    int GetCount();
    int GetCurSel();  // -1 (CB_ERR) when nothing is selected
    // Selects item index (-1: none); returns index, or CB_ERR when it is not an item.
    int SetCurSel(int index);
};
