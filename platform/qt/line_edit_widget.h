// LineEditWidget: a single-line edit or rich edit made from a template (ES_CENTER,
// ES_READONLY, WS_BORDER). Every change of its text, typed or made by the program, sends
// EN_CHANGE. It answers EM_SETSEL, EM_SCROLLCARET, EM_REPLACESEL and EM_LIMITTEXT; what a
// person types, pastes or drops passes its InputGate. Texts the program puts in are never
// refused.
#pragma once

#include <QLineEdit>

#include "platform/qt/input_gate.h"
#include "platform/qt/native_control.h"
#include "res/dialog_template.h"

namespace platform {

class LineEditWidget final : public QLineEdit, public NativeControl {
public:
    LineEditWidget(const res::ControlTemplate& control, QWidget& parent);

    QString Text() const override { return text(); }
    void SetText(const QString& text) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReplaceSelection(const QString& replacement);

    InputGate* m_gate;  // owned as a Qt child
};

}  // namespace platform
