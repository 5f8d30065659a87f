#include "platform/qt/input_gate.h"

#include "platform/qt/widget_text.h"

namespace platform {
namespace {

bool AdmitsLength(qsizetype newLength, qsizetype currentLength, int limit) {
    return limit <= 0 || newLength <= limit || newLength <= currentLength;
}

}  // namespace

bool AdmitsInsertion(qsizetype currentLength, qsizetype selectedLength, QStringView inserted,
                     int limit) {
    return FitsCp1251(inserted) &&
           AdmitsLength(currentLength - selectedLength + inserted.size(), currentLength, limit);
}

InputGate::InputGate(QObject* parent) : QValidator(parent) {}

QValidator::State InputGate::validate(QString& input, int&) const {
    return FitsCp1251(input) && AdmitsLength(input.size(), m_currentLength, m_limit) ? Acceptable
                                                                                     : Invalid;
}

}  // namespace platform
