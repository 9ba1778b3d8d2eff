// The board's sampled decoding of a PNG: the photo placed upright in its cell, only the stored
// rows and columns the cell shows kept (interlaced pictures through their seven passes),
// flattened onto the background, then turned.
#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"
#include "board/pngcodec_internal.h"

#include <csetjmp>
#include <new>
#include <png.h>
#include <vector>

namespace vizaro {

using namespace pngshared;

namespace {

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

} // namespace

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

} // namespace vizaro
