#pragma once
// Drawing the board: page, heading, grid, cells and their placement. Pure drawing on QImage
// (no widget), fixed at 96 pixels per inch so that a board is the same on every machine.
// layoutBoard places everything once; the saved board, the print PDF and the preview all draw
// from what it gives.
#include "board/boardsettings.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace vizaro {

struct GridLayout {
    int columns = 0;
    int rows = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    bool isEmpty() const { return columns == 0 || rows == 0; }
    friend bool operator==(const GridLayout&, const GridLayout&) = default;
};

// A white page: 1400 x 990 in landscape, 990 x 1440 in portrait.
QImage CreatePage(bool landscape);

// The size of that page.
QSize pageSize(bool landscape);

// One line of black text of the board, as the layout placed it (page or cell pixels).
struct TextPlacement {
    QString text;
    QFont font;             // pixel-sized, measured at 96 pixels per inch
    QPoint topLeft;         // top of the line's extent
    int width = 0;          // measured advance
    int height = 0;         // ascent plus descent
    int ascent = 0;         // from the top to the baseline
    bool thickened = false; // drawn a second time one pixel to the right and one lower
};

// The blank left on each side of the page, beside the heading lines and the grid: 1/40 of the
// page's width.
int pageMargin(int pageWidth);
// The width between the two margins, which the heading lines and the grid may use: the page
// width less twice the margin, that twice taken before dividing (1/20 of the width).
int usableWidth(int pageWidth);

// Where the title and the subtitle go on a page of `page` size, and the position under them.
struct HeadingLayout {
    QList<TextPlacement> lines; // title first, then subtitle; empty texts are left out
    int bottom = 0;
};
HeadingLayout layoutHeading(QSize page, const QString& title, const QString& subtitle,
                            const QString& face);

// Where everything of one cell goes, in the order the cell draws it: the names (first name,
// then family name), the photo area (filled, outlined, the photo, outlined again) and the cell
// frame, a line of `frameThickness` pixels on the inner edge of the cell.
struct CellLayout {
    QSize size;
    QList<TextPlacement> texts;
    QRect photoArea;
    int frameThickness = 1;
};
CellLayout layoutCell(int cellWidth, int cellHeight, const QString& name, const QString& firstName,
                      bool ignoreFirstName);

// The thickness of a cell's frame: half of 1/100 of the cell width, at least one pixel.
int cellFrameThickness(int cellWidth);

// The top-left corner of cell `index` on a page of `page` size, below heading position `s`.
QPoint cellPosition(QSize page, const GridLayout& grid, int index, int s);

// Draws the title and the subtitle (already trimmed; either may be empty) in `face`, bold, and
// returns the vertical position under them.
int DrawHeading(QImage& page, const QString& title, const QString& subtitle, const QString& face);
// Draws the lines of a heading laid out already.
void drawHeadingLines(QImage& page, const HeadingLayout& heading);

// The grid that wastes the least of availableWidth x availableHeight for `count` cells of
// width/height `ratio`. All zeros when none.
GridLayout ComputeGrid(int availableWidth, int availableHeight, int count, double ratio);

// The photo area at the top of a cell: the whole cell width, and 8/10 of the cell height less
// 1/100 of it (integer divisions), plus 1/10 of the height when first names are ignored.
QSize photoAreaSize(int cellWidth, int cellHeight, bool ignoreFirstName);

// One cell: photo area with the photo fitted in (nearest pixel), names under it, frames.
// A photo that fails to decode leaves the outlined background-coloured area.
// Reentrant: cells may be drawn on several threads at once.
QImage RenderCell(int cellWidth, int cellHeight, const QString& name, const QString& firstName,
                  bool ignoreFirstName, const QString& photoPath, QColor background);

// Draws the photo of `photoPath` fitted into the photo area (of size `area`, at the painter's
// origin), as RenderCell does. False when the photo could not be read (the area is left as it
// is); a photo too small to show anything draws nothing and is not read.
bool drawCellPhoto(QPainter& painter, const QString& photoPath, const QSize& area,
                   QColor background);

// Draws a photo into the photo area (of size `area`, at the cell's top-left corner), over its
// background and outline; the outline is drawn again afterwards.
using PhotoPainter = std::function<void(QPainter& cell, const QSize& area)>;

// The same cell with the photo drawn by `drawPhoto` (no photo when it is empty).
QImage RenderCell(int cellWidth, int cellHeight, const QString& name, const QString& firstName,
                  bool ignoreFirstName, QColor background, const PhotoPainter& drawPhoto);

// The photo area `area` (in the painter's coordinates) as a cell shows it: the background
// colour, outlined, the photo drawn by `paintPhoto` (none when empty), outlined again.
void drawPhotoArea(QPainter& painter, const QRect& area, QColor background,
                   const PhotoPainter& paintPhoto);

// Draws again only the photo area (of `area` size, at the top-left corner) of the cell placed
// at `cell` on `page`, with the cell's frame where it runs along the area: the same pixels as
// placing the whole cell drawn with this photo, without laying out its names again.
void redrawCellPhoto(QImage& page, const QRect& cell, const QSize& area, QColor background,
                     const PhotoPainter& paintPhoto);

// Copies `cell` opaque onto the page at grid position `index`, below heading position `s`.
void PlaceCell(QImage& page, const GridLayout& grid, int index, int s, const QImage& cell);

// A whole board laid out: the page, its heading, the grid under the heading and the photo area
// of every cell. What the saved board, the print PDF and the preview place their cells by.
struct BoardLayout {
    QSize page;
    HeadingLayout heading;
    GridLayout grid;
    QSize photoArea; // in each cell, from its top-left corner

    // Cell `index` on the page (empty when the grid is).
    QRect cellRect(int index) const;
    // Its photo area on the page.
    QRect photoAreaRect(int index) const;
};

// The layout of a board of `count` cells of width/height `ratio`: the page of the settings'
// orientation, their title and subtitle (trimmed of blanks and control codes) on it, and the
// grid that fits the usable width and the height left under the heading. The grid is empty when
// no grid of `count` cells fits. Measures text; draws nothing.
BoardLayout layoutBoard(const BoardSettings& settings, int count, double ratio);

// A white page of the layout's size with its heading drawn, ready for the cells.
QImage startBoardPage(const BoardLayout& layout);

} // namespace vizaro
