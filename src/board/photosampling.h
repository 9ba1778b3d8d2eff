#pragma once
// Fitting a photo into a cell's photo area without holding the whole picture: the board draws a
// photo by nearest-pixel stretching, so only a few of its rows and columns ever reach the page.
// The decoders read the photo row by row and keep just those, straight into the fitted pixels.
#include "roster/result.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace vizaro {

// Where a photo of a given size lands in a photo area, and which of its pixels it shows there.
// `columns[i]` is the photo column drawn at target column target.left() + i, `rows[j]` the photo
// row drawn at target row target.top() + j. A stretch may leave the target's last column or row
// undrawn (the area's background shows there), so `columns` or `rows` can be one shorter than
// the target. Both are non-decreasing.
struct PhotoSampling {
    QRect target;
    std::vector<int> columns;
    std::vector<int> rows;
    bool isEmpty() const { return columns.empty() || rows.empty(); }
    QSize drawnSize() const { return {int(columns.size()), int(rows.size())}; }
};

// The photo (`photo`, in pixels) fitted into `area`, keeping its proportions and centred: scale
// the smaller of area/photo each way, kept as a double, sizes truncated; then the pixels a
// nearest-pixel stretch without smoothing picks, as QPainter::drawImage does on a 32-bit image.
PhotoSampling photoSampling(QSize photo, QSize area);

// A photo reduced to the pixels it shows in a photo area: `pixels` (Format_RGB32, transparency
// already blended over the area's background) goes at `topLeft` of the area. A photo too small
// to show anything gives a null `pixels`.
struct FittedPhoto {
    QImage pixels;
    QPoint topLeft;
};

// Decodes the photo at `path` (PNG when IsPngFile, JPEG otherwise) and keeps only the pixels
// it shows in `area`, reading its rows through a buffer of one row: the result is the same as
// decoding it whole with decodePhotoFile (upright, by its EXIF orientation) and stretching it
// into the area, without ever holding the whole picture (an interlaced PNG holds the whole of
// the rows that show until its last pass). The same photos are refused as by decodePhotoFile,
// but for one that shows nothing in the area (too small for it): that one is not read beyond its
// header, and gives a null `pixels` even when the rest of it is damaged.
Result<FittedPhoto> fitPhotoFile(const QString& path, QSize area, QColor background);
// The same for a file's bytes already in memory; `path` only names the picture in a failure.
Result<FittedPhoto> fitPhotoData(const QByteArray& bytes, const QString& path, QSize area,
                                 QColor background);

// The blend of one pixel over `background`, as flattenOnto does it.
inline QRgb flattenPixel(QRgb pixel, QColor background) {
    const int a = qAlpha(pixel);
    const auto blend = [a](int value, int under) {
        return (value * a + under * (255 - a) + 127) / 255;
    };
    return qRgb(blend(qRed(pixel), background.red()), blend(qGreen(pixel), background.green()),
                blend(qBlue(pixel), background.blue()));
}

namespace codec {
// The rows and columns of the STORED picture (of `stored` pixels) to read for `upright`, the
// sampling of the upright picture of a photo whose EXIF orientation is `orientation`, each list
// in increasing order. The grid of those samples, itself turned by `orientation`
// (applyOrientation), is the upright sampling's picture. `upright` itself for orientation 1.
PhotoSampling storedSampling(const PhotoSampling& upright, QSize stored, int orientation);

// The decoders' halves of fitPhotoFile.
Result<FittedPhoto> fitJpegFile(const QString& path, QSize area, QColor background);
Result<FittedPhoto> fitPngFile(const QString& path, QSize area, QColor background);
// The same for a file's bytes already in memory; `path` only names the picture in a failure.
Result<FittedPhoto> fitJpegData(const QByteArray& bytes, const QString& path, QSize area,
                                QColor background);
Result<FittedPhoto> fitPngData(const QByteArray& bytes, const QString& path, QSize area,
                               QColor background);
} // namespace codec

} // namespace vizaro
