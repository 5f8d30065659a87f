// The virtual key of a Qt key event (VK_*; letters and digits as their upper-case ASCII
// codes); 0 for a key that has none here.
#pragma once

#include <QKeyEvent>

#include "platform/types.h"

namespace platform {

UINT VirtualKeyOf(const QKeyEvent& event);

}  // namespace platform
