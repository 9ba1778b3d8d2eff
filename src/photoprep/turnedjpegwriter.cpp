// libjpeg reports a fatal error through error_exit, which by default ends the process; ours
// records the message and longjmps back to compressStrips, which touches only C data and
// buffers owned by its caller between its setjmp and its return.
#include "photoprep/turnedjpegwriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>

// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace vizaro {
namespace {

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_ARGB;
#endif

// Rows of the turned picture gathered at a time: 16 pixels of a source row are one 64-byte run.
constexpr int kStripRows = 16;
constexpr size_t kOutputChunk = size_t(1) << 16;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void recordAndJump(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void ignoreMessage(j_common_ptr, int) {}

// Hands the compressed bytes to the device a chunk at a time.
struct DeviceDestination {
    jpeg_destination_mgr pub;
    QIODevice* device;
    unsigned char* buffer;
    bool failed;
};

void startOutput(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kOutputChunk;
}

bool flush(DeviceDestination* dest, size_t length) {
    const auto size = qint64(length);
    if (dest->device->write(reinterpret_cast<const char*>(dest->buffer), size) != size) {
        dest->failed = true;
        return false;
    }
    return true;
}

boolean emptyOutput(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    if (!flush(dest, kOutputChunk))
        ERREXIT(cinfo, JERR_FILE_WRITE);
    startOutput(cinfo);
    return TRUE;
}

void finishOutput(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
    if (!flush(dest, kOutputChunk - dest->pub.free_in_buffer))
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    DeviceDestination dest{};
    std::vector<unsigned char> output = std::vector<unsigned char>(kOutputChunk);

    explicit Encoder(QIODevice& device) {
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = recordAndJump;
        err.pub.emit_message = ignoreMessage;
        dest.pub.init_destination = startOutput;
        dest.pub.empty_output_buffer = emptyOutput;
        dest.pub.term_destination = finishOutput;
        dest.device = &device;
        dest.buffer = output.data();
    }
    ~Encoder() { jpeg_destroy_compress(&cinfo); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// Fills `strip` (kStripRows rows of `height` pixels) with the turned rows first .. first + rows
// - 1. Clockwise, turned row r is the source column r read upwards; counter-clockwise, the
// source column W - 1 - r read downwards.
void gatherStrip(const QImage& picture, TurnDirection direction, int first, int rows,
                 quint32* strip) {
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype stride = picture.bytesPerLine() / 4;
    const auto* bits = reinterpret_cast<const quint32*>(picture.constBits());
    for (int x = 0; x < height; ++x) { // x: column of the turned picture
        if (direction == TurnDirection::Clockwise) {
            const quint32* source = bits + (height - 1 - x) * stride + first;
            for (int r = 0; r < rows; ++r)
                strip[qsizetype(r) * height + x] = source[r];
        } else {
            const quint32* source = bits + qsizetype(x) * stride + (width - 1 - first);
            for (int r = 0; r < rows; ++r)
                strip[qsizetype(r) * height + x] = source[-r];
        }
    }
}

bool compressStrips(Encoder& e, const QImage& picture, TurnDirection direction, int quality,
                    quint32* strip) {
    if (setjmp(e.err.jump))
        return false;
    j_compress_ptr cinfo = &e.cinfo;
    jpeg_create_compress(cinfo); // clears the struct except err
    cinfo->dest = &e.dest.pub;
    cinfo->image_width = JDIMENSION(picture.height());
    cinfo->image_height = JDIMENSION(picture.width());
    cinfo->input_components = 4;
    cinfo->in_color_space = kRgb32Space;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, /*force_baseline=*/TRUE);
    jpeg_start_compress(cinfo, TRUE);
    JSAMPROW rows[kStripRows];
    while (cinfo->next_scanline < cinfo->image_height) {
        const int first = int(cinfo->next_scanline);
        const int count = qMin(kStripRows, int(cinfo->image_height) - first);
        gatherStrip(picture, direction, first, count, strip);
        for (int r = 0; r < count; ++r)
            rows[r] = reinterpret_cast<JSAMPROW>(strip + qsizetype(r) * picture.height());
        JDIMENSION done = 0;
        while (done < JDIMENSION(count))
            done += jpeg_write_scanlines(cinfo, rows + done, JDIMENSION(count) - done);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

Result<void> encodeTurnedJpeg(const QImage& picture, TurnDirection direction, QIODevice& out,
                              int quality) {
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return Failure{QStringLiteral("Aucune image opaque à enregistrer."), {}};
    std::vector<quint32> strip;
    try {
        strip.resize(size_t(kStripRows) * size_t(picture.height()));
    } catch (const std::bad_alloc&) {
        return Failure{QStringLiteral("Mémoire insuffisante pour l'encodage JPEG."), {}};
    }
    Encoder encoder(out);
    if (compressStrips(encoder, picture, direction, qBound(1, quality, 100), strip.data()))
        return {};
    if (encoder.dest.failed)
        return Failure{QStringLiteral("Erreur d'écriture : %1").arg(out.errorString()), {}};
    return Failure{QStringLiteral("Erreur de compression JPEG (%1).")
                       .arg(QString::fromUtf8(encoder.err.message)),
                   {}};
}

} // namespace vizaro
