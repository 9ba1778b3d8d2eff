/*
 * Turns board settings and selected roster rows into a board. The plan functions check the ratio
 * and pair photos with rows, either by natural order or by name. generateBoard, drawBoard and
 * PrintBoardBook::addBoard then check the layout, build a BoardRun and draw its cells on a
 * runner's threads. The cells are placed in index order while NamedCopies writes the named copies.
 * The page is saved as an image or, with a print paper, drawn as a print PDF. PrintBoardBook keeps
 * one PrintBoard across calls, so each addBoard adds a page and finish returns the bytes.
 */
#include "board/boardgeneration.h"

#include "board/boardoutput.h"
#include "board/codecfile.h"
#include "board/namedcopies.h"
#include "board/namepairing.h"
#include "board/outputguard.h"
#include "board/placeholderphoto.h"
#include "roster/batchrunner.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <optional>

namespace vizaro {

namespace {

// Gives tr() the BoardGeneration context for the free functions, the same context as the message
// constants of the header.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(BoardGeneration)
};

// The message and detail fill the Failure base and `refusal` gives the kind; the empty detail
// default serves every refusal but a saving failure.
GenerationFailure refused(Refusal refusal, const QString& message, const QString& detail = {}) {
    return GenerationFailure{{message, detail}, refusal};
}

// The message of a book without boards, made outside PrintBoardBook so that lupdate files it
// under BoardGeneration.
QString noPageMessage() {
    return Text::tr("le PDF n'a aucune page");
}

} // namespace

// QString::number adds no locale grouping, so 1200 stays "1200" in either language.
QString photoCountMessage(int expected, int found) {
    return Text::tr("Nombre d'images attendues : %1\rNombre d'images trouvées : %2\r\r"
                    "Corrigez le problème puis recommencez.")
        .arg(QString::number(expected), QString::number(found));
}

// With fields {"DUPONT","Marie"}, column 1 gives "Marie" while column 2 or -1 gives the empty
// text, so a short row or an unset column never reads out of range.
QString rowField(const QStringList& fields, int column) {
    return column >= 0 && column < fields.size() ? fields.at(column) : QString();
}

Result<GenerationPlan, GenerationFailure> prepareGeneration(const BoardSettings& settings,
                                                            int selectedCount) {
    GenerationPlan plan;
    plan.ratio = NormalizeDecimalText(settings.CellRatio);
    // Written so that a value that is not a number is refused too.
    if (!(plan.ratio >= kMinRatio && plan.ratio <= kMaxRatio))
        return refused(Refusal::Ratio, kRatioRangeMessage);
    plan.photoFiles = ListPhotoFiles(settings.PhotoFolder);
    // Thirty selected rows with twenty-nine photos are refused here, before anything is sorted or
    // drawn.
    if (plan.photoFiles.size() != selectedCount)
        return refused(Refusal::PhotoCount,
                       photoCountMessage(selectedCount, int(plan.photoFiles.size())));
    // Natural order puts photo2 before photo10, so cell i takes the i-th photo as the user
    // numbered them.
    sortNatural(plan.photoFiles);
    return plan;
}

Result<GenerationPlan, GenerationFailure>
prepareGenerationByName(const BoardSettings& settings, const QList<QStringList>& selectedRows) {
    GenerationPlan plan;
    plan.ratio = NormalizeDecimalText(settings.CellRatio);
    // The same ratio test as prepareGeneration, so both pairings refuse the same values.
    if (!(plan.ratio >= kMinRatio && plan.ratio <= kMaxRatio))
        return refused(Refusal::Ratio, kRatioRangeMessage);
    QStringList photos = ListPhotoFiles(settings.PhotoFolder);
    sortNatural(photos);
    const NamePairing pairing = pairPhotosByName(settings, photos, selectedRows);
    plan.photoFiles = pairing.photoOfRow;
    // Each index in rowsWithoutPhoto must be a row of selectedRows. With an empty first name the
    // trailing space is trimmed, so "DUPONT " becomes "DUPONT".
    for (const int row : pairing.rowsWithoutPhoto) {
        const QStringList& fields = selectedRows.at(row);
        plan.peopleWithoutPhoto.append((trimLowCodes(rowField(fields, settings.NameColumn)) + u' ' +
                                        trimLowCodes(rowField(fields, settings.FirstNameColumn)))
                                           .trimmed());
    }
    plan.photosWithoutPerson = pairing.photosWithoutPerson;
    return plan;
}

Result<GenerationPlan, GenerationFailure> planGeneration(const BoardSettings& settings,
                                                         const QList<QStringList>& selectedRows) {
    return settings.PairByName ? prepareGenerationByName(settings, selectedRows)
                               : prepareGeneration(settings, int(selectedRows.size()));
}

// Unpaired photos come first, then the paired ones in cell order, with empty entries left out. A
// plan paired by order has no unpaired photos, so it gives its photoFiles unchanged.
QStringList listedPhotos(const GenerationPlan& plan) {
    QStringList photos = plan.photosWithoutPerson;
    for (const QString& photo : plan.photoFiles)
        if (!photo.isEmpty())
            photos.append(photo);
    return photos;
}

QList<PhotoPairing> pairPhotos(const BoardSettings& settings, const QStringList& photoFiles,
                               const QList<QStringList>& selectedRows) {
    QList<PhotoPairing> pairs;
    // The shorter length keeps at() within both lists. generateBoard and checkedLayout refuse
    // unequal counts first, so no row is dropped on their path.
    const qsizetype count = std::min(photoFiles.size(), selectedRows.size());
    pairs.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QStringList& fields = selectedRows.at(i);
        PhotoPairing pair;
        pair.photoFile = photoFiles.at(i);
        pair.name = trimLowCodes(rowField(fields, settings.NameColumn));
        const QString firstNameField = trimLowCodes(rowField(fields, settings.FirstNameColumn));
        pair.firstName = settings.IgnoreFirstName ? QString() : firstNameField;
        // The copy keeps the first name even when the board leaves it off.
        pair.copyName = pair.name + u'.' + firstNameField + extensionOf(pair.photoFile).toString();
        pairs.append(pair);
    }
    return pairs;
}

namespace {

// What every cell of a run needs, made before the cells' threads start and only read by them.
struct BoardRun {
    BoardLayout layout;
    QList<PhotoPairing> pairs;
    QStringList photoPaths; // of each cell's photo, in cell order
    QColor background;
    bool ignoreFirstName = false;

    int count() const { return int(pairs.size()); }
    // Recomputes the name layout of cell i from the grid's cell size; the print path calls it once
    // per cell as it draws.
    CellLayout cellLayout(int index) const {
        const PhotoPairing& pair = pairs.at(index);
        return layoutCell(layout.grid.cellWidth, layout.grid.cellHeight, pair.name, pair.firstName,
                          ignoreFirstName);
    }
};

// Photo paths are joined to the photo folder once. An empty photo name keeps an empty path, which
// the drawing and copying steps read as "no photo".
BoardRun makeRun(const BoardSettings& settings, const BoardLayout& layout,
                 const QStringList& photoFiles, const QList<QStringList>& selectedRows) {
    BoardRun run;
    run.layout = layout;
    run.pairs = pairPhotos(settings, photoFiles, selectedRows);
    const QDir photoFolder(settings.PhotoFolder);
    for (const PhotoPairing& pair : run.pairs)
        run.photoPaths.append(pair.photoFile.isEmpty() ? QString()
                                                       : photoFolder.filePath(pair.photoFile));
    run.background = settings.PhotoBackground;
    run.ignoreFirstName = settings.IgnoreFirstName;
    return run;
}

// Draws the cells (or what each needs that takes time, such as its photo) with `draw` on a
// runner of the run's own (one thread per core, never Qt's global pool, which the job that
// runs the generation may occupy), and takes them in index order as they come, making the named
// copies on the way, giving each to `place` and reporting progress. At most threads + 1 cells
// are drawn ahead of the one placed last, so that no more than that many photos are decoded at
// once whatever the size of the board. False when the run was cancelled.
template <class Draw, class Place>
bool drawCellsInOrder(const BoardRun& run, NamedCopies& copies, const WorkControl& control,
                      const Draw& draw, const Place& place) {
    BatchRunner runner;
    const int count = run.count();
    using Cell = std::invoke_result_t<const Draw&, int>;
    // The drawing callback ignores its second argument. The number of cells the placing callback
    // accepted is compared with `count` below.
    const int placed = runner.runInOrder(
        count, [&draw](int i, int) { return draw(i); },
        [&](int i, Cell&& cell) {
            // Checked before the copy and the placing: a cell taken after a stop writes no copy,
            // is not placed and is not counted.
            if (control.stopRequested())
                return false;
            // A row without photo makes no named copy.
            if (!run.photoPaths.at(i).isEmpty())
                copies.copy(run.photoPaths.at(i), run.pairs.at(i).copyName);
            place(i, cell);
            return true;
        },
        control);
    // Both tests are needed: a stop that arrives after the last cell was placed still counts as a
    // cancel, so the caller saves nothing.
    return placed == count && !control.stopRequested();
}

// The board as a picture: each cell drawn whole (photo decoded through its sampled rows) on the
// queue's threads, then placed on the page under the heading.
std::optional<QImage> drawBoardPage(const BoardRun& run, NamedCopies& copies,
                                    const WorkControl& control, GenerationReport& report) {
    // photoRead starts true, so a placeholder cell, which reads no file, is never reported as
    // unreadable.
    struct DrawnCell {
        QImage image;
        bool photoRead = true;
    };
    const GridLayout& grid = run.layout.grid;
    QImage page = startBoardPage(run.layout);
    // Each call writes only its own DrawnCell and only reads the shared run and grid, so
    // concurrent cells write to no common state.
    const auto drawCell = [&](int i) {
        const PhotoPairing& pair = run.pairs.at(i);
        DrawnCell drawn;
        drawn.image = RenderCell(
            grid.cellWidth, grid.cellHeight, pair.name, pair.firstName, run.ignoreFirstName,
            run.background, [&](QPainter& painter, const QSize& area) {
                if (run.photoPaths.at(i).isEmpty())
                    drawPlaceholderPhoto(painter, area, run.background);
                else
                    drawn.photoRead =
                        drawCellPhoto(painter, run.photoPaths.at(i), area, run.background);
            });
        return drawn;
    };
    const bool placed =
        drawCellsInOrder(run, copies, control, drawCell, [&](int i, const DrawnCell& cell) {
            // Reported while placing, which goes in index order, so unreadablePhotos follows cell
            // order.
            if (!cell.photoRead)
                report.unreadablePhotos.append(run.pairs.at(i).photoFile);
            // Cell i takes its grid position below the heading's bottom edge.
            PlaceCell(page, grid, i, run.layout.heading.bottom, cell.image);
        });
    if (!placed)
        return std::nullopt;
    return page;
}

// The board for print: the same layout drawn as vectors and text on paper. Only the photos take
// time, so they are what the queue's threads prepare. Nothing when cancelled.
bool drawPrintPage(PrintBoard& board, const BoardRun& run, NamedCopies& copies,
                   const WorkControl& control, GenerationReport& report) {
    // The heading is drawn on the current page before any cell.
    board.drawHeading(run.layout.heading);
    // Each photo is prepared at the density it will print at, not at the board's pixel size.
    const double pixelsPerBoardPixel = board.mapping().photoPixelsPerBoardPixel();
    const auto preparePhoto = [&](int i) -> std::optional<PrintPhoto> {
        // A row without photo gets the placeholder as a picture covering the whole photo area from
        // (0,0).
        if (run.photoPaths.at(i).isEmpty())
            return PrintPhoto{
                placeholderPicture(run.layout.photoArea, run.background, pixelsPerBoardPixel),
                QRect(QPoint(0, 0), run.layout.photoArea)};
        Result<PrintPhoto> photo = preparePrintPhoto(run.photoPaths.at(i), run.layout.photoArea,
                                                     run.background, pixelsPerBoardPixel);
        // A photo that cannot be prepared becomes nullopt. The placing step then reports it and
        // draws the cell with an empty PrintPhoto.
        if (!photo)
            return std::nullopt;
        return std::move(*photo);
    };
    const bool placed = drawCellsInOrder(
        run, copies, control, preparePhoto, [&](int i, const std::optional<PrintPhoto>& photo) {
            if (!photo)
                report.unreadablePhotos.append(run.pairs.at(i).photoFile);
            board.drawCell(run.layout.cellRect(i).topLeft(), run.cellLayout(i), run.background,
                           photo.value_or(PrintPhoto{}));
        });
    return placed;
}

// The outer optional is empty only on cancel. The inner Result holds the PDF bytes or the failure
// of finishing, so the caller can tell a cancel from a failure.
std::optional<Result<QByteArray>> drawPrintPdf(const BoardRun& run, PaperSize paper, bool landscape,
                                               const QString& title, NamedCopies& copies,
                                               const WorkControl& control,
                                               GenerationReport& report) {
    PrintBoard board(run.layout.page, paper, landscape, title);
    if (!drawPrintPage(board, run, copies, control, report))
        return std::nullopt;
    return board.finish();
}

// A finishing failure passes through unchanged; only good bytes reach saveBytesAtomically.
Result<void> savePdfBytes(const QString& outputPath, const Result<QByteArray>& pdf) {
    if (!pdf)
        return pdf.error();
    return codec::saveBytesAtomically(outputPath, *pdf);
}

} // namespace

namespace {

// The checks of a board of a run of several, as generateBoard makes them: a photo for each row
// and a grid that holds them all.
Result<BoardLayout, GenerationFailure> checkedLayout(const BoardSettings& settings,
                                                     const GenerationPlan& plan,
                                                     const QList<QStringList>& selectedRows) {
    // The same count and grid checks as generateBoard, without the test on an output path, which
    // these callers do not take.
    const int count = int(plan.photoFiles.size());
    if (selectedRows.size() != count)
        return refused(Refusal::PhotoCount, photoCountMessage(int(selectedRows.size()), count));
    const BoardLayout layout = layoutBoard(settings, count, plan.ratio);
    // Refused only when there are photos: zero rows give an empty board, not a refusal.
    if (layout.grid.isEmpty() && count > 0)
        return refused(Refusal::EmptyGrid, kEmptyGridMessage);
    return layout;
}

// Read once drawing is over, when every copy of the run has been made or skipped.
void countCopies(GenerationReport& report, const NamedCopies& copies) {
    report.copiesWritten = copies.written();
    report.copiesSkipped = copies.skipped();
}

} // namespace

GenerationResult generateBoard(const BoardSettings& settings, const GenerationPlan& plan,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const WorkControl& control,
                               std::optional<PaperSize> printPaper) {
    const int count = int(plan.photoFiles.size());
    // A plan of thirty photos given with twenty-nine rows is refused here, before the pairing,
    // which would silently stop at the shorter list.
    if (selectedRows.size() != count)
        return refused(Refusal::PhotoCount, photoCountMessage(int(selectedRows.size()), count));
    // Paired by name, the photos no one took are in the folder all the same: never written over.
    const PhotoFileSet runPhotos(settings.PhotoFolder, listedPhotos(plan));
    // Tested before any copy or drawing, so a refused output touches no file.
    if (runPhotos.contains(outputPath))
        return refused(Refusal::OutputIsPhoto, kOutputIsPhotoMessage);
    const BoardLayout layout = layoutBoard(settings, count, plan.ratio);
    if (layout.grid.isEmpty() && count > 0)
        return refused(Refusal::EmptyGrid, kEmptyGridMessage);

    GenerationReport report;
    NamedCopies namedCopies(outputPath, copies, runPhotos);
    const BoardRun run = makeRun(settings, layout, plan.photoFiles, selectedRows);
    Result<void> saved;
    // With a print paper the PDF path is taken whatever the output's extension. Only Landscape
    // turns the page; any other orientation setting draws it upright.
    if (printPaper) {
        const std::optional<Result<QByteArray>> pdf =
            drawPrintPdf(run, *printPaper, settings.Orientation == PageOrientation::Landscape,
                         trimLowCodes(settings.Title), namedCopies, control, report);
        // A cancel returns before saving, so the output file is neither created nor replaced.
        if (!pdf)
            return refused(Refusal::Cancelled, QString());
        saved = savePdfBytes(outputPath, *pdf);
    } else {
        const std::optional<QImage> page = drawBoardPage(run, namedCopies, control, report);
        if (!page)
            return refused(Refusal::Cancelled, QString());
        saved = saveBoardPage(*page, outputPath);
    }
    // Counted before the save test. On a save failure only the refusal is returned and these
    // counts are dropped.
    countCopies(report, namedCopies);
    if (!saved)
        return refused(Refusal::SavingFailed, kSavingErrorMessage, saved.error().message);
    return report;
}

struct PrintBoardBook::State {
    PaperSize paper;
    bool landscape;
    QString title;
    std::unique_ptr<PrintBoard> board; // from the first board on
};

// Starts with no board. The PrintBoard is made at the first addBoard, because its page comes from
// that board's layout.
PrintBoardBook::PrintBoardBook(PaperSize paper, bool landscape, const QString& title)
    : d(std::make_unique<State>(State{paper, landscape, title, nullptr})) {}

PrintBoardBook::~PrintBoardBook() = default;

Result<GenerationReport, GenerationFailure>
PrintBoardBook::addBoard(const BoardSettings& settings, const GenerationPlan& plan,
                         const QList<QStringList>& selectedRows, const QString& copiesFolder,
                         bool copies, const WorkControl& control) {
    // Checked before any page is added, so a refused board leaves the book unchanged.
    const auto layout = checkedLayout(settings, plan, selectedRows);
    if (!layout)
        return layout.error();
    // Later boards start a new page of the same PrintBoard; their own layout page is not passed
    // on, only the paper, orientation and title fixed at construction.
    if (d->board)
        d->board->newPage();
    else
        d->board = std::make_unique<PrintBoard>(layout->page, d->paper, d->landscape, d->title);
    const PhotoFileSet runPhotos(settings.PhotoFolder, listedPhotos(plan));
    NamedCopies namedCopies(QDir(copiesFolder), copies, runPhotos);
    GenerationReport report;
    const BoardRun run = makeRun(settings, *layout, plan.photoFiles, selectedRows);
    if (!drawPrintPage(*d->board, run, namedCopies, control, report))
        return refused(Refusal::Cancelled, QString());
    countCopies(report, namedCopies);
    return report;
}

Result<QByteArray> PrintBoardBook::finish() {
    // Calling finish before any board was added fails with the no-page message instead of giving
    // an empty PDF.
    if (!d->board)
        return Failure{noPageMessage(), {}};
    return d->board->finish();
}

// Draws only: no output path is checked against the photos, and the page stays in memory for the
// caller.
Result<DrawnBoard, GenerationFailure> drawBoard(const BoardSettings& settings,
                                                const GenerationPlan& plan,
                                                const QList<QStringList>& selectedRows,
                                                const QString& copiesFolder, bool copies,
                                                const WorkControl& control) {
    const auto layout = checkedLayout(settings, plan, selectedRows);
    if (!layout)
        return layout.error();
    const PhotoFileSet runPhotos(settings.PhotoFolder, listedPhotos(plan));
    NamedCopies namedCopies(QDir(copiesFolder), copies, runPhotos);
    DrawnBoard drawn;
    const BoardRun run = makeRun(settings, *layout, plan.photoFiles, selectedRows);
    std::optional<QImage> page = drawBoardPage(run, namedCopies, control, drawn.report);
    if (!page)
        return refused(Refusal::Cancelled, QString());
    drawn.page = std::move(*page);
    countCopies(drawn.report, namedCopies);
    return drawn;
}

GenerationResult runGeneration(const BoardSettings& settings,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const WorkControl& control,
                               std::optional<PaperSize> printPaper) {
    // A failed plan returns its refusal (ratio, or photo count when paired by order) before
    // anything is drawn.
    const auto plan = planGeneration(settings, selectedRows);
    if (!plan)
        return plan.error();
    return generateBoard(settings, *plan, selectedRows, outputPath, copies, control, printPaper);
}

} // namespace vizaro
