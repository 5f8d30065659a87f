// Rectangles between the layer and Qt (the layer's own sources only). A RECT's right and
// bottom lie just outside it; a QRect's right() and bottom() are its last pixels.
#pragma once

#include <QRect>

#include "platform/types.h"

namespace platform {

inline RECT ToRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

inline QRect ToQRect(const RECT& rect) {
    return {QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)};
}

}  // namespace platform
