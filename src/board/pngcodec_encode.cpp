// PNG encoding through libpng: 8-bit RGB truecolour, not interlaced, to a device or to a file
// written beside its target.
#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "board/pngcodec_internal.h"

#include <QCoreApplication>
#include <csetjmp>
#include <png.h>

namespace vizaro {

using namespace pngshared;

namespace {

// Gives the messages below Qt's tr() with the PngCodec context, so they can be translated.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PngCodec)
};

// libpng's write target. `failed` lets compressInto tell a device that refused bytes from an error
// raised by libpng itself, since both end in the same longjmp.
struct DeviceWriter {
    QIODevice* device;
    bool failed;
};

// libpng's write callback. A short write marks the writer failed, then png_error jumps back to
// compressRows' setjmp.
void writeToDevice(png_structp png, png_bytep data, size_t length) {
    auto* writer = static_cast<DeviceWriter*>(png_get_io_ptr(png));
    const auto expected = qint64(length);
    if (writer->device->write(reinterpret_cast<const char*>(data), expected) != expected) {
        writer->failed = true;
        png_error(png, "write error");
    }
}

void flushNothing(png_structp) {}

// One write job. If a handle cannot be created, `info` stays null, which compressInto checks. The
// destructor releases whatever was created.
struct PngEncoder {
    PngErrorState err{};
    DeviceWriter writer{};
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit PngEncoder(QIODevice& out) : writer{&out, false} {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, recordAndJump, ignoreWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngEncoder() { png_destroy_write_struct(&png, &info); }
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;
};

// 8-bit RGB truecolour, not interlaced; `bits` holds Format_RGB32 rows.
bool compressRows(PngEncoder& e, const unsigned char* bits, size_t bytesPerLine, int width,
                  int height, const PngEncodeOptions& options) {
    // Any png_error raised by the calls below, including a write failure, returns here, so the
    // function gives false.
    if (setjmp(png_jmpbuf(e.png)))
        return false;
    png_set_write_fn(e.png, &e.writer, writeToDevice, flushNothing);
    png_set_IHDR(e.png, e.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A negative level keeps libpng's default compression, and levels above 9 are capped at 9.
    if (options.zlibLevel >= 0)
        png_set_compression_level(e.png, qMin(options.zlibLevel, 9));
    if (options.subFilterOnly)
        png_set_filter(e.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(e.png, e.info);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // On little-endian memory a Format_RGB32 pixel is stored as B, G, R, X. png_set_bgr swaps the
    // colours back to RGB, and the filler after drops the X.
    png_set_bgr(e.png);
    png_set_filler(e.png, 0, PNG_FILLER_AFTER); // drops the fourth byte of each pixel
#else
    // On big-endian memory the pixel is stored as X, R, G, B, so the filler comes first.
    png_set_filler(e.png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < height; ++y)
        png_write_row(e.png, bits + size_t(y) * bytesPerLine);
    png_write_end(e.png, nullptr);
    return true;
}

// The image compressed into `out`.
Result<void> compressInto(const QImage& image, QIODevice& out, const PngEncodeOptions& options) {
    if (image.isNull())
        return codec::codecFailure(Text::tr("Aucune image à enregistrer."));
    // Any transparency is blended over white, giving the RGB32 rows compressRows expects.
    const QImage rgb = flattenOnto(image, Qt::white);
    PngEncoder encoder(out);
    if (!encoder.info)
        return codec::codecFailure(Text::tr("Mémoire insuffisante pour l'encodage PNG."));
    if (compressRows(encoder, rgb.constBits(), size_t(rgb.bytesPerLine()), rgb.width(),
                     rgb.height(), options))
        return {};
    // The device's own errorString describes a write failure better than libpng's message does.
    if (encoder.writer.failed)
        return codec::codecFailure(Text::tr("Erreur d'écriture : %1").arg(out.errorString()));
    return codec::codecFailure(
        Text::tr("Erreur de compression PNG (%1).").arg(QString::fromUtf8(encoder.err.message)));
}

} // namespace

Result<void> encodePng(const QImage& image, QIODevice& out, const PngEncodeOptions& options) {
    return compressInto(image, out, options);
}

Result<void> encodePngFile(const QImage& image, const QString& path,
                           const PngEncodeOptions& options) {
    return codec::saveAtomically(path,
                                 [&](QIODevice& out) { return compressInto(image, out, options); });
}

} // namespace vizaro
