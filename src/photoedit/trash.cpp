#include "photoedit/trash.h"

#include "photoedit/editmessages.h"
#include "roster/nativenames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Trash)
};

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash <= 0)
        return slash == 0 ? QByteArray("/") : QByteArray(".");
    return path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Creates `folder` (mode 0700) unless it is already a real folder; false when it cannot be
// used. Parents are not created.
bool ensureFolder(const QByteArray& folder) {
    if (::mkdir(folder.constData(), 0700) == 0)
        return true;
    struct stat info {};
    return errno == EEXIST && ::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Creates `folder` and its missing parents, the new ones private to the user.
bool ensureFolderPath(const QByteArray& folder) {
    struct stat info {};
    if (::lstat(folder.constData(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const QByteArray parent = parentOf(folder);
    if (parent != folder && !ensureFolderPath(parent))
        return false;
    return ensureFolder(folder);
}

// A trash folder: files/ and info/ inside `base`, created private when missing.
bool ensureTrash(const QByteArray& base, bool createParents) {
    if (createParents ? !ensureFolderPath(base) : !ensureFolder(base))
        return false;
    return ensureFolder(base + "/files") && ensureFolder(base + "/info");
}

// The folder at the top of the disk that holds `folder` (its mount point).
QByteArray topOfDisk(const QByteArray& folder) {
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0)
        return {};
    QByteArray top = folder;
    while (top != "/") {
        const QByteArray parent = parentOf(top);
        struct stat parentInfo {};
        if (::stat(parent.constData(), &parentInfo) != 0 || parentInfo.st_dev != info.st_dev)
            break;
        top = parent;
    }
    return top;
}

dev_t deviceOf(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

// Reserves a name in the trash by creating its .trashinfo exclusively: "photo.jpg", then
// "photo.2.jpg", "photo.3.jpg"... Returns the name taken, empty on failure.
QByteArray reserveTrashName(const QByteArray& trash, const QByteArray& name,
                            const QByteArray& info) {
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray extension = dot > 0 ? name.mid(dot) : QByteArray();
    for (int n = 1; n < 10000; ++n) {
        const QByteArray candidate = n == 1 ? name : stem + '.' + QByteArray::number(n) + extension;
        const QByteArray infoPath = trash + "/info/" + candidate + ".trashinfo";
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.constData());
            return {};
        }
        // A file of that name already in files/ without its info is left alone.
        struct stat existing {};
        const QByteArray filePath = trash + "/files/" + candidate;
        if (::lstat(filePath.constData(), &existing) == 0) {
            ::unlink(infoPath.constData());
            continue;
        }
        return candidate;
    }
    return {};
}

// Moves `source` into `trash` under a free name; `originalPath` is what the .trashinfo records.
bool moveInto(const QByteArray& trash, const QByteArray& source, const QByteArray& originalPath) {
    const QByteArray info =
        "[Trash Info]\nPath=" + originalPath.toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
        "\n";
    const QByteArray name = reserveTrashName(trash, nameOf(source), info);
    if (name.isEmpty())
        return false;
    const QByteArray target = trash + "/files/" + name;
    const QByteArray infoPath = trash + "/info/" + name + ".trashinfo";
    if (::rename(source.constData(), target.constData()) != 0) {
        ::unlink(infoPath.constData());
        return false;
    }
    // Where the photo is now: in the trash, and no longer where it was.
    struct stat moved {};
    struct stat left {};
    if (::lstat(target.constData(), &moved) == 0 && ::lstat(source.constData(), &left) != 0)
        return true;
    return false;
}

QByteArray absoluteNative(const QString& path) {
    QByteArray native = toNativePath(path);
    if (!native.startsWith('/')) {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return {};
        native = QByteArray(cwd) + '/' + native;
    }
    return native;
}

} // namespace

QByteArray diskTrashFolder(const QByteArray& top) {
    const QByteArray uid = QByteArray::number(uint(::getuid()));
    const QByteArray prefix = top == "/" ? QByteArray() : top;
    struct stat shared {};
    const QByteArray sharedTrash = prefix + "/.Trash";
    if (::lstat(sharedTrash.constData(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) && ensureTrash(sharedTrash + '/' + uid, false))
        return sharedTrash + '/' + uid;
    const QByteArray ownTrash = prefix + "/.Trash-" + uid;
    return ensureTrash(ownTrash, false) ? ownTrash : QByteArray();
}

QByteArray homeTrashFolder() {
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    if (dataHome.startsWith('/'))
        return dataHome + "/Trash";
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/'))
        return home + "/.local/share/Trash";
    return {};
}

Result<void> moveToTrash(const QString& path) {
    const QByteArray source = absoluteNative(path);
    struct stat info {};
    if (source.isEmpty() || ::lstat(source.constData(), &info) != 0)
        return Failure{Text::tr("L'image %1 n'existe plus.").arg(quotedPath(path)),
                       systemReason(errno)};
    const QByteArray folder = parentOf(source);

    // The home trash when it is on the photo's disk, else the trash of that disk.
    const QByteArray home = homeTrashFolder();
    if (!home.isEmpty() && ensureTrash(home, true) && deviceOf(home) == info.st_dev &&
        moveInto(home, source, source))
        return {};
    const QByteArray top = topOfDisk(folder);
    if (!top.isEmpty() && deviceOf(top) == info.st_dev) {
        const QByteArray diskTrash = diskTrashFolder(top);
        // There the path is written from the top of the disk, so that it stays true when the
        // disk is mounted elsewhere.
        const QByteArray relative = top == "/" ? source.mid(1) : source.mid(top.size() + 1);
        if (!diskTrash.isEmpty() && moveInto(diskTrash, source, relative))
            return {};
    }
    return Failure{
        Text::tr("L'image %1 n'a pas pu être mise à la corbeille.").arg(quotedPath(path)), {}};
}

} // namespace vizaro
