// What a person may put into an edit control: only characters that code page 1251 holds, and
// no more characters than the control's limit. A text the program put in may be longer than
// the limit; then typing may shorten it but not lengthen it. Input that breaks either rule is
// refused whole, never cut or changed.
//
// InputGate applies the rules to a QLineEdit as its validator; AdmitsInsertion applies them
// to one insertion into any text.
#pragma once

#include <QValidator>

namespace platform {

// Whether replacing selectedLength of currentLength characters by inserted is allowed under
// limit (0: none).
bool AdmitsInsertion(qsizetype currentLength, qsizetype selectedLength, QStringView inserted,
                     int limit);

class InputGate final : public QValidator {
public:
    explicit InputGate(QObject* parent);

    void SetLimit(int limit) { m_limit = limit; }  // 0: none
    int Limit() const { return m_limit; }
    // The length of the text the control holds now; call it whenever the text changes.
    void SetCurrentLength(qsizetype length) { m_currentLength = length; }

    State validate(QString& input, int& position) const override;

private:
    int m_limit = 0;
    qsizetype m_currentLength = 0;
};

}  // namespace platform
