#include "res/images.h"

#include <iterator>

#include "res/resource.h"

// The byte arrays come from res/images/, converted by embed_bytes.cmake at build time.
namespace res {
namespace {

constexpr unsigned char kProgramIcon16[] = {
#include "program_icon_16.png.inc"
};
constexpr unsigned char kProgramIcon24[] = {
#include "program_icon_24.png.inc"
};
constexpr unsigned char kProgramIcon32[] = {
#include "program_icon_32.png.inc"
};
constexpr unsigned char kProgramIcon48[] = {
#include "program_icon_48.png.inc"
};
constexpr unsigned char kProgramIcon256[] = {
#include "program_icon_256.png.inc"
};
constexpr unsigned char kArrowDown[] = {
#include "arrow_down.bmp.inc"
};
constexpr unsigned char kArrowUp[] = {
#include "arrow_up.bmp.inc"
};
constexpr unsigned char kRowMarks[] = {
#include "row_marks.bmp.inc"
};

template <size_t N>
constexpr ImageData Image(const unsigned char (&bytes)[N]) {
    return {bytes, N};
}

constexpr ImageData kProgramIconSizes[] = {
    Image(kProgramIcon16), Image(kProgramIcon24),  Image(kProgramIcon32),
    Image(kProgramIcon48), Image(kProgramIcon256),
};

struct IconEntry {
    int id;
    IconData icon;
};

constexpr IconEntry kIcons[] = {
    {IDI_PROGRAM, {kProgramIconSizes, std::size(kProgramIconSizes)}},
};

struct ImageEntry {
    int id;
    ImageData image;
};

constexpr ImageEntry kBitmaps[] = {
    {IDB_ARROW_DOWN, Image(kArrowDown)},
    {IDB_ARROW_UP, Image(kArrowUp)},
    {IDB_ROW_MARKS, Image(kRowMarks)},
};

}  // namespace

const IconData* FindIcon(int id) {
    for (const IconEntry& entry : kIcons) {
        if (entry.id == id) {
            return &entry.icon;
        }
    }
    return nullptr;
}

const ImageData* FindImage(int id) {
    for (const ImageEntry& entry : kBitmaps) {
        if (entry.id == id) {
            return &entry.image;
        }
    }
    if (const IconData* icon = FindIcon(id)) {
        return &icon->images[icon->count - 1];
    }
    return nullptr;
}

}  // namespace res
