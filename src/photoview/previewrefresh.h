#pragma once
// What the "&Aperçu" window shows, made without any widget: the board laid out and drawn with the
// photos already decoded, the texts about its cells, and the order in which the missing photos
// are asked for. Any thread.
#include "board/boardpreview.h"
#include "board/schoolgeneration.h"
#include "photoview/thumbnailcache.h"
#include "roster/translatedtext.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vizaro {

// What the board is made from: the board parameters and the fields of the selected rows in
// display order.
struct PreviewInputs {
    BoardSettings settings;
    QList<QStringList> rows;
    // With a class column: the whole school, whose first class is the board shown (`settings`
    // and `rows` are that class's); who is left over is counted class by class, as "&Générer"
    // counts them. Empty otherwise.
    QList<SchoolClass> school;
    BoardSettings schoolSettings;
};

// The text shown when no row is selected.
inline constexpr TranslatedText kNoRowSelectedText{
    "PreviewRefresh",
    QT_TRANSLATE_NOOP("PreviewRefresh", "Aucune ligne n'est sélectionnée : sélectionnez dans la "
                                        "liste les personnes à inclure dans le trombinoscope.")};

// "1 photo semble ne pas correspondre aux noms", "N photos semblent ne pas correspondre aux
// noms"; empty for none.
QString suspectPairsText(int count);
// "Photo illisible : a.jpg", "Photos illisibles : a.jpg, b.jpg" (their cells stay without photo);
// empty for none.
QString unreadablePhotosText(const QStringList& photos);
// Paired by name: how many people have no photo and how many photos no one took, on one line,
// with the names in `details` (one a line, for the line's tooltip); empty when there are none.
QString unpairedText(const BoardPreviewLayout& layout, QString* details = nullptr);
// The tooltip of a cell: the photo's file name ("Sans photo" for a placeholder), the roster line
// (fields joined by " ; "), and a warning when the pair looks wrong.
QString previewCellToolTip(const PreviewCell& cell, const QStringList& fields);

// The side of the square thumbnail box the photos of a board are decoded into: the smallest of
// a few fixed sides that covers the photo area, so that a change of title or ratio usually keeps
// the photos already decoded.
int previewBoxSide(QSize photoArea);
// A photo file as it is on disk now (size and time of change).
ThumbnailKey thumbnailKeyOf(const QString& path);

// A photo decoded for an earlier board, kept for the next ones.
struct PreviewPicture {
    ThumbnailKey key;
    int box = 0;
    QImage image;
    bool broken = false;
    bool provisional = false; // a stand-in, until the decoded photo comes (thumbnailcache.h)
};
using PreviewPictures = QHash<QString, PreviewPicture>; // by path

// A refresh's result: the layout and its page, or why there is no board.
struct PreviewRefresh {
    std::optional<GenerationFailure> failure;
    BoardPreviewLayout layout;
    QList<QStringList> rows;
    QImage page;
    QList<ThumbnailKey> keys;     // each cell's photo as it was on disk
    std::vector<bool> photoDrawn; // each cell's photo taken from `pictures`
    int box = 0;
    bool cancelled = false;
};

// Lays out the board of `inputs` and draws its page with the photos of `pictures` whose file
// is unchanged and which were decoded for the same box; the other photo areas stay empty.
// `control`'s cancellation is polled between cells; a stopped refresh is `cancelled`.
PreviewRefresh makePreviewRefresh(const PreviewInputs& inputs, const PreviewPictures& pictures,
                                  const WorkControl& control);

// The cells whose photo is still to be asked for, handed out in batches from the top of the
// board down, each batch from its last cell up: the thumbnail cache keeps a bounded number of
// requests and decodes the latest first, so that the photos all come, from the top down.
class PhotoRequestOrder {
public:
    static constexpr int kBatch = 32;

    // The cells not drawn yet, in board order.
    void reset(const std::vector<bool>& photoDrawn);
    bool atEnd() const { return m_next >= m_cells.size(); }
    // The next batch, in the order to ask for it.
    std::vector<int> nextBatch();

private:
    std::vector<int> m_cells;
    size_t m_next = 0;
};

} // namespace vizaro
