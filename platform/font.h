// CFont: a font made from a description. The face name is matched to the fonts installed: an
// installed family is used as it is; a name such as "Arial Bold" that is a family followed by
// style words means that family in that style; a missing family becomes its metric-compatible
// alias where the system has one, else Liberation Sans (the sans face the dialogs are laid out
// with).
#pragma once

#include <memory>

#include "platform/types.h"

inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_DONTCARE = 0;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

// A font description. Honoured: lfHeight (above 0 the character cell's height in pixels,
// below 0 the character height, 0 the default size), lfWeight (0 for the face's own), lfItalic,
// lfUnderline, lfStrikeOut and lfFaceName (CP1251, zero-terminated; empty for the default face).
// The other fields are accepted and have no effect.
struct LOGFONT {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

class CFont {
public:
    CFont();
    ~CFont();
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Makes the font, replacing one this object held. FALSE for a null description.
    BOOL CreateFontIndirect(const LOGFONT* description);
    // Releases the font; windows that use it keep their own copy. FALSE when there was none.
    BOOL DeleteObject();
    // The font, null when there is none; valid until DeleteObject or destruction.
    HFONT GetSafeHandle() const { return m_font.get(); }
    operator HFONT() const { return GetSafeHandle(); }

private:
    std::unique_ptr<platform::FontObject> m_font;
};
