#include "platform/qt/line_edit_widget.h"

#include <QKeyEvent>
#include <limits>

#include "platform/messages.h"
#include "platform/qt/widget_text.h"

namespace platform {

LineEditWidget::LineEditWidget(const res::ControlTemplate& control, QWidget& parent)
    : QLineEdit(&parent),
      NativeControl(*this, control.id, control.kind),
      m_gate(new InputGate(*this)) {
    // The gate keeps the limit: QLineEdit's own would also cut texts the program puts in.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(m_gate);
    setFrame((control.style & res::WS_BORDER) != 0);
    setReadOnly((control.style & res::ES_READONLY) != 0);
    if (control.style & res::ES_CENTER) {
        setAlignment(Qt::AlignCenter);
    }
    SetText(QString::fromUtf8(control.text));
    connect(this, &QLineEdit::textChanged, this, [this] { NotifyCommand(EN_CHANGE); });
}

void LineEditWidget::SetText(const QString& text) {
    m_gate->SetProgramChange(true);
    setText(text);
    m_gate->SetProgramChange(false);
}

void LineEditWidget::ReplaceSelection(const QString& replacement) {
    m_gate->SetProgramChange(true);
    insert(replacement);
    m_gate->SetProgramChange(false);
}

// Most input reaches the gate as a change of the text; a typed character that the toolkit
// would drop unseen (one beyond the basic plane) is judged here.
void LineEditWidget::keyPressEvent(QKeyEvent* event) {
    const QString typed = TypedText(*event);
    if (!typed.isEmpty() && !isReadOnly()) {
        const InputVerdict verdict =
            JudgeInsertion(text().size(), selectedText().size(), typed, m_gate->Limit());
        if (verdict.refused != 0 || verdict.admitted == 0) {
            ReportInput(*this, cursorRect().bottomLeft(), verdict);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

LRESULT LineEditWidget::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EM_SETSEL: {
            const int length = int(text().size());
            const int start = int(wParam);
            const int end = int(lParam) < 0 ? length : std::min(int(lParam), length);
            if (start < 0) {
                deselect();
            } else {
                setSelection(std::min(start, length), end - std::min(start, length));
            }
            return 0;
        }
        case EM_SCROLLCARET:
            update();  // a line edit always keeps its cursor in view
            return TRUE;
        case EM_REPLACESEL: {
            const auto* replacement = reinterpret_cast<const char*>(lParam);
            ReplaceSelection(UnicodeFromCp1251(replacement != nullptr ? replacement : ""));
            return 0;
        }
        case EM_LIMITTEXT:
            m_gate->SetLimit(int(wParam));
            return 0;
        default:
            return 0;
    }
}

}  // namespace platform
