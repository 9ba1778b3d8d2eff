#pragma once
// Small text rules shared by the whole program: trimming, extensions and base names, and the
// Windows-1252 reading of single bytes. Pure functions; any thread.
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringView>

namespace vizaro {

// The text without the characters of code 32 or less (space, tab, line ends, other controls)
// at both ends.
QString trimLowCodes(QStringView text);

// The same as a view into `text`. `kept`, when given, is not removed (the tab when it separates
// fields: an empty first or last field must survive the trim).
QStringView trimmedLowCodes(QStringView text, QChar kept);
QStringView trimmedLowCodes(QStringView text);

// The part of a file name from its last dot («.jpg»), or the empty text without a dot.
QStringView extensionOf(QStringView fileName);

// A file name without its extension: everything before its last dot; the whole name without
// a dot.
QStringView baseNameOf(QStringView fileName);

// The character a Windows-1252 byte stands for. The five unassigned bytes of 0x80 to 0x9F keep
// their C1 control code, as Windows' own conversion does.
QChar windows1252Char(unsigned char byte);

// Bytes read as Windows-1252 text.
QString decodeWindows1252(QByteArrayView bytes);

} // namespace vizaro
