#include "platform/image_list.h"

#include "platform/bitmap.h"
#include "platform/qt/handle_objects.h"

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0) {
        return FALSE;
    }
    m_list = std::make_unique<platform::ImageListObject>();
    m_list->imageSize = QSize(cx, cy);
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    const HBITMAP source = bitmap != nullptr ? bitmap->GetSafeHandle() : nullptr;
    if (m_list == nullptr || source == nullptr ||
        source->image.height() != m_list->imageSize.height()) {
        return -1;
    }
    QImage image = source->image.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & RGB_MASK) == (transparent & RGB_MASK)) {
                line[x] = 0;
            }
        }
    }
    const int first = GetImageCount();
    const int width = m_list->imageSize.width();
    for (int left = 0; left + width <= image.width(); left += width) {
        m_list->images.push_back(QPixmap::fromImage(image.copy(left, 0, width, image.height())));
    }
    return first;
}

int CImageList::GetImageCount() const {
    return m_list != nullptr ? int(m_list->images.size()) : 0;
}

BOOL CImageList::DeleteImageList() {
    const BOOL held = m_list != nullptr;
    m_list.reset();
    return held;
}
