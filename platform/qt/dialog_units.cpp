#include "platform/qt/dialog_units.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "platform/qt/font_matcher.h"

namespace platform {
namespace {

constexpr int kHorizontalDivisor = 4;
constexpr int kVerticalDivisor = 8;
constexpr int kMaxGrowth = 2;  // the dialog font grows to at most twice the size asked for

int AverageLetterWidth(const QFont& font) {
    const int width = QFontMetrics(font).horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (width / 26 + 1) / 2;
}

// The cell a dialog manager measures: ascent and descent each rounded up to whole pixels.
int CellHeight(const QFont& font) {
    const QFontMetricsF metrics(font);
    return int(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
}

// units * base / divisor, rounded to the nearest pixel.
int Scale(int units, int base, int divisor) {
    return int(std::lround(double(units) * base / divisor));
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font)
    : m_horizontalBase(AverageLetterWidth(font)), m_verticalBase(CellHeight(font)) {}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    const int left = Scale(x, m_horizontalBase, kHorizontalDivisor);
    const int top = Scale(y, m_verticalBase, kVerticalDivisor);
    const int right = Scale(x + cx, m_horizontalBase, kHorizontalDivisor);
    const int bottom = Scale(y + cy, m_verticalBase, kVerticalDivisor);
    return {left, top, right - left, bottom - top};
}

QFont DialogFont(const char* face, int points) {
    QFont font = MatchFont(QString::fromUtf8(face != nullptr ? face : ""));
    if (points > 0) {
        font.setPointSize(points);
    }
    // A checkbox of the standard height (8 dialog units: one vertical base unit) must hold the
    // style's box. The faces found in place of the templates' own are measured differently,
    // and the style's box may be taller than the cell of the size asked for; then the font is
    // made larger, pixel by pixel, until its cell holds the box.
    const QStyle* style = QApplication::style();
    const int box = std::max(style->pixelMetric(QStyle::PM_IndicatorHeight),
                             style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
    const int asked = QFontInfo(font).pixelSize();
    for (int pixels = asked; CellHeight(font) < box && pixels < asked * kMaxGrowth; ++pixels) {
        font.setPixelSize(pixels + 1);
    }
    return font;
}

}  // namespace platform
