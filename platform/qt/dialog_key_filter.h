// Hands every key press meant for a window of the layer to PreTranslateMessage before the
// focused control sees it: first to the object of the control the key went to, then to those
// of the windows it lies in, up to the dialog. The first that answers TRUE swallows the key.
// Keys that open menus' shortcuts and mnemonics are taken by Qt before they are key presses.
#pragma once

namespace platform {

// Installs the filter on the application once; later calls do nothing.
void InstallDialogKeyFilter();

}  // namespace platform
