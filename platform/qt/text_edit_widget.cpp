#include "platform/qt/text_edit_widget.h"

#include <QKeyEvent>
#include <QMimeData>

#include "platform/messages.h"
#include "platform/qt/widget_text.h"

namespace platform {
namespace {

constexpr int kLineEndLength = 2;  // "\r\n"

// The text a key press would insert; empty for keys that insert nothing.
QString InsertedByKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return QStringLiteral("\n");
    }
    return TypedText(event);
}

}  // namespace

TextEditWidget::TextEditWidget(const res::ControlTemplate& control, QWidget& parent)
    : QPlainTextEdit(&parent), NativeControl(*this, control.id, control.kind) {
    setReadOnly((control.style & res::ES_READONLY) != 0);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy((control.style & res::WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    if (!(control.style & res::WS_BORDER)) {
        setFrameShape(QFrame::NoFrame);
    }
    SetText(QString::fromUtf8(control.text));
    connect(this, &QPlainTextEdit::textChanged, this, [this] { NotifyCommand(EN_CHANGE); });
}

QString TextEditWidget::Text() const {
    // The raw text, because toPlainText() would turn no-break spaces into spaces.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}

InputVerdict TextEditWidget::Admit(QStringView inserted) {
    const InputVerdict verdict =
        JudgeInsertion(Text().size(), MeasuredLength(textCursor().selectedText(), kLineEndLength),
                       inserted, m_limit, kLineEndLength);
    ReportInput(*this, cursorRect().bottomLeft(), verdict);
    return verdict;
}

void TextEditWidget::keyPressEvent(QKeyEvent* event) {
    const QString inserted = InsertedByKey(*event);
    if (!inserted.isEmpty() && !isReadOnly()) {
        const InputVerdict verdict = Admit(inserted);
        if (verdict.refused != 0 || verdict.cut) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextEditWidget::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    const InputVerdict verdict = Admit(committed);
    if (verdict.refused == 0 && !verdict.cut) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent admitted(event->preeditString(), event->attributes());
    if (verdict.refused == 0) {
        admitted.setCommitString(committed.left(verdict.admitted), event->replacementStart(),
                                 event->replacementLength());
    }
    QPlainTextEdit::inputMethodEvent(&admitted);
}

void TextEditWidget::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        return;
    }
    const QString text = source->text();
    const InputVerdict verdict = Admit(text);
    if (verdict.refused != 0 || verdict.admitted == 0) {
        return;
    }
    QMimeData admitted;
    admitted.setText(text.left(verdict.admitted));
    QPlainTextEdit::insertFromMimeData(&admitted);
}

void TextEditWidget::SelectRange(int start, int end) {
    const int length = document()->characterCount() - 1;
    QTextCursor cursor = textCursor();
    if (start < 0) {
        cursor.clearSelection();
    } else {
        cursor.setPosition(std::min(start, length));
        cursor.setPosition(end < 0 ? length : std::min(end, length), QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}

LRESULT TextEditWidget::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EM_SETSEL:
            SelectRange(int(wParam), int(lParam));
            return 0;
        case EM_SCROLLCARET:
            ensureCursorVisible();
            return TRUE;
        case EM_REPLACESEL: {
            const auto* replacement = reinterpret_cast<const char*>(lParam);
            insertPlainText(UnicodeFromCp1251(replacement != nullptr ? replacement : ""));
            return 0;
        }
        case EM_LIMITTEXT:
            m_limit = int(wParam);
            return 0;
        default:
            return 0;
    }
}

}  // namespace platform
