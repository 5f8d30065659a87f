// RunOwnedDialog: waits for a Qt dialog of the layer's own (a message box, the folder picker)
// shown as a window of its own, never a Qt child of its owner: the owner (a window of the
// layer, or null) is disabled meanwhile, the dialog stays above it and takes the keyboard, and
// the control that had the keyboard focus gets it back afterwards. The wait is a modal run: the
// end of the session ends it unanswered.
#pragma once

#include "platform/types.h"

class QDialog;

namespace platform {

// Shows dialog over owner and waits until it is finished (true) or the session ends first
// (false); the dialog is hidden again when this returns.
bool RunOwnedDialog(QDialog& dialog, HWND owner);

}  // namespace platform
