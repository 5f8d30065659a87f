#include "platform/qt/input_gate.h"

#include <QToolTip>
#include <algorithm>
#include <limits>

#include "platform/beep.h"
#include "platform/constants.h"
#include "platform/qt/widget_text.h"

namespace platform {
namespace {

constexpr int kTipMilliseconds = 6000;

bool IsLineBreak(QChar character) {
    return character == u'\r' || character == u'\n' || character == QChar::ParagraphSeparator ||
           character == QChar::LineSeparator;
}

// The first character of text that code page 1251 lacks, 0 when there is none.
char32_t FirstForeignCharacter(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!FitsCp1251(text.mid(i, 1))) {
            const bool pair =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            return pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        }
    }
    return 0;
}

struct Fit {
    qsizetype characters;
    qsizetype length;
};

// How much of text fits into room: its first characters, and the length they count, a line
// break counting lineBreakLength ("\r\n" being one line break).
Fit Fitting(QStringView text, qsizetype room, int lineBreakLength) {
    Fit fit{0, 0};
    while (fit.characters < text.size()) {
        const QChar character = text[fit.characters];
        const bool pair = character == u'\r' && fit.characters + 1 < text.size() &&
                          text[fit.characters + 1] == u'\n';
        const qsizetype cost = IsLineBreak(character) ? lineBreakLength : 1;
        if (fit.length + cost > room) {
            break;
        }
        fit.length += cost;
        fit.characters += pair ? 2 : 1;
    }
    return fit;
}

}  // namespace

qsizetype MeasuredLength(QStringView text, int lineBreakLength) {
    return Fitting(text, std::numeric_limits<qsizetype>::max(), lineBreakLength).length;
}

InputVerdict JudgeInsertion(qsizetype currentLength, qsizetype replacedLength, QStringView inserted,
                            int limit, int lineBreakLength) {
    InputVerdict verdict;
    verdict.refused = FirstForeignCharacter(inserted);
    if (verdict.refused != 0) {
        return verdict;
    }
    verdict.admitted = inserted.size();
    if (limit > 0) {
        // A text the program made longer than the limit may not grow past its length.
        const qsizetype ceiling = std::max<qsizetype>(limit, currentLength);
        const qsizetype room = std::max<qsizetype>(ceiling - (currentLength - replacedLength), 0);
        verdict.admitted = Fitting(inserted, room, lineBreakLength).characters;
    }
    verdict.cut = verdict.admitted < inserted.size();
    return verdict;
}

QString TypedText(const QKeyEvent& event) {
    const QString text = event.text();
    const QList<uint> characters = text.toUcs4();
    return !characters.isEmpty() && QChar::isPrint(char32_t(characters.first())) ? text : QString();
}

QString RefusedCharacterText(char32_t character) {
    const QString code = QString::number(uint(character), 16).toUpper().rightJustified(4, u'0');
    return QStringLiteral(
               "\u201C%1\u201D (U+%2) cannot be stored: code page 1251 has no such "
               "character.")
        .arg(QString::fromUcs4(&character, 1), code);
}

void ReportInput(QWidget& widget, QPoint point, const InputVerdict& verdict) {
    if (verdict.refused == 0 && !verdict.cut) {
        return;
    }
    MessageBeep(MB_OK);
    if (verdict.refused != 0) {
        QToolTip::showText(widget.mapToGlobal(point), RefusedCharacterText(verdict.refused),
                           &widget, QRect(), kTipMilliseconds);
    }
}

InputGate::InputGate(QLineEdit& edit) : QValidator(&edit), m_edit(edit), m_current(edit.text()) {
    connect(&edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_current = text; });
}

QValidator::State InputGate::validate(QString& input, int& position) const {
    if (m_bProgramChange) {
        return Acceptable;
    }
    // The change as one replacement: what the old and the new text do not share at either end.
    const qsizetype shortest = std::min(input.size(), m_current.size());
    qsizetype front = 0;
    while (front < shortest && input[front] == m_current[front]) {
        ++front;
    }
    qsizetype back = 0;
    while (back < shortest - front &&
           input[input.size() - 1 - back] == m_current[m_current.size() - 1 - back]) {
        ++back;
    }
    const qsizetype insertedLength = input.size() - front - back;
    const InputVerdict verdict =
        JudgeInsertion(m_current.size(), m_current.size() - front - back,
                       QStringView(input).mid(front, insertedLength), m_limit);
    ReportInput(m_edit, QPoint(0, m_edit.height()), verdict);
    if (verdict.refused != 0 || (verdict.cut && verdict.admitted == 0)) {
        return Invalid;
    }
    if (verdict.cut) {
        input.remove(front + verdict.admitted, insertedLength - verdict.admitted);
        position = int(front + verdict.admitted);
    }
    return Acceptable;
}

}  // namespace platform
