#pragma once
// The board for print: a PDF at a true paper size, drawn with QPdfWriter from the board's own
// layout (the same heading, grid, cells and font sizes, in board pixels) under one uniform scale,
// centred on the paper. Names and heading are real text (fonts embedded), the background and
// the frames vector fills, and each photo is resampled smoothly to 300 dots per inch of its
// printed size and embedded as JPEG.
// No widget; needs a QGuiApplication (fonts). A PrintBoard is used on one thread; the photos
// may be prepared on any thread.
#include "board/boardlayout.h"
#include "roster/result.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPageSize>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vizaro {

enum class PaperSize { A4, A3, Letter };

// "A4", "A3" or "letter", ignoring case; nothing for any other name.
std::optional<PaperSize> paperSizeNamed(const QString& name);

// The paper's size in points (1/72 inch), portrait way round, in the whole points of the page
// the PDF declares (A4: 595 x 842; A3: 842 x 1191; Letter: 612 x 792).
QSizeF paperPoints(PaperSize paper);
// The paper's page size, as the PDF writer takes it.
QPageSize pageSizeOf(PaperSize paper);

// Photos on paper, in dots per inch.
inline constexpr int kPrintPhotoDpi = 300;
// Blank border left on every side of the paper, in points (5 mm): printers cannot print at the
// very edge, and the board's own margins are narrow (a quarter of a centimetre at the top).
inline constexpr double kPrintMarginPoints = 5.0 * 72.0 / 25.4;

// How the board's page lies on the paper: one scale (points per board pixel), the board centred
// in the paper less its margins.
struct PrintMapping {
    QSizeF paper;     // points, turned the board's way
    double scale = 0; // points per board pixel
    QPointF origin;   // where the board page's top-left corner lands, in points

    QPointF map(QPointF boardPoint) const { return origin + boardPoint * scale; }
    // Photo pixels per board pixel at kPrintPhotoDpi.
    double photoPixelsPerBoardPixel() const { return scale * kPrintPhotoDpi / 72.0; }
};
PrintMapping printMapping(QSize boardPage, PaperSize paper, bool landscape);

// One cell's photo ready for print: `pixels` fills `target`, a rectangle of the photo area in
// board pixels (the very rectangle the board shows the photo in). Null pixels: no photo.
struct PrintPhoto {
    QImage pixels;
    QRect target;
};

// Decodes the photo at `path` (PNG when IsPngFile, JPEG otherwise; upright, as decodePhotoFile
// turns it by its EXIF orientation), fits it into a photo area of `area` board pixels as the
// board does, blends transparency over `background` and resamples it smoothly to
// `pixelsPerBoardPixel` times the size of its rectangle. A JPEG much larger than that is decoded
// with libjpeg's DCT scaling, which averages its full-resolution pixels, and never below the size
// printed. A photo that fails to decode is a failure (its cell is drawn without photo). Any thread.
Result<PrintPhoto> preparePrintPhoto(const QString& path, QSize area, QColor background,
                                     double pixelsPerBoardPixel);

// The print PDF of one board, written in memory: the heading once, then each cell.
class PrintBoard {
public:
    // `boardPage`: the board's page in pixels (pageSize()); `title` goes into the document's
    // properties.
    PrintBoard(QSize boardPage, PaperSize paper, bool landscape, const QString& title);
    ~PrintBoard();
    PrintBoard(const PrintBoard&) = delete;
    PrintBoard& operator=(const PrintBoard&) = delete;

    const PrintMapping& mapping() const;

    void drawHeading(const HeadingLayout& heading);
    // The cell whose top-left corner is at `topLeft` (board pixels), with its photo (null
    // pixels: the outlined, background-coloured area alone).
    void drawCell(QPoint topLeft, const CellLayout& cell, QColor background,
                  const PrintPhoto& photo);

    // Starts the next page (a board of several pages: one per class), drawn as the first.
    void newPage();

    // Ends the page: the PDF's bytes, or the writer's failure.
    Result<QByteArray> finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The PDF `pdf` (as PrintBoard::finish makes it) with one bookmark per page, in page order, each
// opening its page whole, the document then opening with its bookmarks shown. Added as an
// incremental update: the bytes before stay as they were. A failure when the PDF's structure is
// not the one expected or the titles are not one per page.
Result<QByteArray> withPageBookmarks(const QByteArray& pdf, const QStringList& titles);

} // namespace vizaro
