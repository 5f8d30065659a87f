// CWaitCursor: the wait cursor for as long as the object lives (the application object's
// BeginWaitCursor when made, EndWaitCursor when gone), so that it is taken down on every path.
#pragma once

#include "platform/win_app.h"

class CWaitCursor {
public:
    CWaitCursor() {
        if (CWinApp* app = AfxGetApp()) {
            app->BeginWaitCursor();
        }
    }
    ~CWaitCursor() {
        if (CWinApp* app = AfxGetApp()) {
            app->EndWaitCursor();
        }
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
