// The program's images, embedded in the program as the bytes of their files: the icon as
// PNGs in several sizes, the bitmaps as BMPs. The windowing layer decodes them.
//
// All data is static and lives as long as the program; callers never free it.
#pragma once

#include <cstddef>

namespace res {

// One image file's bytes.
struct ImageData {
    const unsigned char* bytes;
    size_t size;
};

// One icon drawn in several sizes, each a square PNG, smallest first.
struct IconData {
    const ImageData* images;
    size_t count;
};

// The icon with the given id (IDI_PROGRAM), or null for an id that names no icon.
const IconData* FindIcon(int id);

// The image with the given id: a bitmap (IDB_ARROW_DOWN, IDB_ARROW_UP, IDB_ROW_MARKS) as a
// BMP, or an icon as its largest PNG. Null for an id that names no image.
const ImageData* FindImage(int id);

}  // namespace res
