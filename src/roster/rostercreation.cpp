#include "roster/rostercreation.h"

#include "roster/naturalorder.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vizaro {

namespace {

bool isBlank(QChar c) {
    return c.unicode() <= 32;
}

QString trimmedBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Printable ASCII other than a letter, a digit, the apostrophe and the hyphen: such a name is
// not "NOM Prénom" (IMG_0042, photo (2)). Characters beyond ASCII are accepted. Control
// characters are refused as well: a file name may hold a line break, which would split its
// roster line in two and shift every later line against its photo.
bool holdsForbiddenCharacter(QStringView text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 32 || u == 127)
            return true;
        if (u == 32 || u > 126)
            continue;
        if (!isAsciiLetter(c) && !(u >= u'0' && u <= u'9') && u != u'\'' && u != u'-')
            return true;
    }
    return false;
}

// The cause of a failed open(), in the words of a French desktop.
QString frenchCause(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("Accès refusé.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Le chemin d'accès spécifié est introuvable.");
    case EISDIR:
        return QStringLiteral("Le chemin d'accès désigne un dossier.");
    case EROFS:
        return QStringLiteral("Le support est protégé en écriture.");
    case ENOSPC:
        return QStringLiteral("Espace insuffisant sur le disque.");
    case EDQUOT:
        return QStringLiteral("Quota de disque dépassé.");
    case ENAMETOOLONG:
        return QStringLiteral("Le nom de fichier est trop long.");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("Le fichier est utilisé par un autre processus.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Trop de fichiers ouverts.");
    case ELOOP:
        return QStringLiteral("Trop de liens symboliques dans le chemin d'accès.");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

RosterCreationResult failure(RosterCreationStatus status, const QString& cause, int lineCount) {
    return {status, kRosterCreationFailedMessage.toString() + cause, lineCount};
}

// Creates or truncates the file; on failure gives errno's value.
int createOutputFile(const QString& path, QFile& file) {
    const QByteArray nativePath = QFile::encodeName(path);
    const int fd = ::open(nativePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                   QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return EIO;
    }
    return 0;
}

} // namespace

PhotoName SplitPhotoName(const QString& base) {
    // Accents stored decomposed (as some file systems give them) must read like composed ones.
    QString text = base.normalized(QString::NormalizationForm_C);
    text.replace(u'.', u' ');
    text.replace(QStringLiteral("  "), QStringLiteral(" ")); // one pass: three spaces give two
    text = trimmedBlanks(text);
    if (holdsForbiddenCharacter(text))
        return {};

    // The search stops at the second character: the trimmed text cannot start with a space.
    const qsizetype lastSpace = text.lastIndexOf(u' ');
    if (lastSpace < 1) {
        // No space, no point to split at: keep the whole name in one field rather than cut it.
        // It goes into the family name, the field a board always shows (first names can be
        // left off), in capitals like every family name this command writes.
        return {text.toUpper(), QString()};
    }
    return {text.left(lastSpace).toUpper(), CapitaliseFirstName(text.mid(lastSpace + 1))};
}

QString CapitaliseFirstName(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool initial = true;
    for (QChar c : text) {
        if (c == u' ' || c == u'-') {
            result.append(c);
            initial = true;
            continue;
        }
        if (isAsciiLetter(c))
            c = initial ? c.toUpper() : c.toLower();
        result.append(c);
        initial = false;
    }
    return result;
}

bool WriteCsvLine(QIODevice& out, const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QString field = fields[i];
        if (field.contains(u';'))
            field = u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
        line += field;
        if (i + 1 < fields.size())
            line += u';';
    }
    line += QStringLiteral("\r\n");
    const QByteArray bytes = line.toUtf8();
    return out.write(bytes) == bytes.size();
}

QString photoBaseName(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

RosterCreationResult createRosterFromPhotos(const QStringList& jpegNames,
                                            const QString& outputPath) {
    if (jpegNames.isEmpty())
        return {RosterCreationStatus::NoJpeg, kNoJpegFoundMessage.toString(), 0};

    QStringList names = jpegNames;
    sortNatural(names);

    QFile file;
    if (const int error = createOutputFile(outputPath, file); error != 0) {
        const QString path = QFileInfo(outputPath).absoluteFilePath();
        return failure(RosterCreationStatus::CannotCreate,
                       kCannotCreateFileMessage.toString().arg(path, frenchCause(error)), 0);
    }

    int written = 0;
    for (const QString& name : std::as_const(names)) {
        const PhotoName person = SplitPhotoName(photoBaseName(name));
        if (!WriteCsvLine(file, {person.family, person.first}))
            return failure(RosterCreationStatus::WriteFailed, kStreamWriteErrorMessage.toString(),
                           written);
        ++written;
    }
    // Closing is where a delayed failure (a full disc, a network share) shows.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failure(RosterCreationStatus::WriteFailed, kStreamWriteErrorMessage.toString(),
                       written);
    return {RosterCreationStatus::Created, kRosterCreatedMessage.toString(), written};
}

} // namespace vizaro
