#include "board/photosampling.h"

#include "board/exiforientation.h"
#include "board/imagecodecs.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace vizaro {

namespace {

// The source positions of a nearest-pixel stretch of `source` pixels over `target` pixels, in
// the 16.16 fixed point of Qt's raster engine: a step of trunc(65536 * source / target), the
// first sample half a step in (rounded up, minus one). Truncating the step keeps the last
// position inside the source; were it ever to fall beyond, that column or row would not be
// drawn, as the painter leaves it.
std::vector<int> stretchPositions(int source, int target) {
    std::vector<int> positions;
    if (source <= 0 || target <= 0)
        return positions;
    const qreal factor = qreal(source) / qreal(target);
    const auto step = quint32(int(0x00010000 * factor));
    const auto first = quint32(qCeil(qreal(0.5) * factor * 65536) - 1);
    int count = target;
    if (int((first + step * quint32(count - 1)) >> 16) >= source)
        --count;
    positions.reserve(size_t(std::max(count, 0)));
    quint32 position = first;
    for (int i = 0; i < count; ++i, position += step)
        positions.push_back(int(position >> 16));
    return positions;
}

} // namespace

PhotoSampling photoSampling(QSize photo, QSize area) {
    PhotoSampling sampling;
    const int w = photo.width();
    const int h = photo.height();
    if (w <= 0 || h <= 0 || area.isEmpty())
        return sampling;
    const double scale = std::min((long double)area.width() / w, (long double)area.height() / h);
    const int dw = int(std::trunc(w * (long double)scale));
    const int dh = int(std::trunc(h * (long double)scale));
    sampling.target = QRect(QPoint((area.width() - dw) / 2, (area.height() - dh) / 2),
                            QPoint((area.width() + dw) / 2 - 1, (area.height() + dh) / 2 - 1));
    if (sampling.target.isEmpty())
        return sampling;
    sampling.columns = stretchPositions(w, sampling.target.width());
    sampling.rows = stretchPositions(h, sampling.target.height());
    return sampling;
}

Result<FittedPhoto> fitPhotoFile(const QString& path, QSize area, QColor background) {
    return IsPngFile(path) ? codec::fitPngFile(path, area, background)
                           : codec::fitJpegFile(path, area, background);
}

Result<FittedPhoto> fitPhotoData(const QByteArray& bytes, const QString& path, QSize area,
                                 QColor background) {
    return hasPngSignature(bytes) ? codec::fitPngData(bytes, path, area, background)
                                  : codec::fitJpegData(bytes, path, area, background);
}

namespace codec {

PhotoSampling storedSampling(const PhotoSampling& upright, QSize stored, int orientation) {
    if (orientation < 2 || orientation > 8)
        return upright;
    const bool swaps = orientationSwapsSides(orientation);
    PhotoSampling read;
    read.target = upright.target;
    // Each stored coordinate follows one upright coordinate only, forwards or backwards.
    const auto storedX = [&](int u, int v) {
        return storedPixelOf({u, v}, stored, orientation).x();
    };
    const auto storedY = [&](int u, int v) {
        return storedPixelOf({u, v}, stored, orientation).y();
    };
    for (int column : upright.columns)
        (swaps ? read.rows : read.columns)
            .push_back(swaps ? storedY(column, 0) : storedX(column, 0));
    for (int row : upright.rows)
        (swaps ? read.columns : read.rows).push_back(swaps ? storedX(0, row) : storedY(0, row));
    std::sort(read.columns.begin(), read.columns.end());
    std::sort(read.rows.begin(), read.rows.end());
    return read;
}

} // namespace codec

} // namespace vizaro
