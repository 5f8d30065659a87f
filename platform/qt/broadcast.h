// Messages to every top-level window of the layer: each window without a parent widget that
// a window object is attached to (the layer's own sources only).
#pragma once

#include "platform/types.h"

namespace platform {

// Queues the message for each such window; one that is gone by then does not get it.
void PostToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam);
// Sends the message to each such window in turn, now; a window destroyed meanwhile by an
// earlier window's handler does not get it.
void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam);

// Posts the registered message "TaskbarCreated": a tray host has (re)started.
void AnnounceTaskbarCreated();
// Posts WM_SETTINGCHANGE with SPI_SETWORKAREA and a null section.
void AnnounceWorkAreaChange();

}  // namespace platform
