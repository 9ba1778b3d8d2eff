/*
 * Writes a file so readers see the old or the new one whole. A hidden file named with the pid and
 * target name is created beside the target with O_EXCL and filled through a QFile on its
 * descriptor. It is then optionally fsynced, closed, and renamed over the target or linked in
 * under a free name. NewFileBeside owns the hidden file and unlinks it on any return before it is
 * placed. Leftovers of processes that no longer exist can first be swept from the folder,
 * identified by the pid in their name. Each failure carries the step it happened at.
 */
#include "roster/writebeside.h"

#include "roster/nativenames.h"
#include "roster/systemreason.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(WriteBeside)
};

constexpr char kNewFilePrefix[] = ".vizaro-";

// Message and detail both hold the bare reason; callers put it in their own sentence.
WriteBesideFailure failed(WriteBesideFailure::Step step, const QString& reason) {
    WriteBesideFailure failure;
    failure.message = reason;
    failure.detail = reason;
    failure.step = step;
    return failure;
}

bool processIsGone(pid_t pid) {
    // Signal 0 only checks that the process exists. Only ESRCH counts as gone; EPERM (alive,
    // another user's) keeps its file.
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the new files that processes now gone left in `folder` (a program killed while it
// wrote one): ".vizaro-<pid>-<name>-XXXXXX".
void removeAbandonedNewFiles(const QByteArray& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.constData()), &::closedir);
    if (!listing)
        return;
    DIR* entries = listing.get();
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(kNewFilePrefix))
            continue;
        // For ".vizaro-12345-photo.jpg-k3f9", rest is "12345-photo.jpg-k3f9" and the pid is 12345.
        // A name whose text before the first dash is not a number is left alone, as is a file of
        // this very process.
        const QByteArray rest = name.mid(qsizetype(sizeof kNewFilePrefix) - 1);
        bool isNumber = false;
        const pid_t pid = pid_t(rest.left(rest.indexOf('-')).toLong(&isNumber));
        if (isNumber && pid != ::getpid() && processIsGone(pid))
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
}

// The hidden new file beside the target; removed on destruction unless it was put in place.
class NewFileBeside {
public:
    NewFileBeside(const QByteArray& target, mode_t mode) {
        const qsizetype slash = target.lastIndexOf('/');
        // The stem is the folder up to its last slash, then the prefix, pid, a dash, at most 100
        // bytes of the target's name and a dash. With no slash, slash is -1: the folder part is
        // empty and the whole name is kept.
        const QByteArray stem = target.left(slash + 1) + kNewFilePrefix +
                                QByteArray::number(::getpid()) + '-' +
                                target.mid(slash + 1).left(100) + '-';
        // O_EXCL with the mode asked for (mkostemp would give 0600 whatever the umask).
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            // A random 32-bit number in base 36 ends the name. EEXIST draws another, up to 100
            // attempts; any other error stops at once.
            m_path = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            m_fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            m_error = m_fd < 0 ? errno : 0;
            if (m_fd < 0 && m_error != EEXIST)
                break;
        }
        m_created = m_fd >= 0;
    }
    ~NewFileBeside() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_created && !m_placed)
            ::unlink(m_path.constData());
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    // Flushes the file to the disk when asked, and closes it; false (see error()) when a byte
    // may be lost.
    bool close(bool flushToDisk) {
        // An fsync error is kept first, and a close error is recorded only when fsync succeeded,
        // so error() tells the first failure. m_fd becomes -1 so the destructor never closes
        // twice.
        bool whole = !flushToDisk || ::fsync(m_fd) == 0;
        if (!whole)
            m_error = errno;
        if (::close(m_fd) != 0 && whole) {
            m_error = errno;
            whole = false;
        }
        m_fd = -1;
        return whole;
    }
    bool place(const QByteArray& target, bool replace) {
        // With replace false, a taken name fails here with EEXIST. The destructor then removes the
        // hidden file.
        const int renamed = replace ? ::rename(m_path.constData(), target.constData())
                                    : renameWithoutReplacing(m_path, target);
        if (renamed != 0) {
            m_error = errno;
            return false;
        }
        m_placed = true;
        return true;
    }

private:
    QByteArray m_path;
    int m_fd = -1;
    int m_error = 0;
    bool m_created = false;
    bool m_placed = false;
};

} // namespace

int renameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // EINVAL or ENOSYS means the kernel or file system lacks the flag; any other error, such as
    // EEXIST, is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    // A file system without the flag: a hard link cannot replace either, then drop the old name.
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    return ::unlink(from.constData());
}

Result<void, WriteBesideFailure>
writeBesideThenRename(const QString& target, const std::function<Result<void>(QFile& out)>& fill,
                      const WriteBesideOptions& options) {
    using Step = WriteBesideFailure::Step;
    QByteArray native = toNativePath(target);
    if (options.followLink) {
        char resolved[PATH_MAX];
        if (::realpath(native.constData(), resolved))
            native = QByteArray(resolved);
    }
    struct stat old {};
    const bool replacing = options.replace && ::stat(native.constData(), &old) == 0;
    // ENOENT only means there is nothing to replace. Any other stat error stops before a file is
    // created.
    if (options.replace && !replacing && errno != ENOENT)
        return failed(Step::Target, systemReason(errno));
    if (replacing && !S_ISREG(old.st_mode))
        return failed(Step::Target, Text::tr("ce n'est pas un fichier ordinaire"));

    if (options.removeLeftovers)
        removeAbandonedNewFiles(native.left(native.lastIndexOf('/') + 1));
    NewFileBeside file(native, options.mode);
    if (file.fd() < 0)
        return failed(Step::Create, systemReason(file.error()));
    if (replacing && options.keepReplacedPermissions) {
        ::fchmod(file.fd(), (old.st_mode & 07777) | (options.ownerMayWrite ? S_IWUSR : 0));
        if (::geteuid() == 0) [[maybe_unused]]
            const int ignored = ::fchown(file.fd(), old.st_uid, old.st_gid);
    }
    {
        QFile device;
        // DontCloseHandle leaves the descriptor to NewFileBeside, which closes it after the QFile
        // is gone at the end of this block.
        if (!device.open(file.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            return failed(Step::Fill, device.errorString());
        if (const Result<void> filled = fill(device); !filled)
            return failed(Step::Fill, filled.error().message);
        if (!device.flush() || device.error() != QFileDevice::NoError)
            return failed(Step::Fill, device.errorString());
    }
    if (!file.close(options.flushToDisk))
        return failed(Step::Place, systemReason(file.error()));
    if (!file.place(native, options.replace))
        return failed(Step::Place, systemReason(file.error()));
    return {};
}

Result<void, WriteBesideFailure> writeBytesBesideThenRename(const QString& target,
                                                            const QByteArray& bytes,
                                                            const WriteBesideOptions& options) {
    return writeBesideThenRename(
        target,
        [&bytes](QFile& out) -> Result<void> {
            if (out.write(bytes) != bytes.size())
                return Failure{Text::tr("Erreur d'écriture : %1").arg(out.errorString()), {}};
            return {};
        },
        options);
}

} // namespace vizaro
