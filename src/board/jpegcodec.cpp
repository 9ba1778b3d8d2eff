// JPEG decoding and encoding through libjpeg-turbo's libjpeg API.
//
// libjpeg reports a fatal error by calling error_exit, which by default ends the process. Ours
// records the message and longjmps back to the setjmp of the stage that called into libjpeg.
// A longjmp skips destructors, so every stage that can be jumped out of (readHeader,
// decodeRows, compressRows) touches only C data between its setjmp and its return: the QImage
// and the buffers it fills are owned by the caller, created before the stage starts, and
// outlive the jump. The libjpeg handles themselves live in RAII holders in the caller too.
#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace vizaro {
namespace {

// 32-bit pixels laid out as QImage::Format_RGB32 in memory. The A variants (not X) make
// libjpeg set the fourth byte to 0xFF, as Format_RGB32 requires.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_ARGB;
#endif

// A progressive file of thousands of tiny scans can burn seconds of CPU without any warning;
// real encoders write about ten. The same limit as libjpeg-turbo's own tools.
constexpr int kMaxProgressiveScans = 500;
// The work of the scans, in blocks of 8 x 8 coefficients: every scan walks every block of the
// components it carries, even when its data is a few bytes of end-of-band runs, so the cost of
// a file is its scans times its blocks, not its size in bytes. A 150-megapixel photo in 4:4:4
// colour with a usual progression (fourteen passes over a component's blocks) costs about
// 33 million; a baseline photo, its blocks once.
constexpr qint64 kMaxScanBlocks = 80'000'000;
// Ceiling for libjpeg's own working memory (the coefficients of a progressive or multi-scan
// image are held whole: 128 bytes a block; 450 MB for a 150-megapixel photo in 4:2:0 colour).
constexpr long kMaxLibjpegMemory = 500'000'000L;

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The data ended before the first row of blocks was complete: nothing of the photo would
    // show, only libjpeg's grey filling.
    bool endedBeforeFirstRow;
    bool sawEndOfData;
};

void recordAndJump(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (corrupt data patched over by libjpeg) are counted, never printed.
void noteWarning(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // Only the first end of the data tells where the picture stopped (libjpeg then feeds
    // itself an end marker); warnings met before it, such as stray bytes between two
    // segments, change nothing to that.
    if (cinfo->is_decompressor && err->pub.msg_code == JWRN_JPEG_EOF && !err->sawEndOfData) {
        auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
        err->sawEndOfData = true;
        err->endedBeforeFirstRow = dinfo->input_scan_number <= 1 && dinfo->input_iMCU_row == 0;
    }
    ++err->pub.num_warnings;
}

void installErrorManager(JpegErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = recordAndJump;
    err.pub.emit_message = noteWarning;
    err.message[0] = '\0';
    err.endedBeforeFirstRow = false;
    err.sawEndOfData = false;
}

struct ScanLimit {
    jpeg_progress_mgr pub;
    JpegErrorManager* err;
    int chargedScan;   // the last scan whose blocks were counted
    qint64 scanBlocks; // the blocks of every scan started so far
};

// libjpeg calls it before each row of blocks it reads, so a scan is charged as soon as its
// header is read, before any of its data is decoded.
void refuseEndlessScans(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* limit = reinterpret_cast<ScanLimit*>(common->progress);
    if (cinfo->progressive_mode && cinfo->input_scan_number > kMaxProgressiveScans) {
        std::snprintf(limit->err->message, sizeof limit->err->message,
                      "more than %d progressive scans", kMaxProgressiveScans);
        std::longjmp(limit->err->jump, 1);
    }
    if (cinfo->input_scan_number != limit->chargedScan) {
        limit->chargedScan = cinfo->input_scan_number;
        for (int i = 0; i < cinfo->comps_in_scan; ++i) {
            const jpeg_component_info* component = cinfo->cur_comp_info[i];
            limit->scanBlocks += qint64(component->width_in_blocks) * component->height_in_blocks;
        }
        if (limit->scanBlocks > kMaxScanBlocks) {
            std::snprintf(limit->err->message, sizeof limit->err->message,
                          "too much work in %d scans", cinfo->input_scan_number);
            std::longjmp(limit->err->jump, 1);
        }
    }
}

// One decompression job; jpeg_destroy_decompress is safe on a never-created (zeroed) struct.
struct JpegDecoder {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};
    ScanLimit limit{};

    JpegDecoder() {
        installErrorManager(err);
        cinfo.err = &err.pub;
        limit.pub.progress_monitor = refuseEndlessScans;
        limit.err = &err;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;
};

bool readHeader(JpegDecoder& d, const unsigned char* data, unsigned long size) {
    if (setjmp(d.err.jump))
        return false;
    jpeg_create_decompress(&d.cinfo); // clears the struct except err
    d.cinfo.progress = &d.limit.pub;
    d.cinfo.mem->max_memory_to_use = kMaxLibjpegMemory;
    jpeg_mem_src(&d.cinfo, data, size);
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

// The output size at the scale 1/denominator (1, 2, 4 or 8) libjpeg would give.
bool scaledSize(JpegDecoder& d, int denominator, JDIMENSION* width, JDIMENSION* height) {
    if (setjmp(d.err.jump))
        return false;
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = unsigned(denominator);
    jpeg_calc_output_dimensions(&d.cinfo);
    *width = d.cinfo.output_width;
    *height = d.cinfo.output_height;
    return true;
}

// For a picture only shown at `target`: the smallest DCT scaling (1/8, 1/4, 1/2) whose picture
// is not below the target either way; full size without a target or when none fits.
void chooseScale(JpegDecoder& d, QSize target) {
    int chosen = 1;
    if (target.width() > 0 && target.height() > 0) {
        for (int denominator : {8, 4, 2}) {
            JDIMENSION width = 0, height = 0;
            if (scaledSize(d, denominator, &width, &height) && qint64(width) >= target.width() &&
                qint64(height) >= target.height()) {
                chosen = denominator;
                break;
            }
        }
    }
    d.cinfo.scale_num = 1;
    d.cinfo.scale_denom = unsigned(chosen);
}

// Decodes every scanline into `bits` (rows of `bytesPerLine`, four bytes per pixel), at the
// output size `width` x `height` set by the scaling.
bool decodeRows(JpegDecoder& d, J_COLOR_SPACE space, unsigned char* bits, size_t bytesPerLine,
                JDIMENSION width, JDIMENSION height) {
    if (setjmp(d.err.jump))
        return false;
    j_decompress_ptr cinfo = &d.cinfo;
    cinfo->out_color_space = space;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != width || cinfo->output_height != height ||
        cinfo->output_components != 4) {
        std::snprintf(d.err.message, sizeof d.err.message, "unexpected output layout");
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = bits + size_t(cinfo->output_scanline) * bytesPerLine;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) {
            std::snprintf(d.err.message, sizeof d.err.message, "no scanline");
            return false;
        }
    }
    return true;
}

bool isCmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// CMYK samples as libjpeg hands them, to RGB in place. Adobe writers store inverted values
// (0 = full ink), which is what saw_Adobe_marker tells; other files are inverted first.
void cmykToRgb32(QImage& image, bool adobeInverted) {
    for (int y = 0; y < image.height(); ++y) {
        uchar* p = image.scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(p);
        for (int x = 0; x < image.width(); ++x, p += 4) {
            int c = p[0], m = p[1], yellow = p[2], k = p[3];
            if (!adobeInverted) {
                c = 255 - c;
                m = 255 - m;
                yellow = 255 - yellow;
                k = 255 - k;
            }
            out[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (yellow * k + 127) / 255);
        }
    }
}

// Reads the header of the JPEG held in `bytes` (which outlive the decoder) and checks its
// dimensions against the decoders' limit.
Result<QSize> readCheckedHeader(JpegDecoder& decoder, const QByteArray& bytes,
                                const QString& path) {
    const QString format = QStringLiteral("JPEG");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (!readHeader(decoder, data, static_cast<unsigned long>(bytes.size())))
        return codec::codecFailure(codec::undecodableMessage(format, path, decoder.err.message));
    return codec::checkedSize(format, path, decoder.cinfo.image_width, decoder.cinfo.image_height);
}

} // namespace

Result<QSize> jpegDataSize(const QByteArray& bytes, const QString& path) {
    JpegDecoder decoder;
    return readCheckedHeader(decoder, bytes, path);
}

Result<QImage> decodeJpegFile(const QString& path, QSize target) {
    const Result<QByteArray> file = codec::readPhotoBytes(path);
    if (!file)
        return file.error();
    return decodeJpegData(*file, path, target);
}

Result<QImage> decodeJpegData(const QByteArray& bytes, const QString& path, QSize target) {
    const QString format = QStringLiteral("JPEG");

    JpegDecoder decoder;
    if (const Result<QSize> size = readCheckedHeader(decoder, bytes, path); !size)
        return size.error();

    chooseScale(decoder, target);
    JDIMENSION outWidth = 0, outHeight = 0;
    if (!scaledSize(decoder, int(decoder.cinfo.scale_denom), &outWidth, &outHeight))
        return codec::codecFailure(codec::undecodableMessage(format, path, decoder.err.message));
    QImage image(int(outWidth), int(outHeight), QImage::Format_RGB32);
    if (image.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));

    // A photo libjpeg decodes with warnings (truncated or damaged data, patched over in grey)
    // still shows; a fatal error, or data that ends before a single row, refuses it.
    const bool cmyk = isCmyk(decoder.cinfo.jpeg_color_space);
    if (!decodeRows(decoder, cmyk ? JCS_CMYK : kRgb32Space, image.bits(),
                    size_t(image.bytesPerLine()), outWidth, outHeight))
        return codec::codecFailure(codec::undecodableMessage(format, path, decoder.err.message));
    if (decoder.err.endedBeforeFirstRow)
        return codec::codecFailure(codec::undecodableMessage(format, path, "no image data"));
    if (cmyk)
        cmykToRgb32(image, decoder.cinfo.saw_Adobe_marker);
    return image;
}

namespace {

// Copies the sampled columns of one decoded row (four bytes per pixel) into an output row.
void sampleRow(const unsigned char* row, const int* columns, size_t columnCount,
               unsigned char* out) {
    const auto* in = reinterpret_cast<const quint32*>(row);
    auto* to = reinterpret_cast<quint32*>(out);
    for (size_t i = 0; i < columnCount; ++i)
        to[i] = in[columns[i]];
}

// True when the first component has the largest sampling factors and every other component the
// smallest (4:4:4, 4:2:2, 4:2:0, 4:4:0, 4:1:1, greyscale).
bool firstComponentSampledFinest(j_decompress_ptr cinfo) {
    for (int c = 0; c < cinfo->num_components; ++c) {
        const jpeg_component_info& component = cinfo->comp_info[c];
        const bool expected = c == 0 ? component.h_samp_factor == cinfo->max_h_samp_factor &&
                                           component.v_samp_factor == cinfo->max_v_samp_factor
                                     : component.h_samp_factor == 1 && component.v_samp_factor == 1;
        if (!expected)
            return false;
    }
    return true;
}

// True when libjpeg-turbo's jpeg_skip_scanlines lands exactly on the row asked for. It does in
// the layouts cameras write: the first component sampled finest and every other one the
// coarsest (4:4:4, 4:2:2, 4:2:0, 4:4:0, 4:1:1, greyscale), and either one row per sample row or
// two upsampled smoothly with context rows. Where two rows come from one sample row without
// context rows (grey sampled 2 x 2, 4:1:0, 4:2:0 whose chroma is at most 2 wide, which is
// upsampled plainly), libjpeg-turbo 2.1.5 returns, after a skip that ends inside a pair, a row
// held from before: there the rows are read and dropped instead.
bool skipIsExact(j_decompress_ptr cinfo) {
    if (!firstComponentSampledFinest(cinfo))
        return false;
    if (cinfo->max_v_samp_factor == 1)
        return true;
    if (cinfo->num_components == 1 || cinfo->max_v_samp_factor != 2 || cinfo->max_h_samp_factor > 2)
        return false;
    const JDIMENSION chromaWidth = (cinfo->image_width + JDIMENSION(cinfo->max_h_samp_factor) - 1) /
                                   JDIMENSION(cinfo->max_h_samp_factor);
    return cinfo->do_fancy_upsampling && chromaWidth > 2;
}

// Decodes the rows listed in `rows` (non-decreasing) through the one-row buffer `row` and
// writes their sampled columns into the output rows `out` (`outBytesPerLine` apart); the rows
// between them are skipped without colour conversion. The picture's last row is decoded too,
// so that the data is read to its end as a whole decode would read it.
bool decodeSampledRows(JpegDecoder& d, J_COLOR_SPACE space, const int* rows, size_t rowCount,
                       const int* columns, size_t columnCount, unsigned char* row,
                       unsigned char* out, size_t outBytesPerLine) {
    if (setjmp(d.err.jump))
        return false;
    j_decompress_ptr cinfo = &d.cinfo;
    cinfo->out_color_space = space;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != cinfo->image_width || cinfo->output_height != cinfo->image_height ||
        cinfo->output_components != 4) {
        std::snprintf(d.err.message, sizeof d.err.message, "unexpected output layout");
        return false;
    }
    // libjpeg skips rows only in the layouts cameras write; with any other (a colour component
    // sampled more finely than the first one) its skipping can run through billions of rows,
    // or land on a wrong row (skipIsExact), so the rows are read and dropped instead.
    const bool canSkip = skipIsExact(cinfo);
    const auto readRow = [&](JDIMENSION wanted) {
        if (canSkip && cinfo->output_scanline < wanted)
            jpeg_skip_scanlines(cinfo, wanted - cinfo->output_scanline);
        JSAMPROW target = row;
        while (cinfo->output_scanline < wanted)
            if (jpeg_read_scanlines(cinfo, &target, 1) != 1)
                return false;
        return cinfo->output_scanline == wanted && jpeg_read_scanlines(cinfo, &target, 1) == 1;
    };
    size_t j = 0;
    while (j < rowCount) {
        const auto wanted = JDIMENSION(rows[j]);
        if (!readRow(wanted)) {
            std::snprintf(d.err.message, sizeof d.err.message, "no scanline");
            return false;
        }
        for (; j < rowCount && JDIMENSION(rows[j]) == wanted; ++j)
            sampleRow(row, columns, columnCount, out + j * outBytesPerLine);
    }
    if (cinfo->output_scanline < cinfo->output_height && !readRow(cinfo->output_height - 1)) {
        std::snprintf(d.err.message, sizeof d.err.message, "no scanline");
        return false;
    }
    return true;
}

} // namespace

namespace codec {

Result<FittedPhoto> fitJpegFile(const QString& path, QSize area, QColor background) {
    const Result<QByteArray> file = codec::readPhotoBytes(path);
    if (!file)
        return file.error();
    return fitJpegData(*file, path, area, background);
}

Result<FittedPhoto> fitJpegData(const QByteArray& bytes, const QString& path, QSize area, QColor) {
    const QString format = QStringLiteral("JPEG");

    JpegDecoder decoder;
    const Result<QSize> size = readCheckedHeader(decoder, bytes, path);
    if (!size)
        return size.error();
    const qint64 width = size->width();
    const qint64 height = size->height();

    // The photo is placed upright; its stored rows and columns are read, then the grid of
    // samples is turned.
    const int orientation = exifOrientation(bytes);
    const QSize stored{int(width), int(height)};
    const PhotoSampling sampling = photoSampling(orientedSize(stored, orientation), area);
    FittedPhoto fitted;
    fitted.topLeft = sampling.target.topLeft();
    if (sampling.isEmpty())
        return fitted; // nothing of it would show

    const PhotoSampling read = codec::storedSampling(sampling, stored, orientation);
    fitted.pixels = QImage(read.drawnSize(), QImage::Format_RGB32);
    std::vector<unsigned char> row(size_t(width) * 4);
    const bool cmyk = isCmyk(decoder.cinfo.jpeg_color_space);
    if (fitted.pixels.isNull())
        return codec::codecFailure(codec::outOfMemoryMessage(path));
    if (!decodeSampledRows(decoder, cmyk ? JCS_CMYK : kRgb32Space, read.rows.data(),
                           read.rows.size(), read.columns.data(), read.columns.size(), row.data(),
                           fitted.pixels.bits(), size_t(fitted.pixels.bytesPerLine())))
        return codec::codecFailure(codec::undecodableMessage(format, path, decoder.err.message));
    if (decoder.err.endedBeforeFirstRow)
        return codec::codecFailure(codec::undecodableMessage(format, path, "no image data"));
    if (cmyk)
        cmykToRgb32(fitted.pixels, decoder.cinfo.saw_Adobe_marker);
    if (orientation != kOrientationUpright) {
        fitted.pixels = applyOrientation(fitted.pixels, orientation);
        if (fitted.pixels.isNull())
            return codec::codecFailure(codec::outOfMemoryMessage(path));
    }
    return fitted;
}

} // namespace codec

namespace {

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
        return codec::codecFailure(QStringLiteral("Erreur de compression JPEG (%1).")
                                       .arg(QString::fromUtf8(encoder.err.message)));
    const auto length = qint64(encoder.size());
    if (out.write(reinterpret_cast<const char*>(encoder.dest.data), length) != length)
        return codec::codecFailure(QStringLiteral("Erreur d'écriture : %1").arg(out.errorString()));
    return {};
}

// The page or photo compressed into `out`.
Result<void> compressInto(const QImage& image, QIODevice& out, int quality) {
    if (image.isNull())
        return codec::codecFailure(QStringLiteral("Aucune image à enregistrer."));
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
        return codec::codecFailure(QStringLiteral("Aucune image à enregistrer."));
    return compressInto(size, rowAt, out, quality);
}

Result<void> encodeJpegFile(const QImage& image, const QString& path, int quality) {
    return codec::saveAtomically(path,
                                 [&](QIODevice& out) { return compressInto(image, out, quality); });
}

} // namespace vizaro
