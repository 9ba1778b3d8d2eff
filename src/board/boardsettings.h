#pragma once
// BoardSettings: the board parameters the main window's controls hold, read when generation
// starts. The command line fills the same value from its options.
#include <QColor>
#include <QString>

namespace vizaro {

enum class PageOrientation { Landscape, Portrait };

struct BoardSettings {
    QString Title;
    QString Subtitle;
    QString CellRatio = QStringLiteral("0,75"); // the text of the ratio field, as typed
    PageOrientation Orientation = PageOrientation::Landscape;
    QColor PhotoBackground = Qt::white;
    QString PhotoFolder;
    int NameColumn = -1;      // -1: no column chosen
    int FirstNameColumn = -1; // -1: no column chosen
    bool IgnoreFirstName = false;
    // Each row takes the photo named after the person instead of the next one in natural order
    // ("Associer les photos par nom", `generate --pair-by-name`).
    bool PairByName = false;
    QString TitleFontName = QStringLiteral("Tahoma");
};

inline constexpr double kDefaultRatio = 0.75;
inline constexpr double kMinRatio = 0.2;
inline constexpr double kMaxRatio = 5.0;

// When the family names and the first names are read from the same column (and first names are
// not ignored), every cell would carry the same text twice: the warning that says so; empty
// otherwise.
QString sameNameColumnsWarning(const BoardSettings& settings);

// Reads a decimal number with "," and "." both taken as the decimal mark: optional blanks, an
// optional sign, digits with at most one decimal mark, an optional exponent, optional blanks.
// Anything else (letters, two marks, thousands separators, tabs, empty text) gives 0.75.
double NormalizeDecimalText(const QString& text);

// The ratio clamped to 0.2 ... 5 and written in the shortest French form ("0,75", "1,5", "5").
QString normalizedRatioText(const QString& text);

} // namespace vizaro
