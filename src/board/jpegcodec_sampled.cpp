// The board's sampled decoding of a JPEG: the photo placed upright in its cell, only the stored
// rows and columns the cell shows decoded (the rows between them skipped where libjpeg skips
// exactly), then the small grid of samples turned.
#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/jpegcodec_internal.h"
#include "board/photosampling.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace vizaro {

using namespace jpegshared;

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

} // namespace vizaro
