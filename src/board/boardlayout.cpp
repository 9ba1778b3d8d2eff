#include "board/boardlayout.h"

#include "board/imagecodecs.h"
#include "board/photosampling.h"
#include "roster/textrules.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace vizaro {

namespace {

// 96 pixels per inch, in dots per metre, for every image the board draws on.
constexpr int kDotsPerMetre = 3780;
constexpr int kPixelsPerInch = 96;
// A safety net for the font growth loops; real text stops growing long before.
constexpr int kLargestFontSize = 2000;

QImage whiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    image.fill(Qt::white);
    return image;
}

// `face` at `points`, whose em height is the nearest whole number of pixels at 96 per inch.
QFont fontAt(const QString& face, int points, bool bold) {
    QFont font(face);
    font.setPixelSize(std::max(1, int(std::lround(points * kPixelsPerInch / 72.0))));
    font.setBold(bold);
    return font;
}

struct TextExtent {
    int width = 0;
    int height = 0; // ascent plus descent, whatever the letters
};

TextExtent measure(const QFont& font, const QString& text, const QPaintDevice* device) {
    const QFontMetrics metrics(font, device);
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

// Grows from `start` points while `fits` holds, then steps back one point: the largest size
// that fitted, or start - 1 when even `start` does not.
int largestFittingSize(int start, const std::function<bool(int)>& fits) {
    int size = start;
    while (size < kLargestFontSize && fits(size))
        ++size;
    return size - 1;
}

// Black text with its top-left corner at (x, y); `twice` draws it again one pixel to the right
// and one pixel lower, which thickens it.
void drawText(QPainter& painter, const QFont& font, const QString& text, int x, int y,
              bool twice = false) {
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int baseline = y + QFontMetrics(font, painter.device()).ascent();
    painter.drawText(x, baseline, text);
    if (twice)
        painter.drawText(x + 1, baseline + 1, text);
}

// A black line `thickness` pixels wide on the inner edge of `rect`.
void outline(QPainter& painter, const QRect& rect, int thickness = 1) {
    const int t = std::min({thickness, rect.width(), rect.height()});
    painter.fillRect(rect.left(), rect.top(), rect.width(), t, Qt::black);
    painter.fillRect(rect.left(), rect.bottom() - t + 1, rect.width(), t, Qt::black);
    painter.fillRect(rect.left(), rect.top(), t, rect.height(), Qt::black);
    painter.fillRect(rect.right() - t + 1, rect.top(), t, rect.height(), Qt::black);
}

// A blank picture at 96 pixels per inch: the device every text of the board is measured on
// (the page and the cells have that resolution too, so they measure alike).
QImage measuringDevice() {
    return whiteImage(1, 1);
}

TextPlacement placeText(const QString& text, const QFont& font, const TextExtent& extent, int x,
                        int y, bool thickened, const QPaintDevice* device) {
    TextPlacement placed;
    placed.text = text;
    placed.font = font;
    placed.topLeft = QPoint(x, y);
    placed.width = extent.width;
    placed.height = extent.height;
    placed.ascent = QFontMetrics(font, device).ascent();
    placed.thickened = thickened;
    return placed;
}

// One heading line centred on the page at height s, at the largest size below `maxSize` that
// keeps it within `maxWidth` and `maxHeight`. Returns its size and advances s by its height.
int layoutHeadingLine(HeadingLayout& heading, int pageWidth, const QString& face,
                      const QString& text, int maxSize, long double maxHeight, int& s,
                      const QPaintDevice* device) {
    const auto fontOf = [&](int size) { return fontAt(face, size, /*bold=*/true); };
    const int size = largestFittingSize(8, [&](int candidate) {
        if (candidate >= maxSize)
            return false;
        const TextExtent extent = measure(fontOf(candidate), text, device);
        return extent.width < usableWidth(pageWidth) && extent.height < maxHeight;
    });
    const QFont font = fontOf(size);
    const TextExtent extent = measure(font, text, device);
    heading.lines.append(placeText(
        text, font, extent, (usableWidth(pageWidth) - extent.width) / 2 + pageMargin(pageWidth), s,
        /*thickened=*/false, device));
    s += extent.height;
    return size;
}

// The largest size from 4 points up at which `text` stays narrower than the cell and lower than
// a tenth of its height.
QFont cellFont(const QString& text, bool bold, int cw, int ch, const QPaintDevice* cell) {
    const int size = largestFittingSize(4, [&](int candidate) {
        const TextExtent extent = measure(fontAt("Arial", candidate, bold), text, cell);
        return extent.width < cw && extent.height < ch / 10.0L;
    });
    return fontAt("Arial", size, bold);
}

void drawPlaced(QPainter& painter, const TextPlacement& placed, QPoint origin = {}) {
    drawText(painter, placed.font, placed.text, origin.x() + placed.topLeft.x(),
             origin.y() + placed.topLeft.y(), placed.thickened);
}

} // namespace

// The photo fitted into `area` (keeping its proportions, centred, nearest-pixel stretching),
// decoded through its sampled rows only.
bool drawCellPhoto(QPainter& painter, const QString& photoPath, const QSize& area,
                   QColor background) {
    const Result<FittedPhoto> photo = fitPhotoFile(photoPath, area, background);
    if (!photo)
        return false;
    if (photo->pixels.isNull())
        return true;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(photo->topLeft, photo->pixels);
    return true;
}

QImage CreatePage(bool landscape) {
    const QSize size = pageSize(landscape);
    return whiteImage(size.width(), size.height());
}

QSize pageSize(bool landscape) {
    return landscape ? QSize(1400, 990) : QSize(990, 1440);
}

int pageMargin(int pageWidth) {
    return pageWidth / 40;
}

int usableWidth(int pageWidth) {
    return pageWidth - (2 * pageWidth) / 40;
}

HeadingLayout layoutHeading(QSize page, const QString& title, const QString& subtitle,
                            const QString& face) {
    const QImage device = measuringDevice();
    const int pw = page.width();
    const int ph = page.height();
    HeadingLayout heading;
    int s = ph / 80;
    int titleSize = INT_MAX; // without a title the subtitle's size is unbounded
    if (!title.isEmpty())
        titleSize =
            layoutHeadingLine(heading, pw, face, title, INT_MAX, 2.0L * ph / 40, s, &device);
    if (!subtitle.isEmpty()) {
        s += ph / 80;
        layoutHeadingLine(heading, pw, face, subtitle, titleSize, 1.5L * ph / 40, s, &device);
    }
    heading.bottom = s;
    return heading;
}

int DrawHeading(QImage& page, const QString& title, const QString& subtitle, const QString& face) {
    const HeadingLayout heading = layoutHeading(page.size(), title, subtitle, face);
    drawHeadingLines(page, heading);
    return heading.bottom;
}

void drawHeadingLines(QImage& page, const HeadingLayout& heading) {
    QPainter painter(&page);
    for (const TextPlacement& line : heading.lines)
        drawPlaced(painter, line);
}

GridLayout ComputeGrid(int availableWidth, int availableHeight, int count, double ratio) {
    GridLayout best;
    // No room, no photos or no usable ratio (NaN included): no grid.
    if (!(ratio > 0) || count <= 0 || availableWidth <= 0 || availableHeight <= 0)
        return best;
    // Areas in 64 bits: no product of page-sized numbers can overflow.
    const qint64 area = qint64(availableWidth) * availableHeight;
    qint64 bestWaste = area;
    const long double r = ratio;
    for (int rows = 1; rows <= count; ++rows) {
        const int columns = (count + rows - 1) / rows;
        const int widthLimited = int(std::trunc((long double)availableWidth / columns));
        int cellWidth = 0;
        int cellHeight = 0;
        if ((long double)availableHeight > rows * (widthLimited / r)) {
            cellWidth = widthLimited;
            cellHeight = int(std::trunc(cellWidth / r));
        } else {
            cellHeight = int(std::trunc((long double)availableHeight / rows));
            cellWidth = int(std::trunc(cellHeight * r));
        }
        const qint64 waste = area - qint64(count) * cellWidth * cellHeight;
        if (waste < bestWaste) {
            best = {columns, rows, cellWidth, cellHeight};
            bestWaste = waste;
        }
    }
    return best;
}

QSize photoAreaSize(int cellWidth, int cellHeight, bool ignoreFirstName) {
    const int ch = cellHeight;
    return {cellWidth, (8 * ch) / 10 - ch / 100 + (ignoreFirstName ? ch / 10 : 0)};
}

QImage RenderCell(int cellWidth, int cellHeight, const QString& name, const QString& firstName,
                  bool ignoreFirstName, const QString& photoPath, QColor background) {
    return RenderCell(cellWidth, cellHeight, name, firstName, ignoreFirstName, background,
                      [&](QPainter& painter, const QSize& area) {
                          drawCellPhoto(painter, photoPath, area, background);
                      });
}

CellLayout layoutCell(int cellWidth, int cellHeight, const QString& name, const QString& firstName,
                      bool ignoreFirstName) {
    const QImage device = measuringDevice();
    const int cw = cellWidth;
    const int ch = cellHeight;
    CellLayout layout;
    layout.size = QSize(cw, ch);
    const QString shownFirstName = ignoreFirstName ? QString() : firstName;
    const int nameBandBottom = ch - ch / 10 - ch / 100;
    int b = ch; // the bottom of the free space

    // First name at the bottom, regular.
    if (!shownFirstName.isEmpty()) {
        const QFont font = cellFont(shownFirstName, /*bold=*/false, cw, ch, &device);
        const TextExtent extent = measure(font, shownFirstName, &device);
        layout.texts.append(placeText(shownFirstName, font, extent, (cw - extent.width) / 2,
                                      b - 1 - extent.height - ch / 100, /*thickened=*/true,
                                      &device));
        b = nameBandBottom;
    }
    // Family name, bold, centred in a band a tenth of the cell high that ends one pixel above b.
    if (!name.isEmpty()) {
        if (shownFirstName.isEmpty() && !ignoreFirstName)
            b = nameBandBottom;
        const QFont font = cellFont(name, /*bold=*/true, cw, ch, &device);
        const TextExtent extent = measure(font, name, &device);
        layout.texts.append(placeText(name, font, extent, (cw - extent.width) / 2,
                                      (ch / 10 - extent.height) / 2 + b - 1 - ch / 10,
                                      /*thickened=*/true, &device));
    }
    layout.photoArea = QRect(QPoint(0, 0), photoAreaSize(cw, ch, ignoreFirstName));
    layout.frameThickness = cellFrameThickness(cw);
    return layout;
}

int cellFrameThickness(int cellWidth) {
    // The cell frame is centred on the cell's outline: about half its width falls inside.
    const int frameWidth = std::max(2, cellWidth / 100);
    return (frameWidth + 1) / 2;
}

QImage RenderCell(int cellWidth, int cellHeight, const QString& name, const QString& firstName,
                  bool ignoreFirstName, QColor background, const PhotoPainter& paintPhoto) {
    if (cellWidth <= 0 || cellHeight <= 0)
        return {};
    const CellLayout layout = layoutCell(cellWidth, cellHeight, name, firstName, ignoreFirstName);
    QImage cell = whiteImage(cellWidth, cellHeight);
    QPainter painter(&cell);
    for (const TextPlacement& text : layout.texts)
        drawPlaced(painter, text);
    drawPhotoArea(painter, layout.photoArea, background, paintPhoto);
    outline(painter, cell.rect(), layout.frameThickness);
    return cell;
}

void drawPhotoArea(QPainter& painter, const QRect& area, QColor background,
                   const PhotoPainter& paintPhoto) {
    // Background colour, outlined, with the photo fitted in and outlined again.
    painter.fillRect(area, background);
    outline(painter, area);
    if (paintPhoto) {
        painter.save();
        painter.translate(area.topLeft());
        paintPhoto(painter, area.size());
        painter.restore();
    }
    outline(painter, area);
}

void redrawCellPhoto(QImage& page, const QRect& cell, const QSize& area, QColor background,
                     const PhotoPainter& paintPhoto) {
    QPainter painter(&page);
    painter.translate(cell.topLeft());
    const QRect areaInCell(QPoint(0, 0), area);
    painter.setClipRect(areaInCell);
    painter.fillRect(areaInCell, Qt::white); // the blank cell under a translucent background
    drawPhotoArea(painter, areaInCell, background, paintPhoto);
    // The cell frame runs along the area's top and sides.
    outline(painter, QRect(QPoint(0, 0), cell.size()), cellFrameThickness(cell.width()));
}

QPoint cellPosition(QSize page, const GridLayout& grid, int index, int s) {
    if (grid.columns <= 0 || index < 0)
        return {};
    return {(page.width() - grid.columns * grid.cellWidth) / 2 +
                (index % grid.columns) * grid.cellWidth,
            (page.height() - s - grid.rows * grid.cellHeight) / 2 + s +
                (index / grid.columns) * grid.cellHeight};
}

void PlaceCell(QImage& page, const GridLayout& grid, int index, int s, const QImage& cell) {
    if (grid.columns <= 0 || index < 0)
        return;
    const QPoint at = cellPosition(page.size(), grid, index, s);
    QPainter painter(&page);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, cell);
}

QRect BoardLayout::cellRect(int index) const {
    if (grid.isEmpty())
        return {};
    return QRect(cellPosition(page, grid, index, heading.bottom),
                 QSize(grid.cellWidth, grid.cellHeight));
}

QRect BoardLayout::photoAreaRect(int index) const {
    return QRect(cellRect(index).topLeft(), photoArea);
}

BoardLayout layoutBoard(const BoardSettings& settings, int count, double ratio) {
    BoardLayout layout;
    layout.page = pageSize(settings.Orientation == PageOrientation::Landscape);
    layout.heading = layoutHeading(layout.page, trimLowCodes(settings.Title),
                                   trimLowCodes(settings.Subtitle), settings.TitleFontName);
    layout.grid = ComputeGrid(usableWidth(layout.page.width()),
                              layout.page.height() - layout.heading.bottom, count, ratio);
    layout.photoArea =
        photoAreaSize(layout.grid.cellWidth, layout.grid.cellHeight, settings.IgnoreFirstName);
    return layout;
}

QImage startBoardPage(const BoardLayout& layout) {
    QImage page = whiteImage(layout.page.width(), layout.page.height());
    drawHeadingLines(page, layout.heading);
    return page;
}

} // namespace vizaro
