// Choosing a decoder by signature, flattening transparency, and the BMP writer. The JPEG and
// PNG codecs themselves are in jpegcodec*.cpp and pngcodec*.cpp (decoding, sampled decoding,
// encoding).
#include "board/imagecodecs.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/phonecodecs.h"
#include "board/photosampling.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <cstring>
#include <utility>

namespace vizaro {

namespace {

// Gives tr() to this file's messages, translated under the context ImageCodecs.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ImageCodecs)
};

constexpr char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
} // namespace

// Reads only the first eight bytes; readFileHead returns -1 for a missing file, a folder or a
// device, and fewer bytes for a short file, and both give false without any comparison.
bool IsPngFile(const QString& path) {
    char head[sizeof kPngSignature];
    return codec::readFileHead(path, head, sizeof head) == qint64(sizeof head) &&
           hasPngSignature(QByteArrayView(head, sizeof head));
}

bool hasPngSignature(QByteArrayView bytes) {
    return bytes.size() >= qsizetype(sizeof kPngSignature) &&
           std::memcmp(bytes.constData(), kPngSignature, sizeof kPngSignature) == 0;
}

// The whole file is read at most once, from any thread, then decoded from memory like any other
// buffer of bytes.
Result<QImage> decodePhotoFile(const QString& path, QSize target) {
    const Result<QByteArray> file = codec::readPhotoBytes(path);
    if (!file)
        return file.error();
    return decodePhotoData(*file, path, target);
}

Result<QSize> photoDataSize(const QByteArray& bytes, const QString& path) {
    // Phone formats give their own size here; no EXIF turn is applied to them in this function.
    if (isPhoneFormat(photoFormatOf(bytes)))
        return phonePhotoSize(bytes, path);
    const Result<QSize> stored =
        hasPngSignature(bytes) ? pngDataSize(bytes, path) : jpegDataSize(bytes, path);
    if (!stored)
        return stored;
    // A stored 4000 x 3000 JPEG whose orientation is 6 gives 3000 x 4000.
    return orientedSize(*stored, exifOrientation(bytes));
}

Result<QImage> decodePhotoData(const QByteArray& bytes, const QString& path, QSize target) {
    if (isPhoneFormat(photoFormatOf(bytes)))
        return decodePhonePhoto(bytes, path, target);
    // Read before decoding so that `target` can be put in stored terms: a target of 300 x 400 for
    // orientation 6 asks the JPEG scaler for 400 x 300. PNG ignores the target.
    const int orientation = exifOrientation(bytes);
    Result<QImage> stored = hasPngSignature(bytes)
                                ? decodePngData(bytes, path)
                                : decodeJpegData(bytes, path, orientedSize(target, orientation));
    // A failure and an upright picture are handed back as decoded, with no second pass over the
    // pixels.
    if (!stored || orientation == kOrientationUpright)
        return stored;
    QImage upright = applyOrientation(*stored, orientation);
    // applyOrientation gives a null picture only when a conversion or the upright buffer could not
    // be allocated.
    if (upright.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    return upright;
}

QImage flattenOnto(const QImage& image, QColor background) {
    if (image.isNull() || !image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage flat(source.size(), QImage::Format_RGB32);
    // A null result means the buffer could not be allocated; the caller sees a null picture.
    if (flat.isNull())
        return flat;
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            out[x] = flattenPixel(in[x], background);
    }
    return flat;
}

QImage flattenOnto(QImage&& image, QColor background) {
    if (image.isNull() || !image.hasAlphaChannel())
        return std::move(image).convertToFormat(QImage::Format_RGB32);
    // Blending in place needs unpremultiplied ARGB32 that no other QImage shares; anything else
    // goes through the copying overload.
    if (image.format() != QImage::Format_ARGB32 || !image.isDetached())
        return flattenOnto(std::as_const(image), background);
    // Each pixel is read before it is written, and both formats hold 32 bits a pixel.
    for (int y = 0; y < image.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            pixels[x] = flattenPixel(pixels[x], background);
    }
    // Only the format label changes: the blended pixels already sit in the RGB32 layout.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return std::move(image);
}

Result<void> encodeBmpFile(const QImage& image, const QString& path) {
    if (image.isNull())
        return Failure{Text::tr("Aucune image à enregistrer."), {}};
    // Qt writes a 24-bit BMP for a 24-bit image.
    const QImage rgb = flattenOnto(image, Qt::white).convertToFormat(QImage::Format_RGB888);
    return codec::saveAtomically(path, [&](QIODevice& out) -> Result<void> {
        QImageWriter writer(&out, "bmp");
        if (writer.write(rgb))
            return {};
        return codec::codecFailure(
            Text::tr("Erreur d'écriture BMP : %1").arg(writer.errorString()));
    });
}

} // namespace vizaro
