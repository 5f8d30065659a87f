#include "platform/qt/zoom_outline.h"

#include <QEventLoop>
#include <QPalette>
#include <QVariantAnimation>

namespace platform {
namespace {

constexpr int kBorderWidth = 3;
constexpr int kDurationMs = 200;

std::unique_ptr<QWidget> MakeSide() {
    auto side = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                       Qt::WindowTransparentForInput |
                                                       Qt::WindowDoesNotAcceptFocus);
    side->setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette palette = side->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    side->setPalette(palette);
    side->setAutoFillBackground(true);
    return side;
}

}  // namespace

ZoomOutline::ZoomOutline() {
    for (auto& side : m_sides) {
        side = MakeSide();
    }
}

void ZoomOutline::MoveTo(const QRect& rect) {
    const int across = kBorderWidth;
    m_sides[0]->setGeometry(rect.left(), rect.top(), rect.width(), across);
    m_sides[1]->setGeometry(rect.left(), rect.bottom() - across + 1, rect.width(), across);
    m_sides[2]->setGeometry(rect.left(), rect.top(), across, rect.height());
    m_sides[3]->setGeometry(rect.right() - across + 1, rect.top(), across, rect.height());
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
    for (auto& side : m_sides) {
        side->show();
    }
    animation.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    for (auto& side : m_sides) {
        side->hide();
    }
}

}  // namespace platform
