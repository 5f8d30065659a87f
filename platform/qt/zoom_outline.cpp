#include "platform/qt/zoom_outline.h"

#include <QEventLoop>
#include <QPainter>
#include <QRegion>
#include <QVariantAnimation>

namespace platform {
namespace {

constexpr int kBorderWidth = 3;
constexpr int kDurationMs = 200;

}  // namespace

ZoomOutline::ZoomOutline()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
}

// The outline is a masked window rather than a translucent one, so it needs no compositor.
void ZoomOutline::MoveTo(const QRect& rect) {
    setGeometry(rect);
    const QRect inside =
        this->rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    setMask(QRegion(this->rect()).subtracted(QRegion(inside)));
}

void ZoomOutline::Run(const QRect& from, const QRect& to) {
    QVariantAnimation animation;
    animation.setStartValue(from);
    animation.setEndValue(to);
    animation.setDuration(kDurationMs);
    QEventLoop loop;
    QObject::connect(&animation, &QVariantAnimation::valueChanged,
                     [this](const QVariant& value) { MoveTo(value.toRect()); });
    QObject::connect(&animation, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    MoveTo(from);
    show();
    animation.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    hide();
}

void ZoomOutline::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

}  // namespace platform
