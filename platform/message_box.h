// Message boxes: a text, a caption, buttons (MB_OK or MB_YESNO), an icon (MB_ICON*) and the
// default button (MB_DEFBUTTON2 makes the second one the default). Showing one waits for the
// answer while the program's windows go on painting; the owner is disabled meanwhile. The box
// takes the keyboard focus, and gives it back to the control that had it when it closes.
//
// Escape and the close request answer an OK box with IDOK; a Yes/No box has no Cancel, so they
// do nothing there: it waits for Yes or No.
//
// The end of the session (see shell.h) closes every open box unanswered: it returns IDCANCEL,
// which is never Yes. A box asked for after that returns IDCANCEL at once, showing nothing
// and asking no service.
//
// The boxes go through the MessageBoxService in place: the desktop's, or a test's (see
// test_seams.h), which answers without showing anything.
#pragma once

#include <string>

#include "platform/constants.h"
#include "platform/types.h"

// Shows a box owned by the main window, captioned with the application's name. Returns
// IDOK, IDYES or IDNO, or IDCANCEL when the session ended first.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);

struct MessageBoxRequest {
    HWND owner;           // may be null
    std::string caption;  // CP1251
    std::string text;     // CP1251
    UINT type;            // MB_* flags
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows the box and returns the answer: IDOK, IDYES or IDNO (IDCANCEL: the session
    // ended before it was answered).
    virtual int Show(const MessageBoxRequest& request) = 0;

    static MessageBoxService& Current();
    // Puts service in place of the one in use (null: the desktop's) and returns that one.
    static MessageBoxService* Replace(MessageBoxService* service);
};

namespace platform {

// Shows a box; a null caption means the application's name.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace platform
