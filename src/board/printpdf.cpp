#include "board/printpdf.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photoheader.h"
#include "board/photosampling.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PrintPdf)
};

// The messages of PrintBoard's members, made outside them so that lupdate files them under
// PrintPdf.
QString notStartedMessage() {
    return Text::tr("le PDF n'a pas pu être commencé");
}

QString notFinishedMessage() {
    return Text::tr("le PDF n'a pas pu être terminé");
}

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

// A black line `thickness` board pixels wide on the inner edge of `rect`, as four vector fills.
void outline(QPainter& painter, const QRect& rect, int thickness = 1) {
    const int t = std::min({thickness, rect.width(), rect.height()});
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), t), Qt::black);
    painter.fillRect(QRectF(rect.left(), rect.bottom() - t + 1, rect.width(), t), Qt::black);
    painter.fillRect(QRectF(rect.left(), rect.top(), t, rect.height()), Qt::black);
    painter.fillRect(QRectF(rect.right() - t + 1, rect.top(), t, rect.height()), Qt::black);
}

} // namespace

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
// Widths on paper follow the outlines, not the screen's rounded advances, so a name that fills
// its cell on the board can be wider on paper: one wider than `room` (board pixels; 0 for no
// limit) is narrowed to it, keeping its centre, its height and its baseline.
void drawPrintText(QPainter& painter, const TextPlacement& placed, QPointF origin,
                   double room = 0) {
    painter.setFont(placed.font);
    painter.setPen(Qt::black);
    const double width =
        QFontMetricsF(placed.font, painter.device()).horizontalAdvance(placed.text);
    const double shift = placed.thickened ? 0.5 : 0.0;
    const QPointF baseline(origin.x() + placed.topLeft.x() + (placed.width - width) / 2 + shift,
                           origin.y() + placed.topLeft.y() + placed.ascent + shift);
    if (room > 0 && width > room) {
        painter.save();
        painter.translate(baseline.x() + width / 2, baseline.y());
        painter.scale(room / width, 1.0);
        painter.drawText(QPointF(-width / 2, 0), placed.text);
        painter.restore();
    } else {
        painter.drawText(baseline, placed.text);
    }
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
    // Names keep two pixels clear inside the cell's frame on each side.
    const double room = cell.size.width() - 2.0 * (cell.frameThickness + 2);
    for (const TextPlacement& text : cell.texts)
        drawPrintText(painter, text, {}, room);
    const QRect area = cell.photoArea;
    painter.fillRect(area, background);
    outline(painter, area);
    if (!photo.pixels.isNull())
        painter.drawImage(QRectF(photo.target.translated(area.topLeft())), photo.pixels);
    outline(painter, area);
    outline(painter, QRect(QPoint(0, 0), cell.size), cell.frameThickness);
    painter.restore();
}

void PrintBoard::newPage() {
    if (!d->painter.isActive() || !d->writer->newPage())
        return;
    d->painter.setTransform(d->boardToDevice);
    d->painter.setPen(Qt::NoPen);
}

Result<QByteArray> PrintBoard::finish() {
    if (!d->painter.isActive())
        return Failure{notStartedMessage(), {}};
    if (!d->painter.end())
        return Failure{notFinishedMessage(), {}};
    d->writer.reset();
    d->buffer.close();
    return d->bytes;
}

} // namespace vizaro

namespace vizaro {

namespace {

// The number of the object referenced as "/Key N 0 R" in `dictionary`; 0 when absent.
int referenceIn(const QByteArray& dictionary, const QByteArray& key) {
    static const QRegularExpression reference(QStringLiteral("^\\s*(\\d+)\\s+0\\s+R"));
    const qsizetype at = dictionary.indexOf(key + ' ');
    if (at < 0)
        return 0;
    const QRegularExpressionMatch match =
        reference.match(QString::fromLatin1(dictionary.mid(at + key.size())));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The text of object `number` from "N 0 obj" to "endobj", empty when it is not found.
QByteArray objectText(const QByteArray& pdf, int number) {
    const QByteArray start = '\n' + QByteArray::number(number) + " 0 obj";
    const qsizetype at = pdf.lastIndexOf(start);
    if (at < 0)
        return {};
    const qsizetype end = pdf.indexOf("endobj", at);
    return end < 0 ? QByteArray() : pdf.mid(at + start.size(), end - at - start.size());
}

QByteArray pdfTextString(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

} // namespace

Result<QByteArray> withPageBookmarks(const QByteArray& pdf, const QStringList& titles) {
    const Failure unexpected{Text::tr("la structure du PDF n'est pas celle attendue"), {}};
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    const qsizetype trailerAt = pdf.lastIndexOf("trailer", startxref);
    if (startxref < 0 || trailerAt < 0)
        return unexpected;
    const QByteArray trailer = pdf.mid(trailerAt, startxref - trailerAt);
    const qlonglong previousXref =
        pdf.mid(startxref + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
    static const QRegularExpression sizeEntry(QStringLiteral("/Size\\s+(\\d+)"));
    const QRegularExpressionMatch size = sizeEntry.match(QString::fromLatin1(trailer));
    const int root = referenceIn(trailer, "/Root");
    const int info = referenceIn(trailer, "/Info");
    if (!size.hasMatch() || root == 0 || previousXref <= 0)
        return unexpected;
    const QByteArray catalog = objectText(pdf, root);
    const QByteArray pagesTree = objectText(pdf, referenceIn(catalog, "/Pages"));
    const qsizetype kidsAt = pagesTree.indexOf("/Kids");
    const qsizetype kidsEnd = pagesTree.indexOf(']', kidsAt);
    if (catalog.isEmpty() || kidsAt < 0 || kidsEnd < 0)
        return unexpected;
    QList<int> pages;
    static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
    for (auto it = kid.globalMatch(QString::fromLatin1(pagesTree.mid(kidsAt, kidsEnd - kidsAt)));
         it.hasNext();)
        pages.append(it.next().captured(1).toInt());
    if (pages.isEmpty() || pages.size() != titles.size())
        return unexpected;

    // The outline root, then one entry per page, numbered after the file's last object.
    const int outlines = size.captured(1).toInt();
    const auto entry = [outlines](int i) { return outlines + 1 + i; };
    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    QList<std::pair<int, qsizetype>> written; // object number, offset
    const auto begin = [&](int number) {
        written.append({number, out.size()});
        out += QByteArray::number(number) + " 0 obj\n";
    };
    begin(outlines);
    out += "<< /Type /Outlines /First " + QByteArray::number(entry(0)) + " 0 R /Last " +
           QByteArray::number(entry(int(pages.size()) - 1)) + " 0 R /Count " +
           QByteArray::number(pages.size()) + " >>\nendobj\n";
    for (int i = 0; i < pages.size(); ++i) {
        begin(entry(i));
        out += "<< /Title " + pdfTextString(titles.at(i)) + " /Parent " +
               QByteArray::number(outlines) + " 0 R";
        if (i > 0)
            out += " /Prev " + QByteArray::number(entry(i - 1)) + " 0 R";
        if (i + 1 < pages.size())
            out += " /Next " + QByteArray::number(entry(i + 1)) + " 0 R";
        out += " /Dest [" + QByteArray::number(pages.at(i)) + " 0 R /Fit] >>\nendobj\n";
    }
    // The catalog again, the same with the bookmarks.
    const qsizetype open = catalog.indexOf("<<");
    if (open < 0)
        return unexpected;
    begin(root);
    out += catalog.left(open + 2) + "\n/Outlines " + QByteArray::number(outlines) +
           " 0 R\n/PageMode /UseOutlines" + catalog.mid(open + 2).trimmed() + "\nendobj\n";

    std::sort(written.begin(), written.end());
    const qsizetype xref = out.size();
    out += "xref\n";
    for (qsizetype i = 0; i < written.size();) {
        qsizetype run = i + 1;
        while (run < written.size() && written.at(run).first == written.at(run - 1).first + 1)
            ++run;
        out += QByteArray::number(written.at(i).first) + ' ' + QByteArray::number(run - i) + '\n';
        for (; i < run; ++i)
            out += QByteArray::number(written.at(i).second).rightJustified(10, '0') + " 00000 n \n";
    }
    out += "trailer\n<<\n/Size " + QByteArray::number(entry(int(pages.size()))) + "\n/Root " +
           QByteArray::number(root) + " 0 R\n";
    if (info != 0)
        out += "/Info " + QByteArray::number(info) + " 0 R\n";
    if (const qsizetype id = trailer.indexOf("/ID"); id >= 0) {
        const qsizetype idEnd = trailer.indexOf(']', id);
        if (idEnd > id)
            out += trailer.mid(id, idEnd - id + 1) + '\n';
    }
    out += "/Prev " + QByteArray::number(previousXref) + "\n>>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace vizaro
