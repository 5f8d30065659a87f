// Message boxes: a text, a caption, buttons (MB_OK or MB_YESNO), an icon (MB_ICON*) and the
// default button (MB_DEFBUTTON2 makes the second one the default). Showing one waits for the
// answer while the program's windows go on painting; the owner is disabled meanwhile.
//
// The boxes go through the MessageBoxService in place: the desktop's, or a test's (see
// test_seams.h), which answers without showing anything.
#pragma once

#include <string>

#include "platform/constants.h"
#include "platform/types.h"

// Shows a box owned by the main window, captioned with the application's name. Returns
// IDOK, IDYES or IDNO.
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
    // Shows the box and returns the answer: IDOK, IDYES or IDNO.
    virtual int Show(const MessageBoxRequest& request) = 0;

    static MessageBoxService& Current();
    // Puts service in place of the one in use (null: the desktop's) and returns that one.
    static MessageBoxService* Replace(MessageBoxService* service);
};

namespace platform {

// Shows a box; a null caption means the application's name.
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace platform
