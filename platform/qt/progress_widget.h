// ProgressWidget: a progress bar made from a template, from 0 to 100 to begin with. It answers
// PBM_SETRANGE32, PBM_SETPOS and PBM_GETPOS; it has no text of its own.
#pragma once

#include <QProgressBar>

#include "platform/qt/native_control.h"
#include "res/dialog_template.h"

namespace platform {

class ProgressWidget final : public QProgressBar, public NativeControl {
public:
    ProgressWidget(const res::ControlTemplate& control, QWidget& parent);

    QString Text() const override { return {}; }
    void SetText(const QString&) override {}
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace platform
