#include "res/images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "res/resource.h"

namespace res {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kPureBlack{0, 0, 0};
constexpr Rgb kMarkInk{1, 1, 1};
constexpr Rgb kButtonFace{212, 208, 200};

// An uncompressed BMP of 4 or 24 bits per pixel, decoded to rows top-down.
struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<Rgb> pixels;
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

uint32_t ReadLe(std::span<const unsigned char> bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = count; i-- > 0;) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

// Null when the file is not a BMP this reader knows or is shorter than its headers say.
std::optional<Bitmap> DecodeBmp(const ImageData& image) {
    const std::span<const unsigned char> bytes(image.bytes, image.size);
    constexpr size_t kHeaders = 14 + 40;
    if (bytes.size() < kHeaders || bytes[0] != 'B' || bytes[1] != 'M' ||
        ReadLe(bytes, 14, 4) != 40 || ReadLe(bytes, 30, 4) != 0) {
        return std::nullopt;
    }
    Bitmap bitmap;
    bitmap.width = static_cast<int32_t>(ReadLe(bytes, 18, 4));
    bitmap.height = static_cast<int32_t>(ReadLe(bytes, 22, 4));  // bottom-up when positive
    bitmap.bitsPerPixel = static_cast<int>(ReadLe(bytes, 28, 2));
    const size_t pixelOffset = ReadLe(bytes, 10, 4);
    const size_t paletteSize = bitmap.bitsPerPixel == 4 ? 16 : 0;
    const size_t stride = (static_cast<size_t>(bitmap.width) * bitmap.bitsPerPixel + 31) / 32 * 4;
    if ((bitmap.bitsPerPixel != 4 && bitmap.bitsPerPixel != 24) || bitmap.width <= 0 ||
        bitmap.height <= 0 || pixelOffset < kHeaders + 4 * paletteSize ||
        pixelOffset + stride * bitmap.height > bytes.size()) {
        return std::nullopt;
    }
    auto paletteColour = [&](size_t index) {
        const size_t at = kHeaders + 4 * index;
        return Rgb{bytes[at + 2], bytes[at + 1], bytes[at]};
    };
    for (int y = 0; y < bitmap.height; ++y) {
        const size_t row = pixelOffset + stride * (bitmap.height - 1 - y);
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.bitsPerPixel == 24) {
                const size_t at = row + 3 * static_cast<size_t>(x);
                bitmap.pixels.push_back({bytes[at + 2], bytes[at + 1], bytes[at]});
            } else {
                const unsigned char pair = bytes[row + x / 2];
                bitmap.pixels.push_back(paletteColour(x % 2 == 0 ? pair >> 4 : pair & 0xF));
            }
        }
    }
    return bitmap;
}

std::optional<Bitmap> LoadBitmap(int id) {
    const ImageData* image = FindImage(id);
    return image ? DecodeBmp(*image) : std::nullopt;
}

struct BitmapCase {
    const char* name;
    int id;
    int width;
    int height;
    int bitsPerPixel;
};

class BitmapTest : public testing::TestWithParam<BitmapCase> {};

TEST_P(BitmapTest, HasItsSizeAndDepth) {
    const std::optional<Bitmap> bitmap = LoadBitmap(GetParam().id);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, GetParam().width);
    EXPECT_EQ(bitmap->height, GetParam().height);
    EXPECT_EQ(bitmap->bitsPerPixel, GetParam().bitsPerPixel);
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, BitmapTest,
                         testing::Values(BitmapCase{"ArrowDown", IDB_ARROW_DOWN, 14, 25, 24},
                                         BitmapCase{"ArrowUp", IDB_ARROW_UP, 14, 25, 24},
                                         BitmapCase{"RowMarks", IDB_ROW_MARKS, 32, 16, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pure black is the mask colour of the image list the marks go into: a black pixel would turn
// transparent. The unmarked image is plain white; the marked one has ink on white.
TEST(RowMarks, UnmarkedIsWhiteAndMarkedHasInkButNoMaskColour) {
    const std::optional<Bitmap> marks = LoadBitmap(IDB_ROW_MARKS);
    ASSERT_TRUE(marks);
    int inkPixels = 0;
    for (int y = 0; y < marks->height; ++y) {
        for (int x = 0; x < marks->width; ++x) {
            const Rgb pixel = marks->At(x, y);
            ASSERT_NE(pixel, kPureBlack) << x << "," << y;
            if (x < 16) {
                ASSERT_EQ(pixel, kWhite) << x << "," << y;
            } else {
                ASSERT_TRUE(pixel == kWhite || pixel == kMarkInk) << x << "," << y;
                inkPixels += pixel == kMarkInk;
            }
        }
    }
    EXPECT_GT(inkPixels, 0);
}

// Rows that hold ink, top to bottom: the width of the ink in each.
std::vector<int> InkWidths(const Bitmap& bitmap) {
    std::vector<int> widths;
    for (int y = 0; y < bitmap.height; ++y) {
        int width = 0;
        for (int x = 0; x < bitmap.width; ++x) {
            width += bitmap.At(x, y) != kButtonFace;
        }
        if (width > 0) {
            widths.push_back(width);
        }
    }
    return widths;
}

// The up arrow's widest row, the base of its head, lies in the upper half; the down arrow is
// its mirror image.
TEST(MoveArrows, UpPointsUpAndDownIsItsMirror) {
    const std::optional<Bitmap> up = LoadBitmap(IDB_ARROW_UP);
    const std::optional<Bitmap> down = LoadBitmap(IDB_ARROW_DOWN);
    ASSERT_TRUE(up && down);
    const std::vector<int> widths = InkWidths(*up);
    ASSERT_FALSE(widths.empty());
    const size_t widest = std::max_element(widths.begin(), widths.end()) - widths.begin();
    EXPECT_LT(widest, widths.size() / 2);
    for (int y = 0; y < up->height; ++y) {
        for (int x = 0; x < up->width; ++x) {
            ASSERT_EQ(up->At(x, y), down->At(x, up->height - 1 - y)) << x << "," << y;
        }
    }
}

// PNG: the signature, then the IHDR chunk with the width and height big-endian.
struct PngSize {
    uint32_t width, height;
};

std::optional<PngSize> PngDimensions(const ImageData& image) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::span<const unsigned char> bytes(image.bytes, image.size);
    if (bytes.size() < 24 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
        return std::nullopt;
    }
    auto readBe = [&](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
               uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    return PngSize{readBe(16), readBe(20)};
}

TEST(ProgramIcon, IsSquarePngsInRisingSizes) {
    const IconData* icon = FindIcon(IDI_PROGRAM);
    ASSERT_NE(icon, nullptr);
    const uint32_t expected[] = {16, 24, 32, 48, 256};
    ASSERT_EQ(icon->count, std::size(expected));
    for (size_t i = 0; i < icon->count; ++i) {
        const std::optional<PngSize> size = PngDimensions(icon->images[i]);
        ASSERT_TRUE(size) << "image " << i;
        EXPECT_EQ(size->width, expected[i]);
        EXPECT_EQ(size->height, expected[i]);
    }
    EXPECT_EQ(FindImage(IDI_PROGRAM), &icon->images[icon->count - 1]);
}

TEST(Images, UnknownIdsGiveNull) {
    EXPECT_EQ(FindImage(0), nullptr);
    EXPECT_EQ(FindImage(ID_TRAY_ICON), nullptr);
    EXPECT_EQ(FindImage(IDD_EDITOR_DIALOG), nullptr);
    EXPECT_EQ(FindIcon(IDB_ARROW_UP), nullptr);
    EXPECT_EQ(FindIcon(ID_TRAY_ICON), nullptr);
}

}  // namespace
}  // namespace res
