// Dialog units, the measure of dialog templates, and the font they are measured in.
//
// As a dialog manager does, the horizontal base unit is the average width of the font's
// letters (A-Z and a-z) and the vertical base unit is the height of its character cell; one
// dialog unit is a quarter of the horizontal base, or an eighth of the vertical one. A window
// is laid out by converting its corners, so neighbouring controls meet exactly.
#pragma once

#include <QFont>
#include <QRect>

namespace platform {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int HorizontalBase() const { return m_horizontalBase; }
    int VerticalBase() const { return m_verticalBase; }
    QRect ToPixels(int x, int y, int cx, int cy) const;

private:
    int m_horizontalBase;
    int m_verticalBase;
};

// The font a template names, at its point size: the face matched as font.h describes, made
// larger where its character cell is shorter than the style's checkbox (so that a checkbox of
// the standard 8 dialog units shows its whole box).
QFont DialogFont(const char* face, int points);

}  // namespace platform
