#include "photoedit/photorotation.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "photoedit/editmessages.h"
#include "photoedit/replacephoto.h"
#include "photoedit/turnedjpegwriter.h"
#include "roster/nativenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTransform>
#include <optional>

namespace vizaro {
namespace {

constexpr int kJpegQuality = 90;
const PngEncodeOptions kPngOptions{/*zlibLevel=*/7, /*subFilterOnly=*/true};

Failure notTurned(const QString& path, const QString& cause) {
    return Failure{QStringLiteral("La photo %1 n'a pas été pivotée.").arg(quotedPath(path)), cause};
}

// The turn of a JPEG made of whole MCUs, in the DCT domain; nothing when the photo is not one
// (the long way then decides what can be done with it).
std::optional<Result<TurnMethod>> turnLosslessly(const QString& path, const QByteArray& bytes,
                                                 TurnDirection direction, int orientation) {
    if (hasPngSignature(bytes))
        return std::nullopt;
    // It checks the MCUs itself, and refuses damaged data.
    const Result<QByteArray> turned = turnJpegLosslessly(bytes, direction, orientation);
    if (!turned)
        return std::nullopt;
    const Result<void> written = replacePhotoBytes(path, *turned);
    if (!written)
        return notTurned(path, written.error().message);
    return TurnMethod::Lossless;
}

} // namespace

QString UniqueTempName(const QString& folder, const QString& base, const QString& extension,
                       bool deleteFirst) {
    const QDir dir(folder);
    QString candidate = dir.filePath(base + extension);
    if (deleteFirst)
        QFile::remove(candidate);
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension));
        if (deleteFirst)
            QFile::remove(candidate);
    }
    return candidate;
}

QString workingExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QImage turnedPicture(const QImage& picture, TurnDirection direction) {
    const QImage flat = flattenOnto(picture, Qt::white);
    return flat.transformed(QTransform().rotate(direction == TurnDirection::Clockwise ? 90 : 270));
}

Result<TurnMethod> rotatePhotoFile(const QString& path, TurnDirection direction) {
    const Result<QByteArray> source = codec::readPhotoBytes(path);
    if (!source)
        return notTurned(path, source.error().message);
    if (phoneFormatOf(*source) != PhoneFormat::None)
        return Failure{phonePhotoNotEditedMessage(path), {}};

    // The new photo holds the upright picture turned, and no orientation tag.
    const int orientation = exifOrientation(*source);
    if (std::optional<Result<TurnMethod>> lossless =
            turnLosslessly(path, *source, direction, orientation))
        return *lossless;

    const bool png = hasPngSignature(*source);
    Result<QImage> decoded = png ? decodePhotoData(*source, path) : decodeCleanJpeg(*source);
    if (!png) {
        if (decoded && orientation != kOrientationUpright) {
            decoded = applyOrientation(*decoded, orientation);
            if (decoded->isNull())
                return notTurned(path, codec::outOfMemoryMessage(path));
        }
        if (!decoded) // what the fast decoder leaves (CMYK, damaged data) goes the general way
            decoded = decodePhotoData(*source, path);
    }
    if (!decoded)
        return notTurned(path, decoded.error().message);

    Result<void> written;
    if (png) {
        const QImage turned = turnedPicture(*decoded, direction);
        if (turned.isNull())
            return notTurned(path, codec::outOfMemoryMessage(path));
        written =
            replacePhoto(path, [&](QIODevice& out) { return encodePng(turned, out, kPngOptions); });
    } else {
        // A decoded JPEG is opaque: its turned rows go to the encoder without a turned copy.
        const QImage opaque = decoded->format() == QImage::Format_RGB32
                                  ? *decoded
                                  : decoded->convertToFormat(QImage::Format_RGB32);
        written = replacePhoto(path, [&](QIODevice& out) {
            return encodeTurnedJpeg(opaque, direction, out, kJpegQuality);
        });
    }
    if (!written)
        return notTurned(path, written.error().message);
    return TurnMethod::Reencoded;
}

void RotationReport::add(const Result<TurnMethod>& outcome) {
    if (outcome)
        ++turned;
    else
        failed.append(outcome.error().message);
}

QString RotationReport::summary() const {
    if (!stopped() && failed.isEmpty())
        return {};
    QStringList lines;
    const QString count = turned <= 1 ? QStringLiteral("%1 photo tournée sur %2.")
                                      : QStringLiteral("%1 photos tournées sur %2.");
    lines.append((stopped() ? QStringLiteral("Rotation arrêtée : ") : QString()) +
                 count.arg(turned).arg(total));
    if (failed.size() == 1)
        lines.append(QStringLiteral("1 photo n'a pas pu être tournée :"));
    else if (failed.size() > 1)
        lines.append(QStringLiteral("%1 photos n'ont pas pu être tournées :").arg(failed.size()));
    lines.append(failed);
    return lines.join(u'\n');
}

} // namespace vizaro
