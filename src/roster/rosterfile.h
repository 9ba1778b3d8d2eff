#pragma once
// Reading a roster file: text decoding, lines, trimming and field splitting. Pure functions,
// no widget; any thread.
#include "roster/result.h"
#include "roster/translatedtext.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vizaro {

// The program's text when a roster file cannot be read ("\r" is shown as a line break).
inline constexpr TranslatedText kRosterOpenErrorMessage{
    "RosterFile", QT_TRANSLATE_NOOP("RosterFile", "\rErreur durant l'ouverture du fichier !")};

// The separator byte for an index of the separator list: 1 gives ',', 2 gives tab,
// anything else (0, none) gives ';'.
QChar SeparatorChar(int separatorIndex);

// The text of a roster file's bytes. A Ctrl+Z ends the text: it and everything after it are
// ignored, and take no part in the choice of the encoding. The encoding:
// - UTF-16, little- or big-endian, when the bytes start with its byte-order mark;
// - UTF-8 when they start with the UTF-8 byte-order mark, or are valid UTF-8;
// - Windows-1252 otherwise.
// A byte-order mark is never part of the text: the one at the very start says the encoding,
// one anywhere else (two exports pasted together) is dropped, in every decoding alike.
QString decodeRosterText(const QByteArray& bytes);

// The lines of a roster text, each trimmed; blank lines come out empty, they are not removed
// here. A line ends at LF or CR LF; a lone CR is dropped and the line goes on, except in a text
// that holds no LF at all (old Macintosh exports), where a CR ends the line. The trim removes the
// characters of code 32 or less at both ends, but not the tab when the tab separates the fields
// (an empty first or last field must keep its place); a line made only of such characters is
// blank whatever the separator.
QStringList splitRosterLines(QStringView text, QChar separator);

// The fields of one trimmed line, with the quote rules of the roster format. An empty text
// gives no field. A quote opens a quoted field only as a field's first character; inside it
// the separator is an ordinary character and a doubled quote stands for one quote. Text that
// follows the closing quote, up to the next separator, joins the field («"DUPONT" ;Jean» gives
// «DUPONT » and «Jean»); a quoted field that is never closed takes the rest of the line.
QStringList SplitLine(QStringView text, QChar separator);

// Field `column` of a line as SplitLine gives it, without building the others; the empty text
// for a negative column or one beyond the line's last field.
QString fieldOf(QStringView text, QChar separator, int column);

// The number of fields SplitLine gives for a line.
int countFields(QStringView text, QChar separator);

// A roster file read and split, ready for the list.
struct RosterFileContent {
    QStringList lines;      // trimmed, decoded lines that gave at least one field, in file order
    int columnCount = 0;    // the largest field count of any kept line
    bool fileFound = false; // false when no file had the name: an empty roster, not an error
};

// The kept lines and the column count of a roster text.
RosterFileContent rosterContentOf(QStringView text, QChar separator);

// Reads the named file. A name that names no file (or is empty) is not an error: an empty
// content. A file that cannot be opened or read, or that is not a regular file (a folder, a
// pipe, a device), is a failure with kRosterOpenErrorMessage and the cause as detail.
Result<RosterFileContent> readRosterFile(const QString& path, QChar separator);

// The items of the field choices: walking the lines from the first, the first five lines whose
// field count equals columnCount contribute; item k joins their field k with ", ".
// Empty when no line is complete (or columnCount is 0).
QStringList fieldChoices(const QStringList& lines, QChar separator, int columnCount);

// The item to select in a field choice after a reload: -1 when there is no item, item 0 when
// nothing was chosen before (remembered < 0), else the remembered item clamped to the last one.
int clampChoice(int remembered, int itemCount);

} // namespace vizaro
