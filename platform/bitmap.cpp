#include "platform/bitmap.h"

#include "platform/qt/handle_objects.h"
#include "platform/qt/resource_images.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT id) {
    QImage image = platform::LoadImageResource(int(id));
    if (image.isNull()) {
        m_bitmap.reset();
        return FALSE;
    }
    m_bitmap = std::make_unique<platform::BitmapObject>(platform::BitmapObject{std::move(image)});
    return TRUE;
}

BOOL CBitmap::DeleteObject() {
    const BOOL held = m_bitmap != nullptr;
    m_bitmap.reset();
    return held;
}
