#include "platform/qt/static_text_widget.h"

namespace platform {

StaticTextWidget::StaticTextWidget(const res::ControlTemplate& control, QWidget& parent)
    : QLabel(QString::fromUtf8(control.text), &parent),
      NativeControl(*this, control.id, control.kind) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

}  // namespace platform
