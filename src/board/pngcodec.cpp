// PNG decoding through libpng: a PNG's header and size, and the picture decoded whole. It also
// holds what the other parts of the codec share (pngcodec_internal.h): the limits on what one
// file may cost, the error and memory callbacks, the header reading and the transformations to
// 32-bit pixels. The board's sampled decoding is in pngcodec_sampled.cpp, the encoder in
// pngcodec_encode.cpp.
#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "board/pngcodec_internal.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <vector>

namespace vizaro {

using namespace pngshared;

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

void readFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->position)
        png_error(png, "unexpected end of file");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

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

bool decodeRows(PngDecoder& d, bool withAlpha, png_bytepp rows) {
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    setRgb32Transforms(d, withAlpha);
    png_read_image(d.png, rows);
    return true;
}

} // namespace

namespace pngshared {

png_voidp limitedMalloc(png_structp, png_alloc_size_t size) {
    return size <= kMaxLibpngAllocation ? std::malloc(size) : nullptr;
}

void plainFree(png_structp, png_voidp block) {
    std::free(block);
}

void recordAndJump(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::strncpy(state->message, message ? message : "", sizeof state->message - 1);
    state->message[sizeof state->message - 1] = '\0';
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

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

} // namespace pngshared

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

} // namespace vizaro
