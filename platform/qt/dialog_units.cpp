#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>

#include "platform/qt/font_matcher.h"

namespace platform {
namespace {

constexpr int kHorizontalDivisor = 4;
constexpr int kVerticalDivisor = 8;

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
    return font;
}

}  // namespace platform
