/*
 * Builds the preview page and its texts without widgets. makePreviewRefresh lays out the board
 * and, for a school, takes the left-over counts from the school plan. It then picks a box side and
 * draws the page with those earlier decoded pictures whose file key and box still match. For each
 * cell it records whether the photo was drawn for good. PhotoRequestOrder takes that record and
 * hands out the cells still missing a photo in batches, for the thumbnail cache to decode.
 */
#include "photoview/previewrefresh.h"

#include "board/schoolgeneration.h"
#include "roster/nativenames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace vizaro {

namespace {

// Gives the texts in this file the PreviewRefresh translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PreviewRefresh)
};

constexpr int kBoxSides[] = {128, 256, 512, 1024};

// The board shown is the school's first class: its people without a photo, and the photos
// no class took (those of its own folder, or of the folder the classes share).
void countLeftOversByClass(BoardPreviewLayout& layout, const SchoolPlan& school) {
    // The board is found by matching its title and photo folder to the layout's; the first match
    // wins, and when none matches the layout keeps its own counts.
    for (const SchoolBoard& board : school.boards) {
        if (board.settings.Title != layout.settings.Title ||
            board.settings.PhotoFolder != layout.settings.PhotoFolder)
            continue;
        layout.peopleWithoutPhoto = board.plan.peopleWithoutPhoto;
        layout.photosWithoutPerson = board.plan.photosWithoutPerson;
        // Photos left in the folder the classes share are added only to a board that reads that
        // same folder.
        if (board.settings.PhotoFolder == school.settings.PhotoFolder)
            layout.photosWithoutPerson += school.photosWithoutPerson;
        return;
    }
}

} // namespace

QString suspectPairsText(int count) {
    if (count <= 0)
        return {};
    if (count == 1)
        return Text::tr("1 photo semble ne pas correspondre aux noms");
    return Text::tr("%1 photos semblent ne pas correspondre aux noms").arg(count);
}

QString unreadablePhotosText(const QStringList& photos) {
    if (photos.isEmpty())
        return {};
    return (photos.size() == 1 ? Text::tr("Photo illisible : %1")
                               : Text::tr("Photos illisibles : %1"))
        .arg(photos.join(QStringLiteral(", ")));
}

QString unpairedText(const BoardPreviewLayout& layout, QString* details) {
    QStringList parts;
    QStringList lines;
    const qsizetype people = layout.peopleWithoutPhoto.size();
    if (people > 0)
        parts.append(people == 1 ? Text::tr("1 personne sans photo")
                                 : Text::tr("%1 personnes sans photo").arg(people));
    for (const QString& person : layout.peopleWithoutPhoto)
        lines.append(withoutPhotoLine(person));
    const qsizetype photos = layout.photosWithoutPerson.size();
    if (photos > 0)
        parts.append(photos == 1 ? Text::tr("1 photo sans personne")
                                 : Text::tr("%1 photos sans personne").arg(photos));
    for (const QString& photo : layout.photosWithoutPerson)
        lines.append(withoutPersonLine(photo));
    if (details)
        *details = lines.join(u'\n');
    return parts.join(QStringLiteral(", "));
}

QString previewCellToolTip(const PreviewCell& cell, const QStringList& fields) {
    const QString photo = cell.photoFile.isEmpty() ? Text::tr("Sans photo") : cell.photoFile;
    QString text = photo + u'\n' + fields.join(QStringLiteral(" ; "));
    if (cell.suspect)
        text += Text::tr("\nLe nom de la photo ne correspond pas au nom de famille");
    return text;
}

int previewBoxSide(QSize photoArea) {
    const int longest = std::max(photoArea.width(), photoArea.height());
    for (int side : kBoxSides) {
        if (longest <= side)
            return side;
    }
    // An area larger than every side is capped at 1024 instead of getting a larger box: a 300×200
    // area gets 512, and a 1500×900 area gets 1024.
    return kBoxSides[std::size(kBoxSides) - 1];
}

ThumbnailKey thumbnailKeyOf(const QString& path) {
    const QFileInfo info(path);
    return {path, info.size(), info.lastModified().toMSecsSinceEpoch()};
}

PreviewRefresh makePreviewRefresh(const PreviewInputs& inputs, const PreviewPictures& pictures,
                                  const WorkControl& control) {
    PreviewRefresh made;
    auto layout = layoutBoardPreview(inputs.settings, inputs.rows);
    if (!layout) {
        made.failure = layout.error();
        return made;
    }
    made.layout = std::move(*layout);
    if (!inputs.school.isEmpty() && inputs.schoolSettings.PairByName)
        countLeftOversByClass(made.layout, planSchool(inputs.schoolSettings, inputs.school));
    made.rows = inputs.rows;
    // An empty board passes QSize(), whose sides are -1, so it gets the smallest side, 128.
    made.box = previewBoxSide(made.layout.cells.isEmpty() ? QSize() : made.layout.board.photoArea);
    const int count = int(made.layout.cells.size());
    made.photoDrawn.assign(size_t(count), false);
    QList<QImage> ready(count);
    for (int i = 0; i < count; ++i) {
        // Each cell's file is checked on disk now, so a picture decoded before the file changed
        // has a different size or time and is not reused.
        const ThumbnailKey key = thumbnailKeyOf(made.layout.cells.at(i).photoPath);
        made.keys.append(key);
        if (key.path.isEmpty()) { // a placeholder: nothing to read
            made.photoDrawn[size_t(i)] = true;
            continue;
        }
        const auto found = pictures.constFind(key.path);
        // A picture decoded for another box side is not reused even when its file is unchanged;
        // photoDrawn stays false, so the photo is asked for again at this box.
        if (found != pictures.constEnd() && found->key == key && found->box == made.box) {
            ready[i] = found->image;
            made.photoDrawn[size_t(i)] = !found->provisional; // a stand-in is asked for again
        }
    }
    made.page = drawBoardPreview(
        made.layout, [&](int i) { return fittedPicturePainter(ready.at(i)); }, control);
    // A null page is taken to mean the work was stopped through control.
    made.cancelled = made.page.isNull();
    return made;
}

// Keeps only the cells not drawn for good, in index order, and starts handing out again from the
// first.
void PhotoRequestOrder::reset(const std::vector<bool>& photoDrawn) {
    m_cells.clear();
    m_next = 0;
    for (size_t i = 0; i < photoDrawn.size(); ++i) {
        if (!photoDrawn[i])
            m_cells.push_back(int(i));
    }
}

std::vector<int> PhotoRequestOrder::nextBatch() {
    // With 40 cells and m_next 0, end is 32, and the reverse range from rbegin()+8 to rbegin()+40
    // yields m_cells[31] down to m_cells[0]; the next call yields m_cells[39] down to m_cells[32].
    // Once everything is handed out, end equals m_next and the batch is empty.
    const size_t end = std::min(m_cells.size(), m_next + kBatch);
    std::vector<int> batch(m_cells.rbegin() + std::ptrdiff_t(m_cells.size() - end),
                           m_cells.rbegin() + std::ptrdiff_t(m_cells.size() - m_next));
    m_next = end;
    return batch;
}

} // namespace vizaro
