// What a person may put into an edit control: only characters that code page 1251 holds, and
// no more characters than the control's limit. A text the program put in may be longer than
// the limit; then typing may shorten it but not lengthen it.
//
// An insertion (a typed character, a paste, a drop, an input method's text) with a character
// that code page 1251 lacks is refused whole, never cut or changed, so nothing reaches the
// file other than as it was typed; the person hears a beep and sees, in a tooltip at the
// control, which character cannot be stored. An insertion longer than what is left under the
// limit goes in as far as it fits, with a beep. Texts the program puts in are never refused.
//
// JudgeInsertion applies the rules to one insertion into any text; InputGate applies them to a
// QLineEdit as its validator; ReportInput tells the person.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace platform {

struct InputVerdict {
    qsizetype admitted = 0;  // characters of the insertion that go in, from its start
    char32_t refused = 0;    // the first character code page 1251 lacks (nothing goes in)
    bool cut = false;        // less than the whole insertion goes in
};

// Judges replacing replacedLength of currentLength characters by inserted under limit (0:
// none). lineBreakLength is what a line break in inserted counts ("\r\n", "\r" and "\n"
// alike): 2 where the control gives its lines back with "\r\n".
InputVerdict JudgeInsertion(qsizetype currentLength, qsizetype replacedLength, QStringView inserted,
                            int limit, int lineBreakLength = 1);

// The length of text with each line break counting lineBreakLength ("\r\n" being one).
qsizetype MeasuredLength(QStringView text, int lineBreakLength);

// A beep for input that was refused or cut, and for a refused character a tooltip at point
// (in widget's coordinates) that names it. Nothing for input that went in whole.
void ReportInput(QWidget& widget, QPoint point, const InputVerdict& verdict);

// The text a key press types: its text when that begins with a printable character (one
// beyond the basic plane too), else nothing.
QString TypedText(const QKeyEvent& event);

// The text of the tooltip for a refused character.
QString RefusedCharacterText(char32_t character);

class InputGate final : public QValidator {
public:
    // The gate of edit (its parent), which it follows and tells the person at; set it as the
    // edit's validator.
    explicit InputGate(QLineEdit& edit);

    void SetLimit(int limit) { m_limit = limit; }  // 0: none
    int Limit() const { return m_limit; }
    // While set, every change is the program's, admitted whole.
    void SetProgramChange(bool on) { m_bProgramChange = on; }

    // Judges the change from the current text to input as one insertion; an insertion that
    // fits only in part is cut (input and position changed), one that does not fit at all is
    // Invalid, as is one with a character code page 1251 lacks.
    State validate(QString& input, int& position) const override;

private:
    QLineEdit& m_edit;
    int m_limit = 0;
    QString m_current;
    bool m_bProgramChange = false;
};

}  // namespace platform
