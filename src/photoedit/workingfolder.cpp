/*
 * Finds the user's private working folder, checks or makes it closed to other users, writes files
 * only where nothing exists yet, and removes leftover rotation folders. privateTempFolderPath only
 * computes the path. The privacy checks use lstat, so a symbolic link never passes, and
 * removeLeftoverWorkingFolders touches nothing unless that check passes.
 */
#include "photoedit/workingfolder.h"

#include "photoedit/editmessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {
struct Text {
    Q_DECLARE_TR_FUNCTIONS(WorkingFolder)
};
} // namespace

QString privateTempFolderPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // A relative XDG_RUNTIME_DIR is ignored and the cache location is used instead.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir::cleanPath(runtime + QStringLiteral("/vizaro"));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return QDir::cleanPath(cache + QStringLiteral("/vizaro/tmp"));
}

bool isPrivateFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Mask 077 covers every group and other bit: a mode of 0750 leaves 050 and is refused, while
    // 0700 passes.
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool ensurePrivateFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    // Parents get mkpath's default modes; only `path` itself is made 0700 and checked.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::mkdir(native.constData(), 0700); // fails harmlessly when it exists
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    // A folder owned by someone else was refused above, so chmod only narrows our own folder; the
    // final check catches a chmod that failed.
    if ((info.st_mode & 077) != 0)
        ::chmod(native.constData(), 0700);
    return isPrivateFolder(path);
}

Result<void> writeNewFile(const QString& path, const QByteArray& bytes) {
    const QByteArray native = QFile::encodeName(path);
    // O_EXCL: an existing file, or a symbolic link even dangling, is never written through.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST)
            return Failure{Text::tr("Le fichier %1 existe déjà ; il n'a pas été remplacé.")
                               .arg(quotedPath(path)),
                           systemReason(error)};
        return Failure{Text::tr("Impossible de créer le fichier %1 : %2")
                           .arg(quotedPath(path), systemReason(error)),
                       systemReason(error)};
    }
    int error = 0;
    // write may take fewer bytes than asked, so the loop continues from `written`; EINTR retries,
    // and a zero-byte step becomes EIO so the loop cannot spin.
    for (qsizetype written = 0; written < bytes.size() && error == 0;) {
        const ssize_t step =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (step > 0)
            written += step;
        else if (step < 0 && errno != EINTR)
            error = errno;
        else if (step == 0)
            error = EIO;
    }
    // A close error counts only when writing succeeded, so the first error is reported.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(native.constData()); // no partly written file is left behind
        return Failure{Text::tr("Impossible d'écrire le fichier %1 : %2")
                           .arg(quotedPath(path), systemReason(error)),
                       systemReason(error)};
    }
    return {};
}

int removeLeftoverWorkingFolders() {
    const QString folder = privateTempFolderPath();
    if (!isPrivateFolder(folder))
        return 0;
    int removed = 0;
    const QStringList leftovers = QDir(folder).entryList(
        {QStringLiteral("rotation-??????")}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& name : leftovers)
        removed += QDir(QDir(folder).filePath(name)).removeRecursively();
    return removed;
}

} // namespace vizaro
