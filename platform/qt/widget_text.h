// Texts at the widget boundary: the program's CP1251 strings to and from Qt's Unicode.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

namespace platform {

QString UnicodeFromCp1251(std::string_view text);
// Characters that code page 1251 lacks become '?'; controls never let a person type them.
std::string Cp1251FromUnicode(QStringView text);
// Whether every character of text has a CP1251 byte.
bool FitsCp1251(QStringView text);

// The text a window shows: a window's caption, a control's text.
QString WidgetText(const QWidget& widget);
void SetWidgetText(QWidget& widget, const QString& text);

}  // namespace platform
