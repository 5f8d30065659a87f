// Fonts, icons, bitmaps and image lists, and painting in WM_PAINT.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/dialog.h"
#include "platform/font.h"
#include "platform/image_list.h"
#include "platform/paint_dc.h"
#include "platform/qt/handle_objects.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "tests/platform/test_templates.h"
#include "tests/platform/window_support.h"

namespace {

// Only the face, height and weight are filled; every other field stays zero from value
// initialisation. strncpy copies at most LF_FACESIZE - 1 characters, so the zeroed last byte still
// ends a long face name.
LOGFONT Description(const char* face, LONG height, LONG weight = FW_DONTCARE) {
    LOGFONT description{};
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    description.lfHeight = height;
    description.lfWeight = weight;
    return description;
}

TEST(FontTest, FacesAreMatchedToTheInstalledFonts) {
    struct Case {
        const char* face;
        const char* family;
        bool bold;
    };
    const Case cases[] = {
        {"Arial Bold", "Liberation Sans", true},  // a missing family, and a style in the name
        {"Arial", "Liberation Sans", false},      // its metric-compatible alias
        {"MS Sans Serif", "Liberation Sans", false}, {"DejaVu Sans Bold", "DejaVu Sans", true},
        {"DejaVu Sans", "DejaVu Sans", false},
    };
    for (const Case& test : cases) {
        CFont font;
        const LOGFONT description = Description(test.face, 18);
        ASSERT_TRUE(font.CreateFontIndirect(&description));
        const QFontInfo info(font.GetSafeHandle()->font);
        EXPECT_EQ(info.family(), test.family) << test.face;
        EXPECT_EQ(info.bold(), test.bold) << test.face;
    }
}

TEST(FontTest, HeightIsTheCellAboveZeroAndTheCharacterBelow) {
    CFont cell;
    const LOGFONT cellDescription = Description("Arial", 18);
    ASSERT_TRUE(cell.CreateFontIndirect(&cellDescription));
    const QFontMetrics cellMetrics(cell.GetSafeHandle()->font);
    // A positive height of 18 is the cell, ascent plus descent, within one pixel. The negative -18
    // below is the character height and becomes a pixel size of 18.
    EXPECT_NEAR(cellMetrics.ascent() + cellMetrics.descent(), 18, 1);

    CFont character;
    const LOGFONT characterDescription = Description("Arial", -18, FW_BOLD);
    ASSERT_TRUE(character.CreateFontIndirect(&characterDescription));
    EXPECT_EQ(character.GetSafeHandle()->font.pixelSize(), 18);
    EXPECT_TRUE(QFontInfo(character.GetSafeHandle()->font).bold());

    // The first delete frees the font and clears the handle; a second has nothing left and returns
    // FALSE.
    EXPECT_TRUE(character.DeleteObject());
    EXPECT_EQ(character.GetSafeHandle(), nullptr);
    EXPECT_FALSE(character.DeleteObject());
}

TEST(FontTest, ControlTakesTheFontItIsGiven) {
    CDialog dialog(test_templates::kHiddenSample);
    ASSERT_TRUE(dialog.Create());
    CFont font;
    const LOGFONT description = Description("Arial Bold", 18);
    ASSERT_TRUE(font.CreateFontIndirect(&description));
    CWnd* notes = dialog.GetDlgItem(test_templates::kNotes);
    notes->SetFont(&font, FALSE);
    font.DeleteObject();  // the control keeps its own copy
    EXPECT_TRUE(QFontInfo(window_support::Control(dialog, test_templates::kNotes)->font()).bold());
}

TEST(ImageListTest, BitmapIsCutIntoImagesAndTheMaskColourIsTransparent) {
    CBitmap marks;
    ASSERT_TRUE(marks.LoadBitmap(res::IDB_ROW_MARKS));  // 32 x 16: white, then a marked white
    CImageList images;
    // Images are 16 by 16, starting with none and growing by 2. Each Add of the 32-pixel-wide
    // strip yields two images and returns the index of the first, so the calls return 0 and then
    // 2, making 4 in all.
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR4 | ILC_MASK, 0, 2));
    EXPECT_EQ(images.Add(&marks, RGB(255, 255, 255)), 0);
    EXPECT_EQ(images.Add(&marks, RGB(0, 0, 0)), 2);
    ASSERT_EQ(images.GetImageCount(), 4);
    const QImage unmarked = images.GetSafeHandle()->images[0].toImage();
    EXPECT_EQ(qAlpha(unmarked.pixel(8, 8)), 0);  // white was the mask colour
    const QImage opaque = images.GetSafeHandle()->images[2].toImage();
    // With black as the mask colour, the white pixel stays opaque white.
    EXPECT_EQ(opaque.pixel(8, 8), qRgb(255, 255, 255));

    CImageList tall;
    ASSERT_TRUE(tall.Create(16, 32, 0, 0, 1));
    // A 32-pixel-tall image cannot be cut from the 16-pixel-tall strip, so Add fails with -1.
    EXPECT_EQ(tall.Add(&marks, RGB(0, 0, 0)), -1);
    EXPECT_FALSE(marks.LoadBitmap(9999));
    // After the failed load, adding marks also returns -1.
    EXPECT_EQ(images.Add(&marks, RGB(0, 0, 0)), -1);
}

constexpr res::DialogTemplate kEmptyDialog = test_templates::EmptyDialog(9020, "Empty", 60, 40);

// Paints the program icon in the top-left corner, as a minimised dialog paints itself.
class IconDialog : public CDialog {
public:
    explicit IconDialog(HICON icon) : CDialog(kEmptyDialog), m_hIcon(icon) {}
    int paints = 0;

protected:
    // The counter shows that WM_PAINT really ran before the test compares pixels.
    void OnPaint() {
        ++paints;
        CPaintDC dc(this);
        dc.DrawIcon(0, 0, m_hIcon);
    }
    DECLARE_MESSAGE_MAP()

private:
    HICON m_hIcon;
};

BEGIN_MESSAGE_MAP(IconDialog, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(IconTest, ProgramIconLoadsInAllItsSizesAndPaints) {
    CWinApp app;
    const HICON icon = app.LoadIcon(res::IDI_PROGRAM);
    ASSERT_NE(icon, nullptr);
    // A second load gives the same handle, so the icon is shared rather than loaded again. An
    // unknown id gives null.
    EXPECT_EQ(app.LoadIcon(res::IDI_PROGRAM), icon);  // shared
    EXPECT_EQ(app.LoadIcon(9999), nullptr);
    EXPECT_GE(icon->icon.availableSizes().size(), 4);

    IconDialog dialog(icon);
    ASSERT_TRUE(dialog.Create());
    // SetIcon returns the previous icon of that size: none for the big and the small icon at
    // first, then the big icon set just before.
    EXPECT_EQ(dialog.SetIcon(icon, TRUE), nullptr);
    EXPECT_EQ(dialog.SetIcon(icon, FALSE), nullptr);
    EXPECT_EQ(dialog.SetIcon(icon, TRUE), icon);

    // grab renders the widget, which sends it a paint event and so runs OnPaint.
    const QImage painted = platform::WidgetOf(&dialog)->grab().toImage();
    const int size = GetSystemMetrics(SM_CXICON);
    const QImage expected = icon->icon.pixmap(size).toImage();
    EXPECT_GT(dialog.paints, 0);
    int opaquePixels = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Only fully opaque icon pixels are compared, because partly transparent ones are
            // blended with the dialog background.
            if (qAlpha(expected.pixel(x, y)) == 255) {
                ++opaquePixels;
                ASSERT_EQ(painted.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(opaquePixels, 0);

    // Outside WM_PAINT a CPaintDC gets no device context, so drawing through it fails.
    CPaintDC outsidePainting(&dialog);
    EXPECT_EQ(outsidePainting.GetSafeHdc(), nullptr);
    EXPECT_FALSE(outsidePainting.DrawIcon(0, 0, icon));
}

}  // namespace
