#include "platform/qt/widget_text.h"

#include "codepage/cp1251.h"
#include "platform/qt/native_control.h"

namespace platform {

QString UnicodeFromCp1251(std::string_view text) {
    QString result(qsizetype(text.size()), Qt::Uninitialized);
    for (size_t i = 0; i < text.size(); ++i) {
        result[qsizetype(i)] = QChar(cp1251::ToUnicode(static_cast<unsigned char>(text[i])));
    }
    return result;
}

std::string Cp1251FromUnicode(QStringView text) {
    std::string result(size_t(text.size()), '?');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int byte = cp1251::FromUnicode(text[i].unicode());
        if (byte >= 0) {
            result[size_t(i)] = char(byte);
        }
    }
    return result;
}

bool FitsCp1251(QStringView text) {
    for (QChar character : text) {
        if (cp1251::FromUnicode(character.unicode()) < 0) {
            return false;
        }
    }
    return true;
}

QString WidgetText(const QWidget& widget) {
    if (const NativeControl* control = NativeControl::Of(&widget)) {
        return control->Text();
    }
    return widget.windowTitle();
}

void SetWidgetText(QWidget& widget, const QString& text) {
    if (NativeControl* control = NativeControl::Of(&widget)) {
        control->SetText(text);
    } else {
        widget.setWindowTitle(text);
    }
}

}  // namespace platform
