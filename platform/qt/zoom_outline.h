// ZoomOutline: the caption zoom drawn on the desktop: a frameless outline, three pixels wide,
// that moves from one screen rectangle to the other in about 200 ms. It takes no input and no
// focus, and shows only while Run runs.
#pragma once

#include <QRect>
#include <QWidget>

namespace platform {

class ZoomOutline final : public QWidget {
public:
    ZoomOutline();

    // Draws the zoom and returns when it is done; the event loop runs meanwhile, without user
    // input.
    void Run(const QRect& from, const QRect& to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void MoveTo(const QRect& rect);
};

}  // namespace platform
