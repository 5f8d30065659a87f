// The program's images, decoded from the bytes the resources embed.
#pragma once

#include <QImage>

#include "platform/types.h"

namespace platform {

// The icon with this id in all its sizes; null for an id that names no icon or an icon none
// of whose images decodes. Decoded once; lives until the process ends.
HICON FindIcon(int id);

// The image with this id; a null image for an unknown id or bytes that do not decode.
QImage LoadImageResource(int id);

}  // namespace platform
