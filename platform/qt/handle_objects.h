// What the layer's handles point to (the layer's own sources only).
#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <vector>

#include "platform/types.h"

namespace platform {

struct IconObject {
    QIcon icon;  // every size the resource has
};

struct BitmapObject {
    QImage image;
};

struct FontObject {
    QFont font;
};

struct ImageListObject {
    QSize imageSize;
    std::vector<QPixmap> images;
};

// The painter of a window that is being painted (CPaintDC).
struct PaintTarget {
    QPainter painter;
};

}  // namespace platform
