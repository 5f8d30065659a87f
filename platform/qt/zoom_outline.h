// ZoomOutline: the caption zoom drawn on the desktop: an outline three pixels wide that moves
// from one screen rectangle to the other in about 200 ms. The outline is four thin frameless
// windows, one per side, so it needs neither a compositor nor window shapes; they take no
// input and no focus, and show only while Run runs.
#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <memory>

namespace platform {

class ZoomOutline final {
public:
    ZoomOutline();

    // Draws the zoom and returns when it is done; the event loop runs meanwhile, without user
    // input.
    void Run(const QRect& from, const QRect& to);

private:
    void MoveTo(const QRect& rect);

    std::array<std::unique_ptr<QWidget>, 4> m_sides;  // top, bottom, left, right
};

}  // namespace platform
