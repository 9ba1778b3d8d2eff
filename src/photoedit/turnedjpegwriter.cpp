#include "photoedit/turnedjpegwriter.h"

#include "board/imagecodecs.h"

#include <QCoreApplication>
#include <new>
#include <vector>

namespace vizaro {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(TurnedJpegWriter)
};

// Rows of the turned picture gathered at a time: 16 pixels of a source row are one 64-byte run.
constexpr int kStripRows = 16;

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

} // namespace

Result<void> encodeTurnedJpeg(const QImage& picture, TurnDirection direction, QIODevice& out,
                              int quality) {
    if (picture.isNull() || picture.format() != QImage::Format_RGB32)
        return Failure{Text::tr("Aucune image opaque à enregistrer."), {}};
    std::vector<quint32> strip;
    try {
        strip.resize(size_t(kStripRows) * size_t(picture.height()));
    } catch (const std::bad_alloc&) {
        return Failure{Text::tr("Mémoire insuffisante pour l'encodage JPEG."), {}};
    }
    // The turned picture is picture.height() wide and picture.width() high; its rows are asked
    // for in order, a strip of them gathered at a time.
    const QSize turned(picture.height(), picture.width());
    return encodeJpegRows(
        turned,
        [&](int y) {
            const int first = y - y % kStripRows;
            if (y == first)
                gatherStrip(picture, direction, first, qMin(kStripRows, turned.height() - first),
                            strip.data());
            return reinterpret_cast<const uchar*>(strip.data() +
                                                  qsizetype(y - first) * turned.width());
        },
        out, quality);
}

} // namespace vizaro
