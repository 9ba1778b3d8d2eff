#pragma once
// Making a roster from the file names of a photo folder ("NOM Prénom.jpg" gives «NOM;Prénom»).
// Pure logic plus the writing of one file; no widget. Shared by the window and the command line.
#include "roster/result.h"
#include "roster/translatedtext.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vizaro {

// The program's own texts for the outcomes of the command ("\r" is shown as a line break).
inline constexpr TranslatedText kNoJpegFoundMessage{
    "RosterCreation", QT_TRANSLATE_NOOP("RosterCreation", "Aucune image JPG n'a été trouvée.")};
inline constexpr TranslatedText kRosterCreatedMessage{
    "RosterCreation", QT_TRANSLATE_NOOP("RosterCreation", "\rLe fichier a été créé.")};
inline constexpr TranslatedText kRosterCreationFailedMessage{
    "RosterCreation",
    QT_TRANSLATE_NOOP("RosterCreation",
                      "Une erreur est survenue durant la création du fichier.\r\r")};
inline constexpr TranslatedText kCannotCreateFileMessage{
    "RosterCreation",
    QT_TRANSLATE_NOOP("RosterCreation", "Impossible de créer le fichier \"%1\". %2")};
inline constexpr TranslatedText kStreamWriteErrorMessage{
    "RosterCreation", QT_TRANSLATE_NOOP("RosterCreation", "Erreur d'écriture dans le flux")};

struct PhotoName {
    QString family;
    QString first;
};

// The family name and first name a photo's base name (its file name without extension) stands
// for. Dots count as spaces, doubled spaces are reduced once, blanks around are removed; a name
// holding printable ASCII other than letters, digits, ' and - gives two empty texts. The text
// after the last space is the first name (CapitaliseFirstName), the rest the family name in
// capitals. A name without any space is kept whole, in capitals, as the family name.
PhotoName SplitPhotoName(const QString& base);

// Capitalises each part of a first name: the first character and every one after a space or a
// hyphen is an initial. Only ASCII letters change case (initials upper, others lower); any other
// character is copied and still takes the initial's place («élodie» stays «élodie»).
QString CapitaliseFirstName(const QString& text);

// Writes one roster line in one piece: the fields joined by ";", a field holding ";" enclosed in
// double quotes with its quotes doubled, then CR LF; UTF-8. False when the write fails.
bool WriteCsvLine(QIODevice& out, const QStringList& fields);

// The base name of a file name: everything before its last dot (the whole name without a dot).
QString photoBaseName(const QString& fileName);

// Why the command wrote no roster, or not all of it.
enum class RosterCreationError { NoJpeg, CannotCreate, WriteFailed };

struct RosterCreationFailure : Failure { // message: the whole text to show
    RosterCreationError kind = RosterCreationError::CannotCreate;
    int linesWritten = 0; // lines left in the file before a write failure
};

struct RosterCreated {
    int lineCount = 0; // one per photo
};

// The whole command once its two paths are known: sorts the JPEG file names in natural order,
// and writes one line «family;first» per name into outputPath (created or replaced; UTF-8
// without byte-order mark, CR LF). A name whose bytes were not UTF-8 is read by the letters it
// shows (nativenames.h). No name gives NoJpeg and writes nothing. Only a regular file (or a
// link to one) is written: a folder, a pipe or a device, like a file that cannot be created,
// gives CannotCreate with the cause in the message; a failed write gives WriteFailed and leaves
// the lines already written. Any thread; touches only outputPath.
Result<RosterCreated, RosterCreationFailure> createRosterFromPhotos(const QStringList& jpegNames,
                                                                    const QString& outputPath);

} // namespace vizaro
