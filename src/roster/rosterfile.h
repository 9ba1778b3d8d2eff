#pragma once
// Reading a roster file: lines, trimming, field splitting and text decoding. Pure functions,
// no widget; any thread.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vizaro {

// The separator byte for an index of the separator list: 1 gives ',', 2 gives tab,
// anything else (0, none) gives ';'.
QChar SeparatorChar(int separatorIndex);

// Splits raw bytes into lines: a line ends at LF or CR LF, a lone CR is dropped, a Ctrl+Z byte
// ends the data; the last line needs no line end. Each line is trimmed (bytes <= 32 removed at
// both ends); blank lines come out empty, they are not removed here.
QList<QByteArray> splitRosterLines(const QByteArray& bytes);

// Decides the text encoding once for a whole file's bytes: true (UTF-8) when they start with a
// UTF-8 byte-order mark or are valid UTF-8, false (Windows-1252) otherwise.
bool isUtf8Text(const QByteArray& bytes);
// Decodes one line in the encoding chosen for its file. readRosterFile removes the byte-order
// mark before splitting lines; a line never carries one.
QString decodeRosterLine(const QByteArray& line, bool utf8);

// The fields of one trimmed line, with the quote rules of the roster format. An empty text
// gives no field.
QStringList SplitLine(QStringView text, QChar separator);

// Field `column` of a line as SplitLine gives it, without building the others; the empty text
// for a negative column or one beyond the line's last field.
QString fieldOf(QStringView text, QChar separator, int column);

// The number of fields SplitLine gives for a line.
int countFields(QStringView text, QChar separator);

// A roster file read and split, ready for the list.
struct RosterFileContent {
    QStringList lines;   // trimmed, decoded lines that gave at least one field, in file order
    int columnCount = 0; // the largest field count of any kept line
};

enum class RosterReadStatus { Loaded, Missing, Unreadable };

struct RosterReadResult {
    RosterReadStatus status = RosterReadStatus::Missing;
    RosterFileContent content; // empty unless Loaded
};

// Reads the named file. A name that names no file (or is empty) is Missing, not an error.
// A file that cannot be opened or read is Unreadable and gives no lines at all.
RosterReadResult readRosterFile(const QString& path, QChar separator);

// The items of the field choices: walking the lines from the first, the first five lines whose
// field count equals columnCount contribute; item k joins their field k with ", ".
// Empty when no line is complete (or columnCount is 0).
QStringList fieldChoices(const QStringList& lines, QChar separator, int columnCount);

// The item to select in a field choice after a reload: -1 when there is no item, item 0 when
// nothing was chosen before (remembered < 0), else the remembered item clamped to the last one.
int clampChoice(int remembered, int itemCount);

} // namespace vizaro
