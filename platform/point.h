// CPoint: a POINT with constructors.
#pragma once

#include "platform/types.h"

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(LONG initX, LONG initY) : POINT{initX, initY} {}
    constexpr CPoint(const POINT& point) : POINT(point) {}

    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};
