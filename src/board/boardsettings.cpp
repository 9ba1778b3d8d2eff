/*
 * Reads the ratio field's text with "," or "." as the decimal mark, falling back to the default
 * ratio whenever the pattern or the conversion refuses it. It then rewrites the ratio clamped,
 * with a comma, and builds the warning shown when both name columns are the same field.
 */
#include "board/boardsettings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(BoardSettings)
};

// Blanks, sign, digits with at most one decimal point, exponent, blanks: nothing else.
const QRegularExpression& decimalPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^ *([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?) *$"));
    return pattern;
}

} // namespace

double NormalizeDecimalText(const QString& text) {
    QString canonical = text;
    // Commas become points before matching, so "0,75" and "0.75" both reach the pattern as "0.75".
    // "1,2.3" becomes "1.2.3", which the pattern refuses.
    canonical.replace(u',', u'.');
    const QRegularExpressionMatch match = decimalPattern().match(canonical);
    if (!match.hasMatch())
        return kDefaultRatio;
    // QString::toDouble reads the C locale whatever the user's locale is.
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    // An exponent can match the pattern yet overflow, as "1e999" does; a non-finite value gives
    // the default too.
    if (!ok || !std::isfinite(value))
        return kDefaultRatio;
    return value;
}

QString normalizedRatioText(const QString& text) {
    // "12" is clamped to 5 and written "5"; "0,1" becomes 0.2 and is written "0,2".
    const double value = std::clamp(NormalizeDecimalText(text), kMinRatio, kMaxRatio);
    QString written = QString::number(value, 'f', QLocale::FloatingPointShortest);
    written.replace(u'.', u',');
    return written;
}

QString sameNameColumnsWarning(const BoardSettings& settings) {
    if (settings.IgnoreFirstName || settings.NameColumn < 0 ||
        settings.NameColumn != settings.FirstNameColumn)
        return {};
    // Columns are counted from 0 here, and the message counts from 1: NameColumn 2 is shown as
    // "champ 3".
    return Text::tr("Les noms et les prénoms sont lus dans la même colonne (champ %1) : "
                    "chaque case portera deux fois le même texte.")
        .arg(settings.NameColumn + 1);
}

} // namespace vizaro
