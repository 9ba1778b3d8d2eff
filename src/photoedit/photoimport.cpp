#include "photoedit/photoimport.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/jpegmetadata.h"
#include "board/phonecodecs.h"
#include "board/photoheader.h"
#include "photoedit/editmessages.h"
#include "photoedit/jpegturn.h"
#include "photoedit/photofolderrules.h"
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"
#include "roster/textrules.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

constexpr int kConvertedJpegQuality = 92;

// What a source holds, by its content.
enum class Content { Jpeg, Png, Phone };

Content contentOf(const QByteArray& bytes) {
    if (phoneFormatOf(bytes) != PhoneFormat::None)
        return Content::Phone;
    return hasPngSignature(bytes) ? Content::Png : Content::Jpeg;
}

// The first bytes of a file: its signature, its headers and a JPEG's EXIF block; empty when it
// cannot be read.
QByteArray headOf(const QString& path) {
    constexpr qint64 kHeadBytes = 256 * 1024;
    QByteArray head(kHeadBytes, Qt::Uninitialized);
    head.truncate(std::max<qint64>(codec::readFileHead(path, head.data(), head.size()), 0));
    return head;
}

// What a file holds, by its first bytes; JPEG when it cannot be read (the import then says why).
Content contentOfFile(const QString& path) {
    return contentOf(headOf(path));
}

// True when the JPEG or PNG whose first bytes are `head` goes into the class folder as it is: a
// PNG, or a JPEG whose EXIF block (or the lack of one) says it is upright.
bool copiedAsItIs(const QByteArray& head) {
    switch (contentOf(head)) {
    case Content::Png:
        return true;
    case Content::Phone:
        return false;
    case Content::Jpeg: {
        const PhotoHeader header = readPhotoHeader(head);
        // An EXIF block further on than the head reaches: the whole file decides.
        if (header.format != PhotoFormat::Jpeg || (!header.exif && header.cutShort))
            return false;
        return exifOrientation(head) == kOrientationUpright;
    }
    }
    return false;
}

// Owns a file descriptor.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Writes the `size` bytes at `data` to `fd`, however many calls it takes.
bool writeAll(int fd, const char* data, qint64 size) {
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::write(fd, data + done, size_t(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// Copies the regular file `source` into the new file `out`, through the kernel where it can.
bool copyInto(const QString& source, int out) {
    const Descriptor in(::open(toNativePath(source).constData(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    off_t left = info.st_size;
    while (left > 0) {
        const ssize_t copied = ::copy_file_range(in.fd, nullptr, out, nullptr, size_t(left), 0);
        if (copied > 0) {
            left -= copied;
            continue;
        }
        if (copied == 0)
            return false; // the file got shorter meanwhile
        if (errno == EINTR)
            continue;
        // Not between these file systems: the plain way.
        char buffer[1 << 16];
        while (left > 0) {
            const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || !writeAll(out, buffer, got))
                return false;
            left -= got;
        }
    }
    return true;
}

// The time the file at `path` was last changed, in milliseconds; 0 when it cannot be told.
qint64 modifiedAt(const QString& path) {
    struct stat status {};
    if (::stat(toNativePath(path).constData(), &status) != 0)
        return 0;
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000;
}

// True when something, even a dangling link, has the name `path`.
bool isTaken(const QString& path) {
    struct stat status {};
    return ::lstat(toNativePath(path).constData(), &status) == 0;
}

QString extensionFor(Content content) {
    return content == Content::Png ? QStringLiteral(".png") : QStringLiteral(".jpg");
}

// `written` when the photo was read but its new file could not be written.
ImportFailure notImported(const QString& source, const QString& reason, bool written = false) {
    return ImportFailure{{QStringLiteral("La photo %1 n'a pas pu être importée : %2")
                              .arg(quotedPath(source), reason),
                          reason},
                         written};
}

// Makes the new file `target`: `fill` writes it under a hidden name beside it, then it is given
// the target's name without replacing anything. On failure nothing is left. As cp does, the
// import does not wait for the disk: it replaces nothing, and the originals stay where they were.
Result<void, ImportFailure> placeNew(const QString& source, const QString& target,
                                     const std::function<bool(int fd)>& fill) {
    const QFileInfo info(target);
    const QByteArray hidden = toNativePath(info.dir().filePath(
        QStringLiteral(".vizaro-import-%1-%2").arg(::getpid()).arg(info.fileName())));
    const Descriptor out(::open(hidden.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.fd < 0)
        return notImported(source, systemReason(errno), true);
    if (!fill(out.fd)) {
        ::unlink(hidden.constData());
        return notImported(source, QStringLiteral("écriture impossible dans le dossier"), true);
    }
    if (renameWithoutReplacing(hidden, toNativePath(target)) != 0) {
        const int error = errno;
        ::unlink(hidden.constData());
        return notImported(source, systemReason(error), true);
    }
    return {};
}

Result<void, ImportFailure> writeNew(const QString& source, const QString& target,
                                     const QByteArray& bytes) {
    return placeNew(source, target,
                    [&bytes](int fd) { return writeAll(fd, bytes.constData(), bytes.size()); });
}

// The photo in `bytes` decoded upright and encoded again as a JPEG without tags.
struct UprightJpeg {
    QByteArray bytes;
    QSize size;
};

Result<UprightJpeg, ImportFailure> uprightJpegOf(const QByteArray& bytes, const QString& source) {
    const Result<QImage> picture = decodePhotoData(bytes, source);
    if (!picture)
        return notImported(source, picture.error().message);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const QImage flat = flattenOnto(*picture, Qt::white);
    if (const Result<void> encoded = encodeJpeg(flat, out, kConvertedJpegQuality); !encoded)
        return notImported(source, encoded.error().message);
    return UprightJpeg{out.data(), picture->size()};
}

// `jpeg`, the upright picture of `size` pixels made from a photo that carried `carried`, with
// that EXIF block made upright and that colour profile. The profile goes with the source's own
// samples (`sameSamples`: a lossless turn); a JPEG encoded again is in colour, and takes an RGB
// profile only.
QByteArray carrying(const QByteArray& jpeg, QSize size, const PhotoMetadata& carried,
                    bool sameSamples) {
    const QByteArray exif = carried.exif.isEmpty()
                                ? QByteArray()
                                : uprightExif(carried.exif, size).value_or(QByteArray());
    const bool profileFits = sameSamples || isRgbIccProfile(carried.iccProfile);
    return withExifAndIccProfile(jpeg, exif, profileFits ? carried.iccProfile : QByteArray());
}

// What goes into the class folder for the photo in `bytes`, and how it was made.
struct Imported {
    QByteArray bytes;
    ImportMethod method;
};

Result<Imported, ImportFailure> importedForm(const QByteArray& bytes, const QString& source) {
    const Content content = contentOf(bytes);
    const int orientation = content == Content::Jpeg ? exifOrientation(bytes) : kOrientationUpright;
    if (content != Content::Phone && orientation == kOrientationUpright)
        return Imported{bytes, ImportMethod::Copied};
    const PhotoMetadata carried = photoMetadataOf(bytes);
    if (content == Content::Jpeg) {
        const Result<QSize> size = photoDataSize(bytes, source);
        if (!size)
            return notImported(source, size.error().message);
        const QRect whole(QPoint(0, 0), *size);
        if (losslessCropFrame(bytes, whole, orientation) == whole) {
            if (const Result<QByteArray> turned = cropJpegLosslessly(bytes, whole, orientation))
                return Imported{carrying(*turned, *size, carried, true), ImportMethod::Turned};
        }
    }
    const Result<UprightJpeg, ImportFailure> jpeg = uprightJpegOf(bytes, source);
    if (!jpeg)
        return jpeg.error();
    return Imported{carrying(jpeg->bytes, jpeg->size, carried, false),
                    content == Content::Phone ? ImportMethod::Converted : ImportMethod::Reencoded};
}

} // namespace

bool isImportablePhotoName(QStringView fileName) {
    const QStringView extension = extensionOf(fileName);
    for (const char16_t* known : {u".jpg", u".jpeg", u".png", u".heic", u".heif", u".webp"})
        if (extension.compare(QStringView(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int countPhonePhotos(const QString& folder) {
    int count = 0;
    for (const QString& name : listRegularFiles(folder)) {
        const QStringView extension = extensionOf(name);
        for (const char16_t* phone : {u".heic", u".heif", u".webp"})
            if (extension.compare(QStringView(phone), Qt::CaseInsensitive) == 0)
                ++count;
    }
    return count;
}

Result<QStringList> importSources(const QStringList& arguments) {
    QStringList sources;
    for (const QString& argument : arguments) {
        struct stat status {};
        const bool found = ::stat(toNativePath(argument).constData(), &status) == 0;
        if (found && S_ISREG(status.st_mode)) {
            sources.append(argument);
        } else if (found && S_ISDIR(status.st_mode)) {
            QStringList names;
            for (const QString& name : listRegularFiles(argument))
                if (isImportablePhotoName(name))
                    names.append(name);
            sortNatural(names);
            for (const QString& name : names)
                sources.append(QDir(argument).filePath(name));
        } else {
            return Failure{QStringLiteral("« %1 » n'est ni une photo ni un dossier.")
                               .arg(displayName(argument)),
                           {}};
        }
    }
    return sources;
}

Result<void> makeFolderWithParents(const QString& folder) {
    const QByteArray native = toNativePath(folder);
    const auto failed = [&folder](const QString& reason) {
        return Failure{QStringLiteral("Le dossier %1 n'a pas pu être créé : %2.")
                           .arg(quotedPath(folder), reason),
                       reason};
    };
    if (native.isEmpty())
        return failed(systemReason(ENOENT));
    for (qsizetype end = 1; end <= native.size(); ++end) {
        if (end < native.size() && native.at(end) != '/')
            continue;
        if (::mkdir(native.left(end).constData(), 0777) != 0 && errno != EEXIST)
            return failed(systemReason(errno));
    }
    struct stat status {};
    if (::stat(native.constData(), &status) != 0)
        return failed(systemReason(errno));
    if (!S_ISDIR(status.st_mode))
        return failed(systemReason(ENOTDIR));
    return {};
}

QStringList inTakingOrder(const QStringList& sources) {
    struct Taken {
        QString path;
        std::optional<QDateTime> exif;
        qint64 modified;
    };
    std::vector<Taken> taken;
    for (const QString& path : sources) {
        // A JPEG's or PNG's date is in its head; a HEIF or WebP may keep it at its end.
        QByteArray bytes = headOf(path);
        if (phoneFormatOf(bytes) != PhoneFormat::None) {
            const Result<QByteArray> whole = codec::readPhotoBytes(path);
            bytes = whole ? *whole : QByteArray();
        }
        taken.push_back({path, photoTakenAt(bytes), modifiedAt(path)});
    }
    std::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) {
        if (a.exif.has_value() != b.exif.has_value())
            return a.exif.has_value();
        if (a.exif && *a.exif != *b.exif)
            return *a.exif < *b.exif;
        if (a.modified != b.modified)
            return a.modified < b.modified;
        return naturalCompare(QFileInfo(a.path).fileName(), QFileInfo(b.path).fileName()) < 0;
    });
    QStringList ordered;
    for (const Taken& photo : taken)
        ordered.append(photo.path);
    return ordered;
}

QString importedPhotoName(const QString& name, const QString& firstName) {
    QString photoName = (name.trimmed() + u' ' + firstName.trimmed()).trimmed();
    photoName.replace(u'/', u'_');
    return photoName.isEmpty() ? QStringLiteral("_") : photoName;
}

QList<ImportStep> planImport(const QStringList& sources, const QString& folder,
                             const QStringList& names) {
    const QDir target(folder);
    // Names that differ only in case are one name on a memory card or a shared folder: those of
    // the folder's files are taken whatever their case.
    QSet<QString> used;
    for (const QString& present : listRegularFiles(folder))
        used.insert(present.toCaseFolded());
    QList<ImportStep> steps;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString& source = sources.at(i);
        const QString base =
            i < names.size() ? names.at(i) : baseNameOf(QFileInfo(source).fileName()).toString();
        const QString extension = extensionFor(contentOfFile(source));
        QString name = base + extension;
        for (int n = 2; used.contains(name.toCaseFolded()) || isTaken(target.filePath(name)); ++n)
            name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
        used.insert(name.toCaseFolded());
        steps.append({source, target.filePath(name)});
    }
    return steps;
}

Result<ImportMethod, ImportFailure> importPhoto(const ImportStep& step) {
    // Copied by the kernel, without being read here.
    if (copiedAsItIs(headOf(step.source))) {
        const Result<void, ImportFailure> done = placeNew(
            step.source, step.target, [&step](int fd) { return copyInto(step.source, fd); });
        if (!done)
            return done.error();
        return ImportMethod::Copied;
    }
    const Result<QByteArray> bytes = codec::readPhotoBytes(step.source);
    if (!bytes)
        return notImported(step.source, bytes.error().message);
    const Result<Imported, ImportFailure> imported = importedForm(*bytes, step.source);
    if (!imported)
        return imported.error();
    if (const Result<void, ImportFailure> done =
            writeNew(step.source, step.target, imported->bytes);
        !done)
        return done.error();
    return imported->method;
}

} // namespace vizaro
