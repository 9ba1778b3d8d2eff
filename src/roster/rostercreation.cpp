#include "roster/rostercreation.h"

#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/textrules.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(RosterCreation)
};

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

// The cause given when the path names something that is not a regular file (nor a folder).
constexpr int kNotARegularFile = -1;

// The cause of a failed open(), in the words of the desktop.
QString shownCause(int error) {
    switch (error) {
    case kNotARegularFile:
        return Text::tr("Le chemin d'accès ne désigne pas un fichier.");
    case EACCES:
    case EPERM:
        return Text::tr("Accès refusé.");
    case ENOENT:
    case ENOTDIR:
        return Text::tr("Le chemin d'accès spécifié est introuvable.");
    case EISDIR:
        return Text::tr("Le chemin d'accès désigne un dossier.");
    case EROFS:
        return Text::tr("Le support est protégé en écriture.");
    case ENOSPC:
        return Text::tr("Espace insuffisant sur le disque.");
    case EDQUOT:
        return Text::tr("Quota de disque dépassé.");
    case ENAMETOOLONG:
        return Text::tr("Le nom de fichier est trop long.");
    case ETXTBSY:
    case EBUSY:
        return Text::tr("Le fichier est utilisé par un autre processus.");
    case EMFILE:
    case ENFILE:
        return Text::tr("Trop de fichiers ouverts.");
    case ELOOP:
        return Text::tr("Trop de liens symboliques dans le chemin d'accès.");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

RosterCreationFailure failure(RosterCreationError kind, const QString& cause, int linesWritten) {
    return {{kRosterCreationFailedMessage + cause, {}}, kind, linesWritten};
}

// Why an existing path cannot take the roster: 0 for a regular file (or a link to one) or a
// path that names nothing yet.
int unwritableKind(const struct stat& status) {
    if (S_ISREG(status.st_mode))
        return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : kNotARegularFile;
}

// Creates or truncates the file; on failure gives errno's value or kNotARegularFile. Only a
// regular file is opened for writing: a pipe would block the command for ever (or feed another
// program), a device is not a roster. The kind is checked before opening and again on the open
// descriptor, which is opened non-blocking so that a pipe put there in between cannot block it.
int createOutputFile(const QString& path, QFile& file) {
    const QByteArray nativePath = toNativePath(path);
    struct stat status {};
    if (::stat(nativePath.constData(), &status) == 0) {
        if (const int kind = unwritableKind(status); kind != 0)
            return kind;
    }
    const int fd = ::open(nativePath.constData(),
                          O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (const int kind = unwritableKind(status); kind != 0)
        error = kind;
    else if (::ftruncate(fd, 0) != 0)
        error = errno;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    else if (!file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                        QFileDevice::AutoCloseHandle))
        error = EIO;
    if (error != 0)
        ::close(fd);
    return error;
}

} // namespace

PhotoName SplitPhotoName(const QString& base) {
    // Accents stored decomposed (as some file systems give them) must read like composed ones.
    QString text = base.normalized(QString::NormalizationForm_C);
    text.replace(u'.', u' ');
    text.replace(QStringLiteral("  "), QStringLiteral(" ")); // one pass: three spaces give two
    text = trimLowCodes(text);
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
    return baseNameOf(fileName).toString();
}

Result<RosterCreated, RosterCreationFailure> createRosterFromPhotos(const QStringList& jpegNames,
                                                                    const QString& outputPath) {
    if (jpegNames.isEmpty())
        return RosterCreationFailure{{kNoJpegFoundMessage, {}}, RosterCreationError::NoJpeg, 0};

    QStringList names = jpegNames;
    sortNatural(names);

    QFile file;
    if (const int error = createOutputFile(outputPath, file); error != 0) {
        const QString path = QFileInfo(outputPath).absoluteFilePath();
        return failure(RosterCreationError::CannotCreate,
                       kCannotCreateFileMessage.arg(displayName(path), shownCause(error)), 0);
    }

    int written = 0;
    for (const QString& name : std::as_const(names)) {
        const PhotoName person = SplitPhotoName(photoBaseName(displayName(name)));
        if (!WriteCsvLine(file, {person.family, person.first}))
            return failure(RosterCreationError::WriteFailed, kStreamWriteErrorMessage, written);
        ++written;
    }
    // Closing is where a delayed failure (a full disc, a network share) shows.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failure(RosterCreationError::WriteFailed, kStreamWriteErrorMessage, written);
    return RosterCreated{written};
}

} // namespace vizaro
