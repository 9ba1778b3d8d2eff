#pragma once
// File access shared by the image codecs: reading a photo's bytes safely (regular files only,
// never blocking on a FIFO or a device) and saving an encoder's output atomically.
#include "roster/result.h"

#include <QByteArray>
#include <QIODevice>
#include <QSize>
#include <QString>
#include <functional>

class QSaveFile;

namespace vizaro::codec {

// Largest photo file read into memory, in bytes.
inline constexpr qint64 kMaxFileBytes = qint64(1) << 30;

// Reads up to `size` bytes from the start of `path` into `buffer`. Returns the number of bytes
// read, or -1 when `path` is not a readable regular file (missing, folder, FIFO, device...).
qint64 readFileHead(const QString& path, char* buffer, qint64 size);

// The first bytes of the photo at `path` (256 KiB at most): its signature, its headers and a
// JPEG's EXIF block; empty when it cannot be read.
QByteArray readPhotoHead(const QString& path);

// The whole content of the regular file `path` (at most kMaxFileBytes); an empty file is an
// error. Any thread.
Result<QByteArray> readPhotoBytes(const QString& path);

// Writes `path` through `encode`, atomically: the old file stays untouched unless the new one
// was written completely. A failure of `encode` is reported with the file's name.
using DeviceEncoder = std::function<Result<void>(QIODevice& out)>;
Result<void> saveAtomically(const QString& path, const DeviceEncoder& encode);
// The same for bytes already made.
Result<void> saveBytesAtomically(const QString& path, const QByteArray& bytes);

// Puts a fully written QSaveFile in place of its target. Fails with the system's reason, the
// target untouched, when any byte could not be written. (QSaveFile::commit alone reports success
// after its buffer failed to reach the disk, which would leave a cut file in place of the old one.)
Result<void> commitWhole(QSaveFile& file);

// The failure of a codec: a message for the user, no technical detail.
inline Failure codecFailure(const QString& message) {
    return Failure{message, {}};
}

// The dimensions of a picture about to be decoded, or the refusal of an empty picture or of
// one above kMaxPixels (before anything is allocated for it).
Result<QSize> checkedSize(const QString& format, const QString& path, qint64 width, qint64 height);

// Messages shared by the decoders. The detail of undecodableMessage is the library's own text
// (UTF-8), or a reason already translated.
QString imageTooLargeMessage(const QString& path, qint64 width, qint64 height);
QString undecodableMessage(const QString& format, const QString& path, const char* detail);
QString undecodableMessage(const QString& format, const QString& path, const QString& detail);
QString outOfMemoryMessage(const QString& path);

} // namespace vizaro::codec
