/*
 * Lays out and draws a preview of the board as generation would make it, without writing anything.
 * layoutBoardPreview runs the generation plan, lays out page, heading and grid with layoutBoard,
 * and turns each row-to-photo pairing into a PreviewCell holding its page rectangles and the
 * pairing check. drawBoardPreview starts a page with the heading, renders every cell with
 * RenderCell using a photo painter the caller supplies per index, and places it on the page.
 * redrawPreviewPhoto then repaints one cell's photo area alone, for example once a better picture
 * of it is ready.
 */
#include "board/boardpreview.h"

#include "board/photosampling.h"
#include "board/placeholderphoto.h"
#include "roster/pairingcheck.h"
#include "roster/textrules.h"

#include <QDir>
#include <QPainter>

namespace vizaro {

int BoardPreviewLayout::suspectCount() const {
    return int(std::count_if(cells.begin(), cells.end(),
                             [](const PreviewCell& cell) { return cell.suspect; }));
}

// A linear scan in list order; the first cell whose rectangle holds the point wins.
int BoardPreviewLayout::cellAt(QPoint pagePoint) const {
    for (int i = 0; i < cells.size(); ++i) {
        if (cells.at(i).rect.contains(pagePoint))
            return i;
    }
    return -1;
}

Result<BoardPreviewLayout, GenerationFailure>
layoutBoardPreview(const BoardSettings& settings, const QList<QStringList>& selectedRows) {
    const auto plan = planGeneration(settings, selectedRows);
    if (!plan)
        return plan.error();
    const int count = int(plan->photoFiles.size());

    BoardPreviewLayout layout;
    layout.settings = settings;
    layout.board = layoutBoard(settings, count, plan->ratio);
    // With no photos, ComputeGrid gives an empty grid, and that case is not refused.
    if (layout.board.grid.isEmpty() && count > 0)
        return GenerationFailure{{kEmptyGridMessage, {}}, Refusal::EmptyGrid};

    const QDir folder(settings.PhotoFolder);
    const QList<PhotoPairing> pairs = pairPhotos(settings, plan->photoFiles, selectedRows);
    layout.cells.reserve(pairs.size());
    for (int i = 0; i < pairs.size(); ++i) {
        const PhotoPairing& pair = pairs.at(i);
        PreviewCell cell;
        // Cell i takes grid position i, so the cells follow the pairing order across the rows.
        cell.rect = layout.board.cellRect(i);
        cell.photoArea = layout.board.photoAreaRect(i);
        cell.photoFile = pair.photoFile;
        // An empty photo path marks a person without a photo; drawBoardPreview gives such cells
        // the placeholder.
        cell.photoPath = pair.photoFile.isEmpty() ? QString() : folder.filePath(pair.photoFile);
        cell.name = pair.name;
        cell.firstName = pair.firstName;
        cell.suspect = pairLooksWrong(pair.photoFile, pair.name);
        layout.cells.append(cell);
    }
    layout.peopleWithoutPhoto = plan->peopleWithoutPhoto;
    layout.photosWithoutPerson = plan->photosWithoutPerson;
    return layout;
}

QRect fittedPhotoRect(QSize picture, QSize area) {
    return photoSampling(picture, area).target;
}

PhotoPainter fittedPicturePainter(const QImage& picture) {
    if (picture.isNull())
        return {};
    // The lambda keeps its own copy of the picture, so the painter can outlive the caller's image.
    return [picture](QPainter& painter, const QSize& area) {
        const QRect target = fittedPhotoRect(picture.size(), area);
        // An area too small for any fitted picture leaves the photo area as it is.
        if (target.isEmpty())
            return;
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The picture is scaled only when its size differs from the fitted rectangle's.
        if (picture.size() == target.size())
            painter.drawImage(target.topLeft(), picture);
        else
            painter.drawImage(target.topLeft(), picture.scaled(target.size(), Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation));
    };
}

namespace {

PhotoPainter placeholderPainter(QColor background) {
    return [background](QPainter& painter, const QSize& area) {
        drawPlaceholderPhoto(painter, area, background);
    };
}

// Cell `index` drawn as the board draws it, with its photo drawn by `drawPhoto`.
QImage drawPreviewCell(const BoardPreviewLayout& layout, int index, const PhotoPainter& drawPhoto) {
    const PreviewCell& cell = layout.cells.at(index);
    const GridLayout& grid = layout.board.grid;
    return RenderCell(grid.cellWidth, grid.cellHeight, cell.name, cell.firstName,
                      layout.settings.IgnoreFirstName, layout.settings.PhotoBackground, drawPhoto);
}

} // namespace

QImage drawBoardPreview(const BoardPreviewLayout& layout,
                        const std::function<PhotoPainter(int index)>& photoFor,
                        const WorkControl& control) {
    QImage page = startBoardPage(layout.board);
    for (int i = 0; i < layout.cells.size(); ++i) {
        // Cancellation is checked before each cell, and the partly drawn page is dropped.
        if (control.stopRequested())
            return {};
        PhotoPainter drawPhoto = photoFor ? photoFor(i) : PhotoPainter{};
        // Cells without a photo always get the placeholder, whatever photoFor returned for them.
        if (layout.cells.at(i).photoPath.isEmpty())
            drawPhoto = placeholderPainter(layout.settings.PhotoBackground);
        // The heading's bottom is the same offset cellRect uses, so placed cells match the
        // layout's rectangles.
        PlaceCell(page, layout.board.grid, i, layout.board.heading.bottom,
                  drawPreviewCell(layout, i, drawPhoto));
    }
    return page;
}

void redrawPreviewPhoto(QImage& page, const BoardPreviewLayout& layout, int index,
                        const PhotoPainter& drawPhoto) {
    if (index < 0 || index >= layout.cells.size())
        return;
    // The photo area's size is the same for every cell; only the cell's rectangle locates it on
    // the page.
    redrawCellPhoto(page, layout.cells.at(index).rect, layout.board.photoArea,
                    layout.settings.PhotoBackground, drawPhoto);
}

} // namespace vizaro
