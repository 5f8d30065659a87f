// CButton: a push button or checkbox of a dialog.
#pragma once

#include "platform/wnd.h"

class CButton : public CWnd {
public:
    // Shows bitmap on the button (the button keeps its own copy); returns the bitmap set before.
    HBITMAP SetBitmap(HBITMAP bitmap);
    int GetCheck();  // BST_CHECKED or BST_UNCHECKED
    void SetCheck(int check);
};
