// Finds the installed font for a face name of a font description or dialog template (the
// rules are in font.h).
#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The font of that face at Qt's default size, bold or italic when the name says so.
QFont MatchFont(const QString& face);

}  // namespace platform
