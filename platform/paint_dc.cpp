#include "platform/paint_dc.h"

#include "platform/constants.h"
#include "platform/qt/handle_objects.h"
#include "platform/qt/window_handle.h"
#include "platform/wnd.h"

namespace {

constexpr int kStandardIconSize = 32;

}  // namespace

CPaintDC::CPaintDC(CWnd* window) {
    QWidget* widget = platform::WidgetOf(window);
    if (widget != nullptr && widget->testAttribute(Qt::WA_WState_InPaintEvent)) {
        m_target = std::make_unique<platform::PaintTarget>();
        m_target->painter.begin(widget);
    }
}

CPaintDC::~CPaintDC() = default;

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon) {
    if (m_target == nullptr || icon == nullptr) {
        return FALSE;
    }
    const int size = GetSystemMetrics(SM_CXICON);
    m_target->painter.drawPixmap(x, y, icon->icon.pixmap(size, size));
    return TRUE;
}

int GetSystemMetrics(int index) {
    return index == SM_CXICON || index == SM_CYICON ? kStandardIconSize : 0;
}
