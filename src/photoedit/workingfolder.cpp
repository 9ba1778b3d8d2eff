#include "photoedit/workingfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

QString privateTempFolderPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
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
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool ensurePrivateFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    const QByteArray native = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::mkdir(native.constData(), 0700); // fails harmlessly when it exists
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0)
        ::chmod(native.constData(), 0700);
    return isPrivateFolder(path);
}

bool writeNewFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return false;
    }
    return true;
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
