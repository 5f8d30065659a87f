#include "platform/combo_box.h"

int CComboBox::GetCount() {
    return int(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() {
    return int(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index) {
    return int(SendMessage(CB_SETCURSEL, WPARAM(index)));
}
