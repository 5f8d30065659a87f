// Rectangles in test expectations: CRect compares whole, and prints as (left, top, right,
// bottom) when an expectation fails.
#pragma once

#include <ostream>

#include "platform/rect.h"

inline void PrintTo(const CRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom
         << ")";
}
