// StaticTextWidget: a static text made from a template: left-aligned from the top of its
// rectangle, its lines wrapped at word boundaries to the rectangle's width.
#pragma once

#include <QLabel>

#include "platform/qt/native_control.h"
#include "res/dialog_template.h"

namespace platform {

class StaticTextWidget final : public QLabel, public NativeControl {
public:
    StaticTextWidget(const res::ControlTemplate& control, QWidget& parent);

    QString Text() const override { return text(); }
    void SetText(const QString& text) override { setText(text); }
};

}  // namespace platform
