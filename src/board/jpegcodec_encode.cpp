// JPEG encoding through libjpeg-turbo's libjpeg API: baseline, YCbCr, 8 bits, into a memory
// buffer of its own, then to a device or to a file written beside its target.
#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "board/jpegcodec_internal.h"

#include <QCoreApplication>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace vizaro {

using namespace jpegshared;

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(JpegCodec)
};

// The compressed bytes, in a malloc'd buffer that grows by doubling. libjpeg's own
// jpeg_mem_dest is not used: after an error that follows a growth of its buffer, the pointer it
// hands back is one it has already freed, so releasing it would free it twice.
struct MemoryDestination {
    jpeg_destination_mgr pub;
    unsigned char* data;
    size_t capacity;
};

constexpr size_t kFirstDestinationSize = size_t(1) << 16;

// Called when the buffer is full (and once at the start, when it is empty).
boolean growDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    const size_t capacity = dest->capacity ? dest->capacity * 2 : kFirstDestinationSize;
    auto* grown = static_cast<unsigned char*>(std::realloc(dest->data, capacity));
    if (!grown)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    dest->data = grown;
    dest->pub.next_output_byte = grown + dest->capacity;
    dest->pub.free_in_buffer = capacity - dest->capacity;
    dest->capacity = capacity;
    return TRUE;
}

void startDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<MemoryDestination*>(cinfo->dest);
    if (!dest->data)
        growDestination(cinfo);
}

void endDestination(j_compress_ptr) {}

// One compression job writing into a memory buffer owned by this holder.
struct JpegEncoder {
    jpeg_compress_struct cinfo{};
    JpegErrorManager err{};
    MemoryDestination dest{};

    JpegEncoder() {
        installErrorManager(err);
        cinfo.err = &err.pub;
        dest.pub.init_destination = startDestination;
        dest.pub.empty_output_buffer = growDestination;
        dest.pub.term_destination = endDestination;
    }
    ~JpegEncoder() {
        jpeg_destroy_compress(&cinfo);
        std::free(dest.data);
    }
    // The number of compressed bytes, once compression has finished.
    size_t size() const { return dest.capacity - dest.pub.free_in_buffer; }
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;
};

// Baseline, YCbCr, 8 bits; `rowAt` gives the Format_RGB32 rows in order.
bool compressRows(JpegEncoder& e, QSize size, const JpegRowSupplier& rowAt, int quality) {
    if (setjmp(e.err.jump))
        return false;
    j_compress_ptr cinfo = &e.cinfo;
    jpeg_create_compress(cinfo); // clears the struct except err
    cinfo->dest = &e.dest.pub;
    cinfo->image_width = JDIMENSION(size.width());
    cinfo->image_height = JDIMENSION(size.height());
    cinfo->input_components = 4;
    cinfo->in_color_space = kRgb32Space;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, /*force_baseline=*/TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg never writes through the input rows.
        auto row = const_cast<JSAMPROW>(rowAt(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

// The rows compressed into `out`.
Result<void> compressInto(QSize size, const JpegRowSupplier& rowAt, QIODevice& out, int quality) {
    JpegEncoder encoder;
    if (!compressRows(encoder, size, rowAt, qBound(1, quality, 100)))
        return codec::codecFailure(Text::tr("Erreur de compression JPEG (%1).")
                                       .arg(QString::fromUtf8(encoder.err.message)));
    const auto length = qint64(encoder.size());
    if (out.write(reinterpret_cast<const char*>(encoder.dest.data), length) != length)
        return codec::codecFailure(Text::tr("Erreur d'écriture : %1").arg(out.errorString()));
    return {};
}

// The page or photo compressed into `out`.
Result<void> compressInto(const QImage& image, QIODevice& out, int quality) {
    if (image.isNull())
        return codec::codecFailure(Text::tr("Aucune image à enregistrer."));
    const QImage rgb = flattenOnto(image, Qt::white);
    return compressInto(
        rgb.size(), [&rgb](int y) { return rgb.constScanLine(y); }, out, quality);
}

} // namespace

Result<void> encodeJpeg(const QImage& image, QIODevice& out, int quality) {
    return compressInto(image, out, quality);
}

Result<void> encodeJpegRows(QSize size, const JpegRowSupplier& rowAt, QIODevice& out, int quality) {
    if (size.isEmpty())
        return codec::codecFailure(Text::tr("Aucune image à enregistrer."));
    return compressInto(size, rowAt, out, quality);
}

Result<void> encodeJpegFile(const QImage& image, const QString& path, int quality) {
    return codec::saveAtomically(path,
                                 [&](QIODevice& out) { return compressInto(image, out, quality); });
}

} // namespace vizaro
