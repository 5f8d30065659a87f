// Opens a window's system menu at a point of the screen. The menu closes by itself; the chosen
// item is posted to the window as WM_SYSCOMMAND with the item's id.
#pragma once

#include <QPoint>

class CWnd;

namespace platform {

void OpenSystemMenu(CWnd& window, QPoint globalPosition);

}  // namespace platform
