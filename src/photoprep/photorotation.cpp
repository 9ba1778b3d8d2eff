#include "photoprep/photorotation.h"

#include "photoprep/turnedjpegwriter.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "roster/nativenames.h"
#include "ui/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTransform>
#include <sys/stat.h>

namespace vizaro {
namespace {

constexpr int kJpegQuality = 90;
const PngEncodeOptions kPngOptions{/*zlibLevel=*/7, /*subFilterOnly=*/true};

QString quoted(const QString& path) {
    return QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(path));
}

Failure notTurned(const QString& path, const QString& cause) {
    return Failure{QStringLiteral("La photo %1 n'a pas été pivotée.").arg(quoted(path)), cause};
}

// Removes the working copy whatever happens to the rotation.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(QString path) : path_(std::move(path)) {}
    ~RemovedAtEnd() { QFile::remove(path_); }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    QString path_;
};

// Writes the new photo over `path` through `encode`, atomically. A read-only photo is made
// writable by its owner first (the new file takes the old one's permissions, and the atomic
// writer refuses a file it may not write); if the replacement fails, its permissions are put
// back as they were.
Result<void> replacePhoto(const QString& path, const codec::DeviceEncoder& encode) {
    const QByteArray native = toNativePath(path);
    struct stat before {};
    bool madeWritable = false;
    if (::stat(native.constData(), &before) == 0 && S_ISREG(before.st_mode) &&
        (before.st_mode & S_IWUSR) == 0)
        madeWritable = ::chmod(native.constData(), (before.st_mode & 07777) | S_IWUSR) == 0;
    Result<void> written = codec::saveAtomically(path, encode);
    if (!written && madeWritable)
        ::chmod(native.constData(), before.st_mode & 07777);
    return written;
}

Result<TurnMethod> turnLosslessly(const QString& path, const QByteArray& bytes,
                                  TurnDirection direction, int orientation, bool* tried) {
    *tried = false;
    if (hasPngSignature(bytes) || !checkLosslessTurn(bytes).lossless)
        return Failure{};
    const Result<QByteArray> turned = turnJpegLosslessly(bytes, direction, orientation);
    if (!turned)
        return Failure{}; // damaged data: the long way decides what can be done with it
    *tried = true;
    const Result<void> written = replacePhoto(path, [&](QIODevice& out) -> Result<void> {
        if (out.write(*turned) != turned->size())
            return codec::codecFailure(
                QStringLiteral("Erreur d'écriture : %1").arg(out.errorString()));
        return {};
    });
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

Result<TurnMethod> rotatePhotoFile(const QString& path, TurnDirection direction,
                                   const QString& workFolder) {
    const Result<QByteArray> source = codec::readPhotoBytes(path);
    if (!source)
        return notTurned(path, source.error().message);

    // The new photo holds the upright picture turned, and no orientation tag.
    const int orientation = exifOrientation(*source);
    bool triedLossless = false;
    if (Result<TurnMethod> lossless =
            turnLosslessly(path, *source, direction, orientation, &triedLossless);
        triedLossless)
        return lossless;

    // A clean JPEG is decoded straight from memory; anything else goes through the decoders.
    if (!hasPngSignature(*source)) {
        if (Result<QImage> clean = decodeCleanJpeg(*source); clean) {
            if (orientation != kOrientationUpright) {
                clean = applyOrientation(*clean, orientation);
                if (clean->isNull())
                    return notTurned(path, codec::outOfMemoryMessage(path));
            }
            const Result<void> written = replacePhoto(path, [&](QIODevice& out) {
                return encodeTurnedJpeg(*clean, direction, out, kJpegQuality);
            });
            if (!written)
                return notTurned(path, written.error().message);
            return TurnMethod::Reencoded;
        }
    }

    // The long way, through a copy the decoders read: nobody else can change it meanwhile.
    const QString copy = UniqueTempName(workFolder, QStringLiteral("Vizaro"),
                                        workingExtension(path), /*deleteFirst=*/true);
    if (!writeNewFile(copy, *source))
        return notTurned(path, QStringLiteral("Impossible de créer la copie de travail %1.")
                                   .arg(quoted(copy)));
    const RemovedAtEnd removeCopy(copy);
    const bool png = IsPngFile(copy);
    const Result<QImage> decoded = decodePhotoFile(copy); // upright
    if (!decoded) // the decoders name the file they read: the copy stands for the photo
        return notTurned(path, QString(decoded.error().message).replace(quoted(copy), quoted(path)));

    Result<void> written;
    if (png) {
        const QImage turned = turnedPicture(*decoded, direction);
        if (turned.isNull())
            return notTurned(path, codec::outOfMemoryMessage(path));
        written = replacePhoto(path, [&](QIODevice& out) { return encodePng(turned, out, kPngOptions); });
    } else {
        // A decoded JPEG is opaque: its turned rows go to the encoder without a turned copy.
        const QImage opaque = decoded->convertToFormat(QImage::Format_RGB32);
        written = replacePhoto(path, [&](QIODevice& out) {
            return encodeTurnedJpeg(opaque, direction, out, kJpegQuality);
        });
    }
    if (!written)
        return notTurned(path, written.error().message);
    return TurnMethod::Reencoded;
}

Result<TurnMethod> rotatePhotoFile(const QString& path, TurnDirection direction) {
    const QString privateFolder = privateTempFolderPath();
    if (!ensurePrivateFolder(privateFolder))
        return notTurned(path, QStringLiteral("Le dossier temporaire privé %1 est inutilisable.")
                                   .arg(quoted(privateFolder)));
    QTemporaryDir workFolder(QDir(privateFolder).filePath(QStringLiteral("rotation-XXXXXX")));
    if (!workFolder.isValid())
        return notTurned(path, QStringLiteral("Impossible de créer un dossier de travail dans %1.")
                                   .arg(quoted(privateFolder)));
    return rotatePhotoFile(path, direction, workFolder.path());
}

} // namespace vizaro
