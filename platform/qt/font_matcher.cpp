#include "platform/qt/font_matcher.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace platform {
namespace {

const QString kLayoutFamily = QStringLiteral("Liberation Sans");

// Removes one trailing style word ("Bold", "Italic") from family into font; false when the
// name ends with none.
bool TakeStyleWord(QString& family, QFont& font) {
    if (family.endsWith(QLatin1String(" Bold"), Qt::CaseInsensitive)) {
        font.setBold(true);
    } else if (family.endsWith(QLatin1String(" Italic"), Qt::CaseInsensitive)) {
        font.setItalic(true);
    } else {
        return false;
    }
    family.truncate(family.lastIndexOf(QLatin1Char(' ')));
    return true;
}

// The family the system puts in place of a missing one: its alias when it has one (a metric
// match), else the layout family.
QString SubstituteFamily(const QString& missing) {
    const QString alias = QFontInfo(QFont(missing)).family();
    const QString generic = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
    if (alias != generic || !QFontDatabase::hasFamily(kLayoutFamily)) {
        return alias;
    }
    return kLayoutFamily;
}

}  // namespace

QFont MatchFont(const QString& face) {
    QFont font;
    QString family = face.trimmed();
    if (family.isEmpty()) {
        return font;
    }
    while (!QFontDatabase::hasFamily(family) && TakeStyleWord(family, font)) {
    }
    font.setFamily(QFontDatabase::hasFamily(family) ? family : SubstituteFamily(family));
    return font;
}

}  // namespace platform
