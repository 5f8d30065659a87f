#include "platform/font.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/qt/font_matcher.h"
#include "platform/qt/handle_objects.h"
#include "platform/qt/widget_text.h"

namespace {

// The pixel size whose character cell (ascent plus descent) is cellHeight pixels tall.
int PixelSizeForCell(QFont font, int cellHeight) {
    constexpr int kProbeSize = 100;
    font.setPixelSize(kProbeSize);
    const QFontMetricsF metrics(font);
    const qreal cell = metrics.ascent() + metrics.descent();
    return cell > 0 ? std::max(1, int(std::lround(cellHeight * kProbeSize / cell))) : cellHeight;
}

}  // namespace

CFont::CFont() = default;
CFont::~CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* description) {
    if (description == nullptr) {
        return FALSE;
    }
    const size_t faceLength = strnlen(description->lfFaceName, LF_FACESIZE);
    QFont font = platform::MatchFont(
        platform::UnicodeFromCp1251(std::string_view(description->lfFaceName, faceLength)));
    if (description->lfHeight > 0) {
        font.setPixelSize(PixelSizeForCell(font, description->lfHeight));
    } else if (description->lfHeight < 0) {
        font.setPixelSize(-description->lfHeight);
    }
    if (description->lfWeight != FW_DONTCARE) {
        font.setWeight(QFont::Weight(std::clamp<int>(description->lfWeight, 1, 1000)));
    }
    if (description->lfItalic) {
        font.setItalic(true);
    }
    font.setUnderline(description->lfUnderline != 0);
    font.setStrikeOut(description->lfStrikeOut != 0);
    m_font = std::make_unique<platform::FontObject>(platform::FontObject{font});
    return TRUE;
}

BOOL CFont::DeleteObject() {
    const BOOL held = m_font != nullptr;
    m_font.reset();
    return held;
}
