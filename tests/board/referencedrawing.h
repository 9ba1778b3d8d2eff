#pragma once
// The board's photo drawing done the plain way, as the reference the sampled decoding must
// match pixel for pixel: the whole photo decoded at full size, transparency flattened, then
// stretched into its rectangle by QPainter's nearest-pixel drawing.
#include "board/boardgeneration.h"
#include "board/boardlayout.h"
#include "board/imagecodecs.h"
#include "board/jpeg2pdf.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace reference {

// The rectangle a w x h photo is stretched to in `area`.
inline QRect photoTarget(QSize photo, QSize area) {
    const int w = photo.width();
    const int h = photo.height();
    const double scale = std::min((long double)area.width() / w, (long double)area.height() / h);
    const int dw = int(std::trunc(w * (long double)scale));
    const int dh = int(std::trunc(h * (long double)scale));
    return QRect(QPoint((area.width() - dw) / 2, (area.height() - dh) / 2),
                 QPoint((area.width() + dw) / 2 - 1, (area.height() + dh) / 2 - 1));
}

// `photo` (already decoded) stretched into the area by QPainter.
inline void drawDecoded(QPainter& painter, QImage photo, QSize area, QColor background) {
    if (photo.isNull() || photo.width() <= 0 || photo.height() <= 0)
        return;
    if (photo.hasAlphaChannel())
        photo = vizaro::flattenOnto(photo, background);
    const QRect target = photoTarget(photo.size(), area);
    if (target.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(target, photo);
}

inline vizaro::PhotoPainter photoFromFile(const QString& path, QColor background) {
    return [path, background](QPainter& painter, const QSize& area) {
        const vizaro::Result<QImage> decoded = vizaro::decodePhotoFile(path);
        drawDecoded(painter, decoded ? *decoded : QImage(), area, background);
    };
}

inline QImage cell(const vizaro::GridLayout& grid, const vizaro::PhotoPairing& pair,
                   bool ignoreFirstName, const QString& photoPath, QColor background) {
    return vizaro::RenderCell(grid.cellWidth, grid.cellHeight, pair.name, pair.firstName,
                              ignoreFirstName, background, photoFromFile(photoPath, background));
}

// The whole board, one cell after the other with the reference drawing.
inline QImage board(const vizaro::BoardSettings& settings, const QStringList& photoFiles,
                    const QList<QStringList>& rows, double ratio) {
    QImage page = vizaro::CreatePage(settings.Orientation == vizaro::PageOrientation::Landscape);
    const int s =
        vizaro::DrawHeading(page, vizaro::trimLowCodes(settings.Title),
                            vizaro::trimLowCodes(settings.Subtitle), settings.TitleFontName);
    const vizaro::GridLayout grid = vizaro::ComputeGrid(
        page.width() - (2 * page.width()) / 40, page.height() - s, int(photoFiles.size()), ratio);
    const QList<vizaro::PhotoPairing> pairs = vizaro::pairPhotos(settings, photoFiles, rows);
    for (int i = 0; i < pairs.size(); ++i) {
        const QString path = settings.PhotoFolder + u'/' + pairs[i].photoFile;
        vizaro::PlaceCell(
            page, grid, i, s,
            cell(grid, pairs[i], settings.IgnoreFirstName, path, settings.PhotoBackground));
    }
    return page;
}

// The board saved by the extension of `path`, as the pipeline saves it.
inline bool save(const QImage& page, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"jpg" || suffix == u"jpeg")
        return vizaro::encodeJpegFile(page, path, 90).ok();
    if (suffix == u"png")
        return vizaro::encodePngFile(page, path).ok();
    if (suffix == u"pdf") {
        QBuffer jpeg;
        jpeg.open(QIODevice::ReadWrite);
        if (!vizaro::encodeJpeg(page, jpeg, 90))
            return false;
        jpeg.seek(0);
        return vizaro::WriteJpegPdf(jpeg, path).ok();
    }
    return vizaro::encodeBmpFile(page, path).ok();
}

} // namespace reference
