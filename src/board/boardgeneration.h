#pragma once
// The board generation pipeline, shared by the "&Générer" button and `vizaro generate`:
// checks (ratio, photo count), pairing of the selected rows with the photo files in natural
// order, drawing, optional named copies, and saving by the output file's extension.
// No widget code, no message box: every outcome comes back as a value with its message (French
// source, translated).
// Needs a QGuiApplication (fonts); runs on any thread.
#include "board/boardlayout.h"
#include "board/boardsettings.h"
#include "board/printpdf.h"
#include "roster/result.h"
#include "roster/textrules.h"
#include "roster/translatedtext.h"
#include "roster/workcontrol.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vizaro {

// The texts of the program, "\r" kept (the display layer turns it into a line break).
inline constexpr TranslatedText kRatioRangeMessage{
    "BoardGeneration",
    QT_TRANSLATE_NOOP("BoardGeneration",
                      "\rLe rapport largeur/hauteur doit être compris entre 0,2 et 5 !")};
inline constexpr TranslatedText kSavingErrorMessage{
    "BoardGeneration",
    QT_TRANSLATE_NOOP("BoardGeneration",
                      "\rUne erreur est survenue durant l'enregistrement du trombinoscope.")};
inline constexpr TranslatedText kEmptyGridMessage{
    "BoardGeneration",
    QT_TRANSLATE_NOOP("BoardGeneration",
                      "\rLes photos sont trop nombreuses pour tenir sur la page."
                      "\r\rRéduisez le nombre de lignes sélectionnées puis recommencez.")};

// "Nombre d'images attendues : N\rNombre d'images trouvées : M\r\rCorrigez le problème puis
// recommencez."
QString photoCountMessage(int expected, int found);

// The field of a row at a column index; the empty text for a negative index or one beyond the
// row's last field. Not trimmed.
QString rowField(const QStringList& fields, int column);

enum class Refusal {
    Ratio,         // ratio outside 0.2 ... 5
    PhotoCount,    // photo files and selected rows differ in number
    EmptyGrid,     // so many photos that no grid leaves a cell of one pixel each way
    OutputIsPhoto, // the output would replace one of the run's photos
    Cancelled,     // stopped before saving; nothing was written
    SavingFailed,  // encoding or writing the output failed
};

// Why a run stopped: the French text to show, for a saving failure its technical cause (may be
// empty), and the kind.
struct GenerationFailure : Failure {
    Refusal refusal = Refusal::SavingFailed;
};

// What the checks before any dialog found, for a run that may go on.
struct GenerationPlan {
    double ratio = kDefaultRatio;
    // Names without folder: in natural order when paired by order; paired by name, the photo of
    // each selected row in row order, empty for a row without a photo.
    QStringList photoFiles;
    // Paired by name: who has no photo ("NOM Prénom", in row order) and the photos no one took
    // (in natural order). Always empty when paired by order.
    QStringList peopleWithoutPhoto;
    QStringList photosWithoutPerson;
};

// The checks of a run, made before any question: reads the ratio text (refused outside 0.2 ... 5,
// both bounds allowed), lists the photo files of the settings' folder, sorts them in natural
// order and checks that there are exactly `selectedCount` of them. Touches no file.
Result<GenerationPlan, GenerationFailure> prepareGeneration(const BoardSettings& settings,
                                                            int selectedCount);

// The checks of a run paired by name (namepairing.h): the ratio as above, then each selected row
// takes the photo whose file name holds that person's names, or a placeholder. There is no
// count to check: the photos and the rows may differ in number.
Result<GenerationPlan, GenerationFailure>
prepareGenerationByName(const BoardSettings& settings, const QList<QStringList>& selectedRows);

// The checks of a run as its settings ask: prepareGenerationByName when PairByName is set,
// prepareGeneration otherwise.
Result<GenerationPlan, GenerationFailure> planGeneration(const BoardSettings& settings,
                                                         const QList<QStringList>& selectedRows);

// Every photo of the folder a plan has listed, paired or not (none of them may be written over).
QStringList listedPhotos(const GenerationPlan& plan);

// One person of the board: the photo and the names drawn under it (trimmed; the first name is
// empty when first names are ignored) and the name of the named copy.
struct PhotoPairing {
    QString photoFile; // name without folder
    QString name;
    QString firstName;
    QString copyName; // NOM.Prénom + extension of the photo, as the copy would be called
};

// Pairs entry i of `photoFiles` with row i of `selectedRows` (fields of each selected row in
// display order); stops at the shorter list. Pure.
QList<PhotoPairing> pairPhotos(const BoardSettings& settings, const QStringList& photoFiles,
                               const QList<QStringList>& selectedRows);

// A run's WorkControl: progress after each cell placed (cells placed so far, cells), and
// cancellation polled between cells and before saving (a cancelled run writes nothing); both
// called on the thread that called generateBoard. A cancel takes effect within about the time
// of one photo.

// What a finished run did besides saving the board.
struct GenerationReport {
    int copiesWritten = 0;
    int copiesSkipped = 0;
    // The photos that could not be read, whose cells stay without photo (file names, in cell
    // order).
    QStringList unreadablePhotos;
};

using GenerationResult = Result<GenerationReport, GenerationFailure>;

// The rest of a run, for a plan that passed its checks: draws the board for the rows (one
// per photo of the plan, in display order), writes the named copies into the "Copies" folder
// beside `outputPath` when `copies` is set, and saves the page by the output's extension
// (.jpg/.jpeg JPEG q90, .png PNG, .pdf one-page PDF of a JPEG q90, anything else BMP).
// A row whose photo name is empty (paired by name, no photo) gets the placeholder picture
// (placeholderphoto.h) and no named copy.
// Copies that fail, whose name would leave the "Copies" folder or that would replace one of the
// run's photos (when the photos are in that folder), are skipped silently.
// An output that names one of the run's photos is refused before anything is drawn or copied.
// A photo that fails to decode leaves its cell without photo, and is named in the report.
// The cells are drawn in parallel on a pool of threads of the run's own (never Qt's global pool,
// so that the run may itself be a job of that pool), as many as the machine has cores, and
// placed in index order; at most threads + 1 photos are held at once, each reduced while it is
// decoded to the pixels its cell shows. `control` is called on the calling thread only.
// With `printPaper`, the board is saved as the print PDF on that paper (printpdf.h) whatever the
// output's extension: same checks, copies, progress, cancellation and atomic save; the pool then
// prepares each photo at the resolution of print instead of drawing the cell.
GenerationResult generateBoard(const BoardSettings& settings, const GenerationPlan& plan,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const WorkControl& control = {},
                               std::optional<PaperSize> printPaper = std::nullopt);

// The board of a checked plan drawn as the page picture generateBoard saves, nothing saved: the
// named copies go into `copiesFolder` when `copies` is set. Refusals as generateBoard's (count,
// grid, cancel). For a run of several boards.
struct DrawnBoard {
    QImage page;
    GenerationReport report;
};
Result<DrawnBoard, GenerationFailure> drawBoard(const BoardSettings& settings,
                                                const GenerationPlan& plan,
                                                const QList<QStringList>& selectedRows,
                                                const QString& copiesFolder, bool copies,
                                                const WorkControl& control = {});

// Several boards for print in one PDF, a page each, all on the same paper: each drawn as
// generateBoard draws it for print, with its named copies into `copiesFolder`. For a run of
// several boards.
class PrintBoardBook {
public:
    PrintBoardBook(PaperSize paper, bool landscape, const QString& title);
    ~PrintBoardBook();
    PrintBoardBook(const PrintBoardBook&) = delete;
    PrintBoardBook& operator=(const PrintBoardBook&) = delete;

    Result<GenerationReport, GenerationFailure> addBoard(const BoardSettings& settings,
                                                         const GenerationPlan& plan,
                                                         const QList<QStringList>& selectedRows,
                                                         const QString& copiesFolder, bool copies,
                                                         const WorkControl& control = {});
    // The PDF's bytes.
    Result<QByteArray> finish();

private:
    struct State;
    std::unique_ptr<State> d;
};

// prepareGeneration, then generateBoard when the plan is sound: the whole run without questions.
GenerationResult runGeneration(const BoardSettings& settings,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const WorkControl& control = {},
                               std::optional<PaperSize> printPaper = std::nullopt);

} // namespace vizaro
