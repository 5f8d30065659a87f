#include "platform/qt/text_edit_widget.h"

#include <QKeyEvent>
#include <QMimeData>

#include "platform/messages.h"
#include "platform/qt/input_gate.h"
#include "platform/qt/widget_text.h"

namespace platform {
namespace {

// The text a key press would insert; empty for keys that insert nothing.
QString InsertedByKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        return QStringLiteral("\n");
    }
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() ? text : QString();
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
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

bool TextEditWidget::Admits(const QString& inserted) const {
    return AdmitsInsertion(document()->characterCount() - 1, textCursor().selectedText().size(),
                           inserted, m_limit);
}

void TextEditWidget::keyPressEvent(QKeyEvent* event) {
    const QString inserted = InsertedByKey(*event);
    if (!inserted.isEmpty() && !isReadOnly() && !Admits(inserted)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextEditWidget::inputMethodEvent(QInputMethodEvent* event) {
    if (Admits(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent nothingCommitted(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&nothingCommitted);
}

void TextEditWidget::insertFromMimeData(const QMimeData* source) {
    if (source->hasText() && Admits(source->text())) {
        QPlainTextEdit::insertFromMimeData(source);
    }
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
