#pragma once
// The board as "&Générer" would lay it out now, for showing it before it is saved: the same
// checks (ratio, photo count, room for the grid), the same page, heading, grid, cell layout and
// pairing of the selected rows with the photo files in natural order, plus the pairing check of
// each cell. The page is drawn with the board's own drawing functions; only the photos differ:
// they come from pictures decoded at a reduced size, fitted into their photo area the way the
// board fits them (proportions kept, centred).
// No widget code; any thread. Nothing is ever written to disk.
#include "board/boardgeneration.h"
#include "board/boardlayout.h"
#include "board/boardsettings.h"
#include "roster/result.h"
#include "roster/workcontrol.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace vizaro {

// One person of the board as it would be drawn.
struct PreviewCell {
    QRect rect;           // the cell on the page
    QRect photoArea;      // its photo area on the page
    QString photoFile;    // name without folder
    QString photoPath;    // full path; empty for a person without a photo (paired by name)
    QString name;         // family name drawn (trimmed)
    QString firstName;    // first name drawn (trimmed; empty when first names are ignored)
    bool suspect = false; // the photo's file name holds a name that is not this family name
};

struct BoardPreviewLayout {
    BoardSettings settings;   // what the layout was made from
    BoardLayout board;        // page, heading, grid: the saved board's own layout
    QList<PreviewCell> cells; // in the order of the selected rows
    // Paired by name: who has no photo (a placeholder cell) and the photos no one took.
    QStringList peopleWithoutPhoto;
    QStringList photosWithoutPerson;
    int suspectCount() const;
    // The cell whose rectangle holds `pagePoint`; -1 when none.
    int cellAt(QPoint pagePoint) const;
};

// The layout of the board for `selectedRows` (fields of each selected row, in display order),
// or why "&Générer" would refuse it now (ratio, photo count, too many photos for the page).
// Lists the photo folder; reads no photo.
Result<BoardPreviewLayout, GenerationFailure>
layoutBoardPreview(const BoardSettings& settings, const QList<QStringList>& selectedRows);

// The rectangle, inside a photo area of `area` size, where a picture of `picture` size goes:
// the board's fitting rule (the smaller scale of the two ways, sizes truncated, centred).
QRect fittedPhotoRect(QSize picture, QSize area);

// Draws `picture` (any size, e.g. a reduced decoding of the photo) fitted into the photo area
// as the board fits the photo, smoothly scaled. A null picture draws nothing.
PhotoPainter fittedPicturePainter(const QImage& picture);

// The whole page: heading, then every cell drawn and placed as the board draws them, the photo
// of cell i drawn by `photoFor(i)` (an empty painter leaves the photo area empty).
// `control`'s cancellation is polled between cells; a cancelled drawing returns a null image.
QImage drawBoardPreview(const BoardPreviewLayout& layout,
                        const std::function<PhotoPainter(int index)>& photoFor,
                        const WorkControl& control = {});

// Draws the photo area of cell `index` again onto `page` with its photo drawn by `drawPhoto`,
// as drawBoardPreview would draw it; the names are left as they are.
void redrawPreviewPhoto(QImage& page, const BoardPreviewLayout& layout, int index,
                        const PhotoPainter& drawPhoto);

} // namespace vizaro
