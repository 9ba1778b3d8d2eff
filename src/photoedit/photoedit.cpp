#include "photoedit/photoedit.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/jpegmetadata.h"
#include "board/phonecodecs.h"
#include "board/photoheader.h"
#include "photoedit/editmessages.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/replacephoto.h"
#include "photoedit/turnedjpegwriter.h"
#include "roster/nativenames.h"
#include "roster/writebeside.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTransform>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PhotoEdit)
};

using Step = EditFailure::Step;

// The one set of encoder settings of the edits made in place.
constexpr int kEditJpegQuality = 90;
constexpr PngEncodeOptions kEditPngOptions{/*zlibLevel=*/7, /*subFilterOnly=*/true};
// An import's new JPEG: a little finer, for it is the photo from then on.
constexpr int kImportJpegQuality = 92;

EditFailure failure(Step step, const Failure& cause) {
    EditFailure failed;
    failed.message = cause.message;
    failed.detail = cause.detail;
    failed.step = step;
    return failed;
}

EditFailure failure(Step step, const QString& message) {
    return failure(step, Failure{message, {}});
}

bool isPhonePhoto(const QByteArray& bytes) {
    return isPhoneFormat(photoFormatOf(bytes));
}

// The picture of `bytes` whole and upright: a clean JPEG through the fast decoder (the same
// pixels), anything else through the decoders of what the image manager shows.
Result<QImage> decodeUpright(const QByteArray& bytes, const QString& path) {
    if (!hasPngSignature(bytes) && !isPhonePhoto(bytes)) {
        if (Result<QImage> clean = decodeCleanJpeg(bytes)) {
            const int orientation = exifOrientation(bytes);
            if (orientation == kOrientationUpright)
                return clean;
            QImage upright = applyOrientation(*clean, orientation);
            if (upright.isNull())
                return codec::codecFailure(codec::outOfMemoryMessage(path));
            return upright;
        }
        // What the fast decoder leaves (CMYK, damaged data) goes the general way.
    }
    return decodeEditableData(bytes, path, {});
}

// The lossless form of the edit, when the photo is a JPEG whose blocks allow it; nothing
// otherwise (the long way then decides what can be done with it).
std::optional<QByteArray> losslessEdit(const QByteArray& bytes, const PhotoEdit& edit,
                                       const QString& path) {
    if (hasPngSignature(bytes) || isPhonePhoto(bytes))
        return std::nullopt;
    const int orientation = exifOrientation(bytes);
    QRect frame = edit.frame;
    switch (edit.kind) {
    case PhotoEdit::Kind::Turn: {
        // It checks the blocks itself, and refuses damaged data.
        Result<QByteArray> turned = turnJpegLosslessly(bytes, edit.direction, orientation);
        return turned ? std::optional(std::move(*turned)) : std::nullopt;
    }
    case PhotoEdit::Kind::Cut:
        if (!edit.losslessCut)
            return std::nullopt;
        break;
    case PhotoEdit::Kind::Import: {
        const Result<QSize> size = photoDataSize(bytes, path);
        if (!size)
            return std::nullopt;
        frame = QRect(QPoint(0, 0), *size);
        break;
    }
    }
    if (losslessCropFrame(bytes, frame, orientation) != frame)
        return std::nullopt;
    // Damaged data further on stops the transform: such a photo goes the long way.
    Result<QByteArray> cut = cropJpegLosslessly(bytes, frame, orientation);
    return cut ? std::optional(std::move(*cut)) : std::nullopt;
}

// `jpeg`, the upright picture of `size` pixels made from the photo `source`, with its EXIF block
// made upright and its colour profile. The profile goes with the source's own samples
// (`sameSamples`: a lossless turn); a JPEG encoded again is in colour, and takes an RGB profile
// only.
QByteArray carryingMetadataOf(const QByteArray& jpeg, QSize size, const QByteArray& source,
                              bool sameSamples) {
    const PhotoMetadata carried = photoMetadataOf(source);
    const QByteArray exif = carried.exif.isEmpty()
                                ? QByteArray()
                                : uprightExif(carried.exif, size).value_or(QByteArray());
    const bool profileFits = sameSamples || isRgbIccProfile(carried.iccProfile);
    return withExifAndIccProfile(jpeg, exif, profileFits ? carried.iccProfile : QByteArray());
}

// Writes the new file of an import: beside its target under a hidden name, then renamed into
// place without replacing anything. As cp does, it does not wait for the disk: it replaces
// nothing, and the originals stay where they were.
Result<void, EditFailure> writeNewFile(const QString& target,
                                       const std::function<Result<void>(QFile&)>& fill) {
    const Result<void, WriteBesideFailure> written =
        writeBesideThenRename(target, fill, WriteBesideOptions{.replace = false, .mode = 0644});
    if (!written)
        return failure(Step::Write, written.error().step == WriteBesideFailure::Step::Fill
                                        ? Text::tr("écriture impossible dans le dossier")
                                        : written.error().message);
    return {};
}

Result<EditMethod, EditFailure> writeImport(const QString& target, const QByteArray& bytes,
                                            EditMethod method) {
    const Result<void, EditFailure> written = writeNewFile(target, [&bytes](QFile& out) {
        return out.write(bytes) == bytes.size() ? Result<void>()
                                                : Result<void>(Failure{out.errorString(), {}});
    });
    if (!written)
        return written.error();
    return method;
}

// The import of `bytes`: kept as it is when upright, else turned without loss or encoded again.
Result<EditMethod, EditFailure> importPhotoBytes(const QString& path, const QByteArray& bytes,
                                                 const PhotoEdit& edit) {
    const bool phone = isPhonePhoto(bytes);
    // A PNG is upright as it is.
    if (!phone && (hasPngSignature(bytes) || exifOrientation(bytes) == kOrientationUpright))
        return writeImport(edit.newFile, bytes, EditMethod::Copied);
    if (!phone) {
        const Result<QSize> size = photoDataSize(bytes, path);
        if (!size)
            return failure(Step::Decode, size.error());
        if (const std::optional<QByteArray> turned = losslessEdit(bytes, edit, path))
            return writeImport(edit.newFile, carryingMetadataOf(*turned, *size, bytes, true),
                               EditMethod::Lossless);
    }
    const Result<QImage> picture = decodeUpright(bytes, path);
    if (!picture)
        return failure(Step::Decode, picture.error());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const QImage flat = flattenOnto(*picture, Qt::white);
    if (const Result<void> encoded = encodeJpeg(flat, out, kImportJpegQuality); !encoded)
        return failure(Step::Decode, encoded.error());
    return writeImport(edit.newFile, carryingMetadataOf(out.data(), picture->size(), bytes, false),
                       phone ? EditMethod::Converted : EditMethod::Reencoded);
}

Result<EditMethod, EditFailure> outcomeOf(const Result<void>& outcome, EditMethod method) {
    if (!outcome)
        return failure(Step::Write, outcome.error());
    return method;
}

// A turn or a cut decoded and encoded again, in place.
Result<EditMethod, EditFailure> reencodeInPlace(const QString& path, const QByteArray& bytes,
                                                const PhotoEdit& edit) {
    Result<QImage> decoded = decodeUpright(bytes, path);
    if (!decoded)
        return failure(Step::Decode, decoded.error());
    const bool png = hasPngSignature(bytes);
    if (edit.kind == PhotoEdit::Kind::Turn) {
        if (png) {
            const QImage flat = flattenOnto(*decoded, Qt::white);
            const QImage turned = flat.transformed(
                QTransform().rotate(edit.direction == TurnDirection::Clockwise ? 90 : 270));
            if (turned.isNull())
                return failure(Step::Decode, codec::outOfMemoryMessage(path));
            return outcomeOf(replaceWithPicture(path, turned, true), EditMethod::Reencoded);
        }
        // Its turned rows go to the encoder without a turned copy.
        const QImage opaque = flattenOnto(std::move(*decoded), Qt::white);
        return outcomeOf(replacePhoto(path,
                                      [&](QIODevice& out) {
                                          return encodeTurnedJpeg(opaque, edit.direction, out,
                                                                  kEditJpegQuality);
                                      }),
                         EditMethod::Reencoded);
    }
    const QRect frame = edit.frame;
    if (frame.isEmpty() || !decoded->rect().contains(frame))
        return failure(Step::Decode,
                       Text::tr("Le recadrage de %1 sort de l'image.").arg(quotedPath(path)));
    QImage part = decoded->copy(frame);
    *decoded = QImage(); // the whole photo is not kept while its part is encoded
    if (part.isNull())
        return failure(Step::Decode,
                       Text::tr("Le recadrage de %1 est vide.").arg(quotedPath(path)));
    if (part.hasAlphaChannel())
        part = flattenOnto(std::move(part), Qt::white);
    return outcomeOf(replaceWithPicture(path, part, png), EditMethod::Reencoded);
}

// True when the photo whose first bytes are `head` is imported as it is: a PNG, or a JPEG whose
// EXIF block (or the lack of one) says it is upright.
bool importedAsItIs(const QByteArray& head) {
    if (isPhonePhoto(head))
        return false;
    if (hasPngSignature(head))
        return true;
    const PhotoHeader header = readPhotoHeader(head);
    // An EXIF block further on than the head reaches: the whole file decides.
    if (header.format != PhotoFormat::Jpeg || (!header.exif && header.cutShort))
        return false;
    return exifOrientation(head) == kOrientationUpright;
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

} // namespace

Result<EditMethod, EditFailure> editPhotoBytes(const QString& path, const QByteArray& bytes,
                                               const PhotoEdit& edit) {
    if (edit.kind == PhotoEdit::Kind::Import)
        return importPhotoBytes(path, bytes, edit);
    // A file keeps the format its name says, and edits write JPEG or PNG.
    if (isPhonePhoto(bytes))
        return failure(Step::Refused, phonePhotoNotEditedMessage(path));
    if (const std::optional<QByteArray> lossless = losslessEdit(bytes, edit, path))
        return outcomeOf(replacePhotoBytes(path, *lossless), EditMethod::Lossless);
    return reencodeInPlace(path, bytes, edit);
}

Result<void> replaceWithPicture(const QString& path, const QImage& picture, bool png) {
    if (png)
        return replacePhoto(
            path, [&](QIODevice& out) { return encodePng(picture, out, kEditPngOptions); });
    return replacePhoto(path,
                        [&](QIODevice& out) { return encodeJpeg(picture, out, kEditJpegQuality); });
}

Result<EditMethod, EditFailure> editPhotoFile(const QString& path, const PhotoEdit& edit) {
    // Copied by the kernel, without being read here.
    if (edit.kind == PhotoEdit::Kind::Import && importedAsItIs(codec::readPhotoHead(path))) {
        const Result<void, EditFailure> copied =
            writeNewFile(edit.newFile, [&path](QFile& out) -> Result<void> {
                if (!copyInto(path, out.handle()))
                    return Failure{QStringLiteral("copie impossible"), {}};
                return {};
            });
        if (!copied)
            return copied.error();
        return EditMethod::Copied;
    }
    const Result<QByteArray> bytes = codec::readPhotoBytes(path);
    if (!bytes)
        return failure(Step::Read, bytes.error());
    return editPhotoBytes(path, *bytes, edit);
}

} // namespace vizaro
