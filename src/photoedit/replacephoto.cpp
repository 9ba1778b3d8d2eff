#include "photoedit/replacephoto.h"

#include "photoedit/editmessages.h"
#include "roster/nativenames.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

Failure notWritten(const QString& path, const QString& reason) {
    return Failure{
        QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(quotedPath(path), reason),
        reason};
}

constexpr char kNewFilePrefix[] = ".vizaro-";

bool processIsGone(pid_t pid) {
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the new files that edits of processes now gone left beside their photos (a program
// killed while it wrote one): ".vizaro-<pid>-<name>-XXXXXX".
void removeAbandonedNewFiles(const QByteArray& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), &::closedir);
    if (!listing)
        return;
    DIR* entries = listing.get();
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(kNewFilePrefix))
            continue;
        const QByteArray rest = name.mid(qsizetype(sizeof kNewFilePrefix) - 1);
        bool isNumber = false;
        const pid_t pid = pid_t(rest.left(rest.indexOf('-')).toLong(&isNumber));
        if (isNumber && pid != ::getpid() && processIsGone(pid))
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
}

// The new file beside the photo, hidden; removed on destruction unless it was put in place.
class NewFileBeside {
public:
    explicit NewFileBeside(const QByteArray& target) {
        const qsizetype slash = target.lastIndexOf('/');
        path_ = target.left(slash + 1) + kNewFilePrefix + QByteArray::number(::getpid()) + '-' +
                target.mid(slash + 1).left(100) + "-XXXXXX";
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        created_ = fd_ >= 0;
        if (!created_)
            error_ = errno;
    }
    ~NewFileBeside() {
        if (fd_ >= 0)
            ::close(fd_);
        if (created_ && !placed_)
            ::unlink(path_.constData());
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;

    int fd() const { return fd_; }
    int error() const { return error_; }
    // Flushes the file to the disk and closes it; false (see error()) when a byte may be lost.
    bool syncAndClose() {
        bool whole = ::fsync(fd_) == 0;
        if (!whole)
            error_ = errno;
        if (::close(fd_) != 0 && whole) {
            error_ = errno;
            whole = false;
        }
        fd_ = -1;
        return whole;
    }
    bool renameOver(const QByteArray& target) {
        if (::rename(path_.constData(), target.constData()) != 0) {
            error_ = errno;
            return false;
        }
        placed_ = true;
        return true;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    int error_ = 0;
    bool created_ = false;
    bool placed_ = false;
};

} // namespace

Result<void> replacePhoto(const QString& path, const codec::DeviceEncoder& encode) {
    // A link is followed: its target is the photo.
    QByteArray target = toNativePath(path);
    char resolved[PATH_MAX];
    if (::realpath(target.constData(), resolved))
        target = QByteArray(resolved);
    struct stat old {};
    if (::stat(target.constData(), &old) != 0)
        return notWritten(path, systemReason(errno));
    if (!S_ISREG(old.st_mode))
        return notWritten(path, QStringLiteral("ce n'est pas un fichier ordinaire"));

    removeAbandonedNewFiles(target.left(target.lastIndexOf('/') + 1));
    NewFileBeside file(target);
    if (file.fd() < 0)
        return notWritten(path, systemReason(file.error()));
    // Its owner keeps being able to change it; the rest of the permissions stay the old ones.
    ::fchmod(file.fd(), (old.st_mode & 07777) | S_IWUSR);
    if (::geteuid() == 0) [[maybe_unused]]
        const int ignored = ::fchown(file.fd(), old.st_uid, old.st_gid);

    {
        QFile device;
        if (!device.open(file.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return notWritten(path, device.errorString());
        if (const Result<void> encoded = encode(device); !encoded)
            return notWritten(path, encoded.error().message);
        if (!device.flush() || device.error() != QFileDevice::NoError)
            return notWritten(path, device.errorString());
    }
    if (!file.syncAndClose())
        return notWritten(path, systemReason(file.error()));
    if (!file.renameOver(target))
        return notWritten(path, systemReason(file.error()));
    return {};
}

Result<void> replacePhotoBytes(const QString& path, const QByteArray& bytes) {
    return replacePhoto(path, [&bytes](QIODevice& out) -> Result<void> {
        if (out.write(bytes) != bytes.size())
            return codec::codecFailure(
                QStringLiteral("Erreur d'écriture : %1").arg(out.errorString()));
        return {};
    });
}

} // namespace vizaro
