// TextEditWidget: a multi-line rich edit made from a template (ES_READONLY, ES_WANTRETURN,
// WS_VSCROLL, WS_BORDER), holding plain text whose lines end with "\n" (a text put in with
// "\r\n" or "\r" comes back with "\n"). Every change of its
// text sends EN_CHANGE. It answers EM_SETSEL, EM_SCROLLCARET, EM_REPLACESEL and EM_LIMITTEXT.
// Typed keys, pasted and dropped text and input-method text pass the rules of InputGate;
// Tab moves the focus on.
#pragma once

#include <QPlainTextEdit>

#include "platform/qt/native_control.h"
#include "res/dialog_template.h"

namespace platform {

class TextEditWidget final : public QPlainTextEdit, public NativeControl {
public:
    TextEditWidget(const res::ControlTemplate& control, QWidget& parent);

    QString Text() const override;
    void SetText(const QString& text) override { setPlainText(text); }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool Admits(const QString& inserted) const;
    void SelectRange(int start, int end);

    int m_limit = 0;
};

}  // namespace platform
