// CBitmap: a bitmap loaded from the program's images.
#pragma once

#include <memory>

#include "platform/types.h"

class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Loads image id, replacing a bitmap this object held. FALSE for an id that names no
    // image or an image that does not decode (the object then holds none).
    BOOL LoadBitmap(UINT id);
    // Releases the bitmap; buttons and image lists keep their own copies. FALSE when there was
    // none.
    BOOL DeleteObject();
    // Null when there is none; valid until DeleteObject or destruction.
    HBITMAP GetSafeHandle() const { return m_bitmap.get(); }
    operator HBITMAP() const { return GetSafeHandle(); }

private:
    std::unique_ptr<platform::BitmapObject> m_bitmap;
};
