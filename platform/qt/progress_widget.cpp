#include "platform/qt/progress_widget.h"

#include <algorithm>

#include "platform/messages.h"

namespace platform {

ProgressWidget::ProgressWidget(const res::ControlTemplate& control, QWidget& parent)
    : QProgressBar(&parent), NativeControl(*this, control.id, control.kind) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

LRESULT ProgressWidget::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case PBM_SETRANGE32:
            setRange(int(wParam), int(lParam));
            return 0;
        case PBM_SETPOS: {
            const int before = value();
            setValue(std::clamp(int(wParam), minimum(), maximum()));
            return before;
        }
        case PBM_GETPOS:
            return value();
        default:
            return 0;
    }
}

}  // namespace platform
