// PNG decoding and encoding through libpng.
//
// libpng reports errors through our error callback, which records the message and longjmps to
// the setjmp of the stage that called into libpng. Each stage (readHeader, decodeRows,
// compressRows) touches only C data between its setjmp and its return: the QImage, the row
// pointers and the libpng handles are owned by the caller, created before the stage, and
// outlive the jump, so no destructor is ever skipped.
#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>
#include <png.h>
#include <vector>

namespace vizaro {
namespace {

// Largest width or height accepted in IHDR (libpng's own default).
constexpr png_uint_32 kMaxPngSide = 1'000'000;
// Against metadata bombs: at most this many ancillary chunks, each at most this big once
// inflated.
constexpr png_uint_32 kMaxAncillaryChunks = 128;
constexpr png_alloc_size_t kMaxChunkBytes = 8 << 20;

// Largest single allocation libpng may make. Image rows live in our QImage; libpng itself only
// needs row buffers (at most 8 bytes x kMaxPngSide) and chunk buffers. Without it, a 57-byte
// file claiming a 1 GB pCAL chunk makes libpng allocate and clear 1 GB before reading it.
constexpr png_alloc_size_t kMaxLibpngAllocation = 64 << 20;

// Metadata we never use; libpng skips these chunks without buffering or inflating them.
constexpr png_byte kIgnoredChunks[] = {
    'i', 'C', 'C', 'P', '\0', 'i', 'T', 'X', 't', '\0', 't', 'E', 'X', 't', '\0',
    'z', 'T', 'X', 't', '\0', 's', 'P', 'L', 'T', '\0', 'e', 'X', 'I', 'f', '\0',
    'p', 'C', 'A', 'L', '\0', 's', 'C', 'A', 'L', '\0', 'h', 'I', 'S', 'T', '\0'};

png_voidp limitedMalloc(png_structp, png_alloc_size_t size) {
    return size <= kMaxLibpngAllocation ? std::malloc(size) : nullptr;
}

void plainFree(png_structp, png_voidp block) {
    std::free(block);
}

struct PngErrorState {
    char message[256];
};

void recordAndJump(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->message, message ? message : "", sizeof state->message - 1);
    state->message[sizeof state->message - 1] = '\0';
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const png_byte* data;
    size_t size;
    size_t position;
};

void readFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->position)
        png_error(png, "unexpected end of file");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

// One read job; the destructor releases whatever was created.
struct PngDecoder {
    PngErrorState err{};
    MemoryReader reader{};
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngDecoder(const png_byte* data, size_t size) : reader{data, size, 0} {
        png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &err, recordAndJump, ignoreWarning,
                                       nullptr, limitedMalloc, plainFree);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;
};

bool readHeader(PngDecoder& d) {
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_set_user_limits(d.png, kMaxPngSide, kMaxPngSide);
    png_set_chunk_cache_max(d.png, kMaxAncillaryChunks);
    png_set_chunk_malloc_max(d.png, kMaxChunkBytes);
    png_set_crc_action(d.png, PNG_CRC_ERROR_QUIT, PNG_CRC_WARN_DISCARD);
    png_set_keep_unknown_chunks(d.png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks,
                                int(sizeof kIgnoredChunks / 5));
    png_set_read_fn(d.png, &d.reader, readFromMemory);
    png_read_info(d.png, d.info);
    return true;
}

bool hasTransparency(const PngDecoder& d) {
    return (png_get_color_type(d.png, d.info) & PNG_COLOR_MASK_ALPHA) ||
           png_get_valid(d.png, d.info, PNG_INFO_tRNS);
}

// Every colour type and depth to 8-bit BGRA/BGRX (Format_ARGB32/RGB32 memory order), rows
// into `rows`, interlaced images included.
// Sets the transformations; libpng reports errors by longjmp to the caller's setjmp.
void setRgb32Transforms(PngDecoder& d, bool withAlpha) {
    png_set_expand(d.png); // palette to RGB, grey below 8 bits to 8 bits, tRNS to alpha
    png_set_scale_16(d.png);
    png_set_gray_to_rgb(d.png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(d.png);
    if (!withAlpha)
        png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
#else
    if (withAlpha)
        png_set_swap_alpha(d.png);
    else
        png_set_filler(d.png, 0xFF, PNG_FILLER_BEFORE);
#endif
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != size_t(png_get_image_width(d.png, d.info)) * 4)
        png_error(d.png, "unexpected row layout");
}

bool decodeRows(PngDecoder& d, bool withAlpha, png_bytepp rows) {
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    setRgb32Transforms(d, withAlpha);
    png_read_image(d.png, rows);
    return true;
}

// A non-interlaced image read row by row through `row`: the rows listed in `rows`
// (non-decreasing) have their sampled columns copied into the output rows `out`
// (`outBytesPerLine` apart), still with their alpha. Every row is read, as a whole decode would.
bool decodeSampledRows(PngDecoder& d, bool withAlpha, const int* rows, size_t rowCount,
                       const int* columns, size_t columnCount, png_bytep row, png_bytep out,
                       size_t outBytesPerLine) {
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    setRgb32Transforms(d, withAlpha);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    size_t j = 0;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(d.png, row, nullptr);
        const auto* in = reinterpret_cast<const quint32*>(row);
        for (; j < rowCount && png_uint_32(rows[j]) == y; ++j) {
            auto* to = reinterpret_cast<quint32*>(out + j * outBytesPerLine);
            for (size_t i = 0; i < columnCount; ++i)
                to[i] = in[columns[i]];
        }
    }
    return true;
}

// An interlaced image: its rows come in seven passes, each filling some pixels of some rows,
// so a row is whole only after the last pass. The distinct rows listed in `rows`
// (non-decreasing) are kept whole in `kept` (one after the other, `rowBytes` each) until then;
// every other row goes through `scratch`. Then their sampled columns go to the output rows.
bool decodeSampledInterlacedRows(PngDecoder& d, bool withAlpha, const int* rows, size_t rowCount,
                                 const int* columns, size_t columnCount, png_bytep scratch,
                                 png_bytep kept, size_t rowBytes, png_bytep out,
                                 size_t outBytesPerLine) {
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    setRgb32Transforms(d, withAlpha);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    for (int pass = 0; pass < PNG_INTERLACE_ADAM7_PASSES; ++pass) {
        size_t j = 0;      // the next listed row
        size_t keptAt = 0; // its place among the kept rows
        for (png_uint_32 y = 0; y < height; ++y) {
            png_bytep target = scratch;
            if (j < rowCount && png_uint_32(rows[j]) == y) {
                target = kept + keptAt * rowBytes;
                while (j < rowCount && png_uint_32(rows[j]) == y)
                    ++j;
                ++keptAt;
            }
            png_read_row(d.png, target, nullptr);
        }
    }
    size_t keptAt = 0;
    for (size_t j = 0; j < rowCount; ++j) {
        if (j > 0 && rows[j] != rows[j - 1])
            ++keptAt;
        const auto* in = reinterpret_cast<const quint32*>(kept + keptAt * rowBytes);
        auto* to = reinterpret_cast<quint32*>(out + j * outBytesPerLine);
        for (size_t i = 0; i < columnCount; ++i)
            to[i] = in[columns[i]];
    }
    return true;
}

// Reads the header of the PNG the decoder was made on and checks its dimensions against the
// decoders' limit.
Result<QSize> readCheckedHeader(PngDecoder& decoder, const QString& path) {
    const QString format = QStringLiteral("PNG");
    if (!decoder.info)
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    if (!readHeader(decoder))
        return codec::codecFailure(codec::undecodableMessage(format, path, decoder.err.message));
    return codec::checkedSize(format, path, png_get_image_width(decoder.png, decoder.info),
                              png_get_image_height(decoder.png, decoder.info));
}

} // namespace

Result<QImage> decodePngFile(const QString& path) {
    const Result<QByteArray> file = codec::readPhotoBytes(path);
    if (!file)
        return file.error();
    return decodePngData(*file, path);
}

Result<QSize> pngDataSize(const QByteArray& bytes, const QString& path) {
    PngDecoder decoder(reinterpret_cast<const png_byte*>(bytes.constData()), size_t(bytes.size()));
    return readCheckedHeader(decoder, path);
}

Result<QImage> decodePngData(const QByteArray& bytes, const QString& path) {
    const QString format = QStringLiteral("PNG");

    PngDecoder decoder(reinterpret_cast<const png_byte*>(bytes.constData()), size_t(bytes.size()));
    const Result<QSize> size = readCheckedHeader(decoder, path);
    if (!size)
        return size.error();
    const qint64 width = size->width();
    const qint64 height = size->height();

    const bool withAlpha = hasTransparency(decoder);
    QImage image(int(width), int(height), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (qint64 y = 0; y < height; ++y)
        rows[size_t(y)] = image.bits() + y * image.bytesPerLine();

    if (!decodeRows(decoder, withAlpha, rows.data()))
        return codec::codecFailure(codec::undecodableMessage(format, path, decoder.err.message));
    return image;
}

namespace codec {

Result<FittedPhoto> fitPngFile(const QString& path, QSize area, QColor background) {
    const Result<QByteArray> file = codec::readPhotoBytes(path);
    if (!file)
        return file.error();
    return fitPngData(*file, path, area, background);
}

Result<FittedPhoto> fitPngData(const QByteArray& bytes, const QString& path, QSize area,
                               QColor background) {
    const QString format = QStringLiteral("PNG");

    PngDecoder decoder(reinterpret_cast<const png_byte*>(bytes.constData()), size_t(bytes.size()));
    const Result<QSize> size = readCheckedHeader(decoder, path);
    if (!size)
        return size.error();
    const qint64 width = size->width();
    const qint64 height = size->height();

    // The photo is placed upright; its stored rows and columns are read, then the grid of
    // samples is turned.
    const int orientation = exifOrientation(bytes);
    const QSize stored{int(width), int(height)};
    const PhotoSampling sampling = codec::storedSampling(
        photoSampling(orientedSize(stored, orientation), area), stored, orientation);
    FittedPhoto fitted;
    fitted.topLeft = sampling.target.topLeft();
    if (sampling.isEmpty())
        return fitted; // nothing of it would show

    const bool withAlpha = hasTransparency(decoder);
    QImage sampled(sampling.drawnSize(), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (sampled.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    const size_t rowBytes = size_t(width) * 4;
    std::vector<png_byte> row(rowBytes);
    bool decoded = false;
    if (png_get_interlace_type(decoder.png, decoder.info) != PNG_INTERLACE_NONE) {
        size_t distinctRows = 0;
        for (size_t j = 0; j < sampling.rows.size(); ++j)
            distinctRows += j == 0 || sampling.rows[j] != sampling.rows[j - 1];
        std::vector<png_byte> kept;
        try {
            kept.resize(distinctRows * rowBytes);
        } catch (const std::bad_alloc&) {
            return codec::codecFailure(codec::outOfMemoryMessage(path));
        }
        decoded = decodeSampledInterlacedRows(
            decoder, withAlpha, sampling.rows.data(), sampling.rows.size(), sampling.columns.data(),
            sampling.columns.size(), row.data(), kept.data(), rowBytes, sampled.bits(),
            size_t(sampled.bytesPerLine()));
    } else {
        decoded = decodeSampledRows(decoder, withAlpha, sampling.rows.data(), sampling.rows.size(),
                                    sampling.columns.data(), sampling.columns.size(), row.data(),
                                    sampled.bits(), size_t(sampled.bytesPerLine()));
    }
    if (!decoded)
        return codec::codecFailure(codec::undecodableMessage(format, path, decoder.err.message));
    fitted.pixels = withAlpha ? flattenOnto(std::move(sampled), background) : sampled;
    if (orientation != kOrientationUpright) {
        fitted.pixels = applyOrientation(fitted.pixels, orientation);
        if (fitted.pixels.isNull())
            return codec::codecFailure(codec::outOfMemoryMessage(path));
    }
    return fitted;
}

} // namespace codec

namespace {

struct DeviceWriter {
    QIODevice* device;
    bool failed;
};

void writeToDevice(png_structp png, png_bytep data, size_t length) {
    auto* writer = static_cast<DeviceWriter*>(png_get_io_ptr(png));
    const auto expected = qint64(length);
    if (writer->device->write(reinterpret_cast<const char*>(data), expected) != expected) {
        writer->failed = true;
        png_error(png, "write error");
    }
}

void flushNothing(png_structp) {}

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
    if (setjmp(png_jmpbuf(e.png)))
        return false;
    png_set_write_fn(e.png, &e.writer, writeToDevice, flushNothing);
    png_set_IHDR(e.png, e.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.zlibLevel >= 0)
        png_set_compression_level(e.png, qMin(options.zlibLevel, 9));
    if (options.subFilterOnly)
        png_set_filter(e.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(e.png, e.info);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(e.png);
    png_set_filler(e.png, 0, PNG_FILLER_AFTER); // drops the fourth byte of each pixel
#else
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
        return codec::codecFailure(QStringLiteral("Aucune image à enregistrer."));
    const QImage rgb = flattenOnto(image, Qt::white);
    PngEncoder encoder(out);
    if (!encoder.info)
        return codec::codecFailure(QStringLiteral("Mémoire insuffisante pour l'encodage PNG."));
    if (compressRows(encoder, rgb.constBits(), size_t(rgb.bytesPerLine()), rgb.width(),
                     rgb.height(), options))
        return {};
    if (encoder.writer.failed)
        return codec::codecFailure(QStringLiteral("Erreur d'écriture : %1").arg(out.errorString()));
    return codec::codecFailure(QStringLiteral("Erreur de compression PNG (%1).")
                                   .arg(QString::fromUtf8(encoder.err.message)));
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
