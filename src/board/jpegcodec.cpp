// JPEG decoding through libjpeg-turbo's libjpeg API: a JPEG's header and size, and the picture
// decoded whole or at a reduced size with libjpeg's DCT scaling. It also holds what the other
// parts of the codec share (jpegcodec_internal.h): the error manager, the limits on what one
// file may cost, the header reading and the CMYK conversion. The board's sampled decoding is in
// jpegcodec_sampled.cpp, the encoder in jpegcodec_encode.cpp.
#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "board/jpegcodec_internal.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace vizaro {

using namespace jpegshared;

namespace {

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

} // namespace

namespace jpegshared {

void installErrorManager(JpegErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = recordAndJump;
    err.pub.emit_message = noteWarning;
    err.message[0] = '\0';
    err.endedBeforeFirstRow = false;
    err.sawEndOfData = false;
}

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

} // namespace jpegshared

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

} // namespace vizaro
