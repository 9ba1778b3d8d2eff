#include "board/printpdf.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photoheader.h"
#include "board/photosampling.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vizaro {

namespace {

// Device units of the PDF writer per inch: fine enough that rounding never shows.
constexpr int kWriterResolution = 1200;

// Metadata segments come before a JPEG's frame header; its size is looked for in this many bytes
// from the start, which hold them in practice (a photo whose frame header lies further is
// decoded whole to learn its size).
constexpr qsizetype kFrameSearchBytes = 256 * 1024;

// A PNG more than this many times its printed size (each way) is read row by row, keeping a
// grid of samples this many times finer than the print, which are then averaged (16 samples
// per printed pixel): a whole decode would hold the full picture for nothing.
constexpr int kPngSupersampling = 4;

QPageSize pageSizeOf(PaperSize paper) {
    switch (paper) {
    case PaperSize::A3:
        return QPageSize(QPageSize::A3);
    case PaperSize::Letter:
        return QPageSize(QPageSize::Letter);
    case PaperSize::A4:
        break;
    }
    return QPageSize(QPageSize::A4);
}

// A black line `thickness` board pixels wide on the inner edge of `rect`, as four vector fills.
void outline(QPainter& painter, const QRect& rect, int thickness = 1) {
    const int t = std::min({thickness, rect.width(), rect.height()});
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), t), Qt::black);
    painter.fillRect(QRectF(rect.left(), rect.bottom() - t + 1, rect.width(), t), Qt::black);
    painter.fillRect(QRectF(rect.left(), rect.top(), t, rect.height()), Qt::black);
    painter.fillRect(QRectF(rect.right() - t + 1, rect.top(), t, rect.height()), Qt::black);
}

} // namespace

std::optional<PaperSize> paperSizeNamed(const QString& name) {
    if (name.compare(u"A4", Qt::CaseInsensitive) == 0)
        return PaperSize::A4;
    if (name.compare(u"A3", Qt::CaseInsensitive) == 0)
        return PaperSize::A3;
    if (name.compare(u"letter", Qt::CaseInsensitive) == 0)
        return PaperSize::Letter;
    return std::nullopt;
}

QSizeF paperPoints(PaperSize paper) {
    // The whole points the PDF writer gives the page (595 x 842 for A4), so that the board is
    // centred on the page as written.
    return QSizeF(pageSizeOf(paper).sizePoints());
}

PrintMapping printMapping(QSize boardPage, PaperSize paper, bool landscape) {
    PrintMapping mapping;
    const QSizeF portrait = paperPoints(paper);
    mapping.paper = landscape ? portrait.transposed() : portrait;
    const double width = mapping.paper.width() - 2 * kPrintMarginPoints;
    const double height = mapping.paper.height() - 2 * kPrintMarginPoints;
    if (boardPage.isEmpty())
        return mapping;
    mapping.scale = std::min(width / boardPage.width(), height / boardPage.height());
    mapping.origin = QPointF((mapping.paper.width() - boardPage.width() * mapping.scale) / 2,
                             (mapping.paper.height() - boardPage.height() * mapping.scale) / 2);
    return mapping;
}

Result<PrintPhoto> preparePrintPhoto(const QString& path, QSize area, QColor background,
                                     double pixelsPerBoardPixel) {
    const Result<QByteArray> file = codec::readPhotoBytes(path);
    if (!file)
        return file.error();
    const QByteArray& bytes = *file;
    const PhotoHeader header =
        readPhotoHeader(QByteArrayView(bytes).first(std::min(bytes.size(), kFrameSearchBytes)));
    const bool png = header.format == PhotoFormat::Png;
    // Sizes are those of the upright photo, as the board places it.
    const int orientation = exifOrientation(bytes);
    Result<QImage> decoded = QImage();
    QSize upright;
    if (png) {
        std::optional<QSize> declared = header.size;
        if (declared) {
            declared = orientedSize(*declared, orientation);
            const QRect target = photoSampling(*declared, area).target;
            const QSize printed(int(std::lround(target.width() * pixelsPerBoardPixel)),
                                int(std::lround(target.height() * pixelsPerBoardPixel)));
            if (!target.isEmpty() && declared->width() > kPngSupersampling * printed.width() &&
                declared->height() > kPngSupersampling * printed.height()) {
                const Result<FittedPhoto> samples =
                    fitPhotoData(bytes, path, printed * kPngSupersampling, background);
                if (!samples)
                    return samples.error();
                if (samples->pixels.isNull())
                    return PrintPhoto{};
                return PrintPhoto{samples->pixels.scaled(printed, Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation),
                                  target};
            }
        }
        decoded = decodePhotoData(bytes, path);
        if (!decoded)
            return decoded.error();
        upright = decoded->size();
    } else {
        const std::optional<QSize> declared = header.size;
        if (!declared || declared->isEmpty()) {
            // No frame header where expected: the decoder says what is wrong, or decodes it
            // whole when it is only further than usual.
            decoded = decodePhotoData(bytes, path);
            if (!decoded)
                return decoded.error();
            upright = decoded->size();
        } else {
            upright = orientedSize(*declared, orientation);
        }
    }
    PrintPhoto photo;
    const PhotoSampling sampling = photoSampling(upright, area);
    if (sampling.target.isEmpty())
        return photo;
    photo.target = sampling.target;
    const QSize printed(std::max(1, int(std::lround(photo.target.width() * pixelsPerBoardPixel))),
                        std::max(1, int(std::lround(photo.target.height() * pixelsPerBoardPixel))));
    if (decoded->isNull()) {
        // The whole photo fills the rectangle: decoding it at no less than the printed size is
        // enough.
        decoded = decodePhotoData(bytes, path, printed);
        if (!decoded)
            return decoded.error();
    }
    const QImage flat = flattenOnto(*decoded, background);
    decoded = QImage(); // the decoded photo goes before the resampled one is made
    photo.pixels = flat.size() == printed
                       ? flat
                       : flat.scaled(printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (photo.pixels.isNull())
        return Failure{codec::outOfMemoryMessage(path), {}};
    return photo;
}

struct PrintBoard::Private {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    PrintMapping mapping;
    QTransform boardToDevice;
};

PrintBoard::PrintBoard(QSize boardPage, PaperSize paper, bool landscape, const QString& title)
    : d(std::make_unique<Private>()) {
    d->mapping = printMapping(boardPage, paper, landscape);
    d->buffer.open(QIODevice::WriteOnly);
    d->writer = std::make_unique<QPdfWriter>(&d->buffer);
    d->writer->setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    d->writer->setResolution(kWriterResolution);
    d->writer->setTitle(title);
    d->writer->setCreator(QStringLiteral("Vizaro"));
    d->writer->setPageLayout(QPageLayout(pageSizeOf(paper),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
    if (!d->painter.begin(d->writer.get()))
        return;
    const double devicePerPoint = kWriterResolution / 72.0;
    d->boardToDevice = QTransform::fromScale(d->mapping.scale * devicePerPoint,
                                             d->mapping.scale * devicePerPoint) *
                       QTransform::fromTranslate(d->mapping.origin.x() * devicePerPoint,
                                                 d->mapping.origin.y() * devicePerPoint);
    d->painter.setTransform(d->boardToDevice);
    d->painter.setPen(Qt::NoPen);
}

PrintBoard::~PrintBoard() = default;

const PrintMapping& PrintBoard::mapping() const {
    return d->mapping;
}

namespace {

// A line of the board's text, real text in the PDF: the same font, baseline and centre as on the
// board. The board thickens names by drawing them twice one pixel apart; on paper they are drawn
// once, half a pixel down and right, in the middle of the two.
void drawPrintText(QPainter& painter, const TextPlacement& placed, QPointF origin) {
    painter.setFont(placed.font);
    painter.setPen(Qt::black);
    // Widths on paper follow the outlines, not the screen's rounded advances: the text keeps
    // the board's centre.
    const double width =
        QFontMetricsF(placed.font, painter.device()).horizontalAdvance(placed.text);
    const double shift = placed.thickened ? 0.5 : 0.0;
    const QPointF baseline(origin.x() + placed.topLeft.x() + (placed.width - width) / 2 + shift,
                           origin.y() + placed.topLeft.y() + placed.ascent + shift);
    painter.drawText(baseline, placed.text);
    painter.setPen(Qt::NoPen);
}

} // namespace

void PrintBoard::drawHeading(const HeadingLayout& heading) {
    if (!d->painter.isActive())
        return;
    for (const TextPlacement& line : heading.lines)
        drawPrintText(d->painter, line, {});
}

void PrintBoard::drawCell(QPoint topLeft, const CellLayout& cell, QColor background,
                          const PrintPhoto& photo) {
    QPainter& painter = d->painter;
    if (!painter.isActive() || cell.size.isEmpty())
        return;
    painter.save();
    painter.translate(topLeft);
    for (const TextPlacement& text : cell.texts)
        drawPrintText(painter, text, {});
    const QRect area = cell.photoArea;
    painter.fillRect(area, background);
    outline(painter, area);
    if (!photo.pixels.isNull())
        painter.drawImage(QRectF(photo.target.translated(area.topLeft())), photo.pixels);
    outline(painter, area);
    outline(painter, QRect(QPoint(0, 0), cell.size), cell.frameThickness);
    painter.restore();
}

Result<QByteArray> PrintBoard::finish() {
    if (!d->painter.isActive())
        return Failure{QStringLiteral("le PDF n'a pas pu être commencé"), {}};
    if (!d->painter.end())
        return Failure{QStringLiteral("le PDF n'a pas pu être terminé"), {}};
    d->writer.reset();
    d->buffer.close();
    return d->bytes;
}

} // namespace vizaro
