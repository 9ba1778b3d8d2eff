/*
 * Opens photo files only when they are regular files and reads either their head or all their
 * bytes within a size limit. It writes outputs beside the target and renames them into place, and
 * words the image codecs' failure messages. RegularFile backs the three readers; saveAtomically
 * and saveBytesAtomically wrap writeBesideThenRename, and commitWhole finishes a QSaveFile. Each
 * failure becomes a translated message with the file's name quoted.
 */
#include "board/codecfile.h"

#include "board/imagecodecs.h"
#include "roster/nativenames.h"
#include "roster/writebeside.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro::codec {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CodecFile)
};

// A read-only descriptor on a regular file, closed on every path. Opened non-blocking so that
// a FIFO named like a photo never hangs the caller; anything but a regular file is refused.
// The path goes to the system as the bytes it came from (a name need not be UTF-8).
class RegularFile {
public:
    explicit RegularFile(const QString& path) {
        const QByteArray name = toNativePath(path);
        fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat status {};
        // The check uses fstat on the open descriptor rather than the path, so it tests the file
        // actually opened. notRegular_ lets readers tell "not a file" from "cannot open".
        if (fd_ >= 0 && (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))) {
            close();
            notRegular_ = true;
        }
        if (fd_ >= 0)
            size_ = status.st_size;
    }
    ~RegularFile() { close(); }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool notRegular() const { return notRegular_; }
    qint64 size() const { return size_; }

    // Reads until `size` bytes or the end of the file; -1 on a read error.
    qint64 read(char* buffer, qint64 size) {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::read(fd_, buffer + done, size_t(size - done));
            // An interrupted read is retried; any other error gives -1 at once.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            // End of file: a file that shrank since fstat yields fewer bytes than asked.
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }

private:
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    bool notRegular_ = false;
    qint64 size_ = 0;
};

QString quoted(const QString& path) {
    //: A file's name quoted in a message.
    return Text::tr("« %1 »").arg(path);
}

} // namespace

qint64 readFileHead(const QString& path, char* buffer, qint64 size) {
    RegularFile file(path);
    // -1 when the file cannot be opened, is not a regular file or fails to read.
    return file.isOpen() ? file.read(buffer, size) : -1;
}

QByteArray readPhotoHead(const QString& path) {
    constexpr qint64 kHeadBytes = 256 * 1024;
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    // A failure gives an empty head and a short file gives only its bytes: a 1 KiB photo yields
    // 1024 bytes, not 256 KiB.
    head.truncate(std::max<qint64>(readFileHead(path, head.data(), head.size()), 0));
    return head;
}

Result<QByteArray> readPhotoBytes(const QString& path) {
    RegularFile file(path);
    if (file.notRegular())
        return codecFailure(Text::tr("%1 n'est pas un fichier.").arg(quoted(path)));
    if (!file.isOpen())
        return codecFailure(Text::tr("Impossible d'ouvrir le fichier %1.").arg(quoted(path)));
    // The size is checked before the buffer is allocated, so an oversized file is never read.
    if (file.size() > kMaxFileBytes)
        return codecFailure(Text::tr("Le fichier %1 est trop volumineux.").arg(quoted(path)));
    QByteArray bytes(file.size(), Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), bytes.size());
    if (got < 0)
        return codecFailure(Text::tr("Impossible de lire le fichier %1.").arg(quoted(path)));
    // The buffer is trimmed to what was read when the file shrank after fstat.
    bytes.truncate(got);
    // A file that is empty, or shrank to nothing, is refused.
    if (bytes.isEmpty())
        return codecFailure(Text::tr("Le fichier %1 est vide.").arg(quoted(path)));
    return bytes;
}

Result<void> saveAtomically(const QString& path, const DeviceEncoder& encode) {
    // A board saved again keeps the permissions the user gave the old one; a link is followed.
    WriteBesideOptions options;
    options.followLink = true;
    options.keepReplacedPermissions = true;
    const Result<void, WriteBesideFailure> saved = writeBesideThenRename(
        path, [&encode](QFile& out) { return encode(out); }, options);
    if (saved)
        return {};
    // A failure at the Create or Target step gives the "cannot create" message; a failure at any
    // later step gives "cannot write".
    const bool created = saved.error().step != WriteBesideFailure::Step::Create &&
                         saved.error().step != WriteBesideFailure::Step::Target;
    return codecFailure((created ? Text::tr("Impossible d'écrire le fichier %1 : %2")
                                 : Text::tr("Impossible de créer le fichier %1 : %2"))
                            .arg(quoted(path), saved.error().message));
}

Result<void> commitWhole(QSaveFile& file) {
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = file.errorString();
        // A failed flush discards the temporary file, so the target keeps its old content.
        file.cancelWriting();
        return Failure{reason, reason};
    }
    if (!file.commit())
        return Failure{file.errorString(), file.errorString()};
    return {};
}

Result<QSize> checkedSize(const QString& format, const QString& path, qint64 width, qint64 height) {
    if (width <= 0 || height <= 0)
        return codecFailure(undecodableMessage(format, path, "empty image"));
    // The product is taken in qint64: 40000 x 40000 gives 1.6e9 without overflow before it is
    // compared with kMaxPixels.
    if (width * height > kMaxPixels)
        return codecFailure(imageTooLargeMessage(path, width, height));
    return QSize(int(width), int(height));
}

QString imageTooLargeMessage(const QString& path, qint64 width, qint64 height) {
    return Text::tr("L'image %1 est trop grande (%2 × %3 pixels).")
        .arg(quoted(path), QString::number(width), QString::number(height));
}

QString undecodableMessage(const QString& format, const QString& path, const char* detail) {
    return undecodableMessage(format, path, QString::fromUtf8(detail));
}

QString undecodableMessage(const QString& format, const QString& path, const QString& detail) {
    //: %1 is the image format (JPEG, PNG, HEIF, WebP), %3 the reason.
    return Text::tr("L'image %1 %2 est illisible (%3).").arg(format, quoted(path), detail);
}

QString outOfMemoryMessage(const QString& path) {
    return Text::tr("Mémoire insuffisante pour décoder l'image %1.").arg(quoted(path));
}

Result<void> saveBytesAtomically(const QString& path, const QByteArray& bytes) {
    return saveAtomically(path, [&bytes](QIODevice& out) -> Result<void> {
        // A short write counts as a failure carrying the device's error text.
        if (out.write(bytes) != bytes.size())
            return Failure{out.errorString(), {}};
        return {};
    });
}

} // namespace vizaro::codec
