#include "platform/progress_ctrl.h"

void CProgressCtrl::SetRange32(int lower, int upper) {
    SendMessage(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper));
}

int CProgressCtrl::SetPos(int pos) {
    return int(SendMessage(PBM_SETPOS, WPARAM(pos)));
}

int CProgressCtrl::GetPos() {
    return int(SendMessage(PBM_GETPOS));
}
