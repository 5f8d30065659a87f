// TextEditWidget: a multi-line rich edit made from a template (ES_READONLY, ES_WANTRETURN,
// WS_VSCROLL, WS_BORDER), holding plain text. As the native control, it gives its text back
// with every line ending in "\r\n", whatever line ends the text was put in with ("\r\n", "\r"
// or "\n"), and its limit counts a line end as those two characters. Every change of its text
// sends EN_CHANGE. It answers EM_SETSEL, EM_SCROLLCARET, EM_REPLACESEL and EM_LIMITTEXT.
// Typed keys, pasted and dropped text and input-method text pass the rules of input_gate.h;
// Tab moves the focus on.
#pragma once

#include <QPlainTextEdit>

#include "platform/qt/input_gate.h"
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
    // Judges inserting text at the caret and tells the person when it is refused or cut.
    InputVerdict Admit(QStringView inserted);
    void SelectRange(int start, int end);

    int m_limit = 0;
};

}  // namespace platform
