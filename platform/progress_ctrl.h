// CProgressCtrl: a progress bar of a dialog, showing a position within a range.
#pragma once

#include "platform/wnd.h"

class CProgressCtrl : public CWnd {
public:
    // The range the position moves in; 0 to 100 until set.
    void SetRange32(int lower, int upper);
    // Moves the bar to pos, kept within the range; returns the position before.
    int SetPos(int pos);
    int GetPos();
};
