// CImageList: a row of images of one size, numbered from 0, such as a list view's state
// images.
#pragma once

#include <memory>

#include "platform/types.h"

class CBitmap;

class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Makes an empty list of cx by cy images, replacing one this object held. The colour depth
    // in flags (ILC_*) and the sizes to reserve are accepted; images keep their own depth.
    // FALSE for a size that is not positive.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // Cuts bitmap into images as wide as the list's, left to right, and appends them; pixels
    // of colour mask become transparent. Returns the index of the first image added, or -1
    // (no list, no bitmap, or a bitmap of another height).
    int Add(CBitmap* bitmap, COLORREF mask);
    int GetImageCount() const;
    // Releases the list. FALSE when there was none.
    BOOL DeleteImageList();
    // Null when there is no list; valid until DeleteImageList or destruction.
    HIMAGELIST GetSafeHandle() const { return m_list.get(); }

private:
    std::unique_ptr<platform::ImageListObject> m_list;
};
