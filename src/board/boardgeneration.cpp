#include "board/boardgeneration.h"

#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "board/jpeg2pdf.h"
#include "board/outputguard.h"
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vizaro {

namespace {

constexpr int kPageJpegQuality = 90;
const QString kCopiesFolderName = QStringLiteral("Copies");

enum class OutputFormat { Jpeg, Png, Pdf, Bmp };

// The format is chosen by the output name's extension, ignoring case; BMP for anything else.
OutputFormat outputFormatFor(const QString& outputPath) {
    const QString extension = extensionOf(QFileInfo(outputPath).fileName()).toString().toLower();
    if (extension == u".jpg" || extension == u".jpeg")
        return OutputFormat::Jpeg;
    if (extension == u".png")
        return OutputFormat::Png;
    if (extension == u".pdf")
        return OutputFormat::Pdf;
    return OutputFormat::Bmp;
}

// The page as a JPEG in memory, handed to the PDF writer. A JPEG the writer does not recognise
// is a failure: no file was written.
Result<void> savePdf(const QImage& page, const QString& outputPath) {
    QBuffer jpeg;
    jpeg.open(QIODevice::ReadWrite);
    if (Result<void> encoded = encodeJpeg(page, jpeg, kPageJpegQuality); !encoded)
        return encoded;
    jpeg.seek(0);
    const PdfWriteResult written = WriteJpegPdf(jpeg, outputPath);
    if (written)
        return {};
    if (written.error().kind == PdfError::NotRecognised)
        return Failure{
            QStringLiteral("l'image de la page n'a pas été reconnue par l'écriture du PDF"), {}};
    return Failure{written.error().message, {}};
}

Result<void> savePage(const QImage& page, const QString& outputPath) {
    switch (outputFormatFor(outputPath)) {
    case OutputFormat::Jpeg:
        return encodeJpegFile(page, outputPath, kPageJpegQuality);
    case OutputFormat::Png:
        return encodePngFile(page, outputPath);
    case OutputFormat::Pdf:
        return savePdf(page, outputPath);
    case OutputFormat::Bmp:
        return encodeBmpFile(page, outputPath);
    }
    return Failure{};
}

// A copy name stays inside the "Copies" folder: no path separator, not "." or "..", and no NUL
// (which would cut the name short at the system call).
bool staysInFolder(const QString& leaf) {
    return !leaf.isEmpty() && !leaf.contains(u'/') && !leaf.contains(u'\\') &&
           !leaf.contains(QChar(0)) && leaf != u"." && leaf != u"..";
}

// Copies one photo under its named-copy name, replacing an existing copy. False when skipped.
// The photo is opened by the bytes of its name (which need not be UTF-8), without blocking, and
// copied only when it is a regular file: a pipe named like a photo would block the copy for
// ever, and a device such as /dev/zero would never end it.
bool copyPhoto(const QString& source, const QDir& copiesFolder, const QString& leaf,
               const PhotoFileSet& photos) {
    if (!staysInFolder(leaf))
        return false;
    const int fd =
        ::open(toNativePath(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;

    const QString target = copiesFolder.filePath(leaf);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        // A photo of this run (this one, or another not drawn yet) already carries the copy's
        // name: replacing it would lose that photo.
        if (photos.contains(target))
            return false;
        QFile::remove(target);
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 got = 0;
    while ((got = in.read(buffer.data(), buffer.size())) > 0) {
        if (out.write(buffer.constData(), got) != got)
            break;
    }
    out.close();
    if (got != 0 || out.error() != QFileDevice::NoError) {
        out.remove(); // no half copy
        return false;
    }
    return true;
}

struct StartedPage {
    QImage page;
    int headingBottom = 0;
    GridLayout grid;
};

// Page, heading and grid: steps shared by the drawing and by the dry run.
StartedPage startPage(const BoardSettings& settings, int photoCount, double ratio) {
    StartedPage started;
    started.page = CreatePage(settings.orientation == Orientation::Paysage);
    started.headingBottom = DrawHeading(started.page, trimLowCodes(settings.Title),
                                        trimLowCodes(settings.Subtitle), settings.TitleFontName);
    const int pageWidth = started.page.width();
    const int pageHeight = started.page.height();
    started.grid = ComputeGrid(pageWidth - (2 * pageWidth) / 40, pageHeight - started.headingBottom,
                               photoCount, ratio);
    return started;
}

// How often a run waiting for a cell looks whether it was cancelled.
constexpr std::chrono::milliseconds kCancelPoll{20};

// The cells of a board (or what each cell needs that takes time, such as its photo) drawn on a
// pool of threads of its own (as many as the machine has cores), handed back in index order. At
// most threads + 1 cells are drawn ahead of the one placed last, so that no more than that many
// photos are decoded at once whatever the size of the board.
// The destructor stops the drawing of cells not yet started and waits for the others.
template <class Cell> class CellQueue {
public:
    using Draw = std::function<Cell(int index)>;

    CellQueue(int count, Draw draw) : m_count(count), m_draw(std::move(draw)) {
        const int threads = std::max(1, QThread::idealThreadCount());
        m_pool.setMaxThreadCount(threads);
        m_ahead = threads + 1;
        m_cells.resize(size_t(std::max(count, 0)));
        std::lock_guard lock(m_mutex);
        startUpTo(std::min(m_count, m_ahead));
    }
    ~CellQueue() {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_pool.waitForDone();
    }
    CellQueue(const CellQueue&) = delete;
    CellQueue& operator=(const CellQueue&) = delete;

    // Cell `index`, once drawn; nothing when it is not ready within `wait`. Cells are taken in
    // index order, once each.
    std::optional<Cell> take(int index, std::chrono::milliseconds wait) {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_for(lock, wait, [&] { return m_cells[size_t(index)].has_value(); }))
            return std::nullopt;
        std::optional<Cell> cell = std::move(m_cells[size_t(index)]);
        m_cells[size_t(index)].reset();
        startUpTo(std::min(m_count, index + 1 + m_ahead));
        return cell;
    }

private:
    // Starts the drawing of every cell below `end` not started yet. Holds the lock.
    void startUpTo(int end) {
        for (; m_started < end; ++m_started) {
            const int index = m_started;
            m_pool.start([this, index] {
                {
                    std::lock_guard lock(m_mutex);
                    if (m_stopped)
                        return;
                }
                Cell cell = m_draw(index);
                std::lock_guard lock(m_mutex);
                m_cells[size_t(index)] = std::move(cell);
                m_ready.notify_all();
            });
        }
    }

    const int m_count;
    const Draw m_draw;
    int m_ahead = 1;
    int m_started = 0;
    bool m_stopped = false;
    std::vector<std::optional<Cell>> m_cells;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    QThreadPool m_pool; // last: destroyed (and so waited for) before what its tasks use
};

GenerationFailure refused(Refusal refusal, const QString& message, const QString& detail = {}) {
    return GenerationFailure{refusal, message, detail};
}

} // namespace

QString photoCountMessage(int expected, int found) {
    return QStringLiteral("Nombre d'images attendues : ") + QString::number(expected) + u'\r' +
           QStringLiteral("Nombre d'images trouvées : ") + QString::number(found) + u'\r' + u'\r' +
           QStringLiteral("Corrigez le problème puis recommencez.");
}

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
    if (plan.photoFiles.size() != selectedCount)
        return refused(Refusal::PhotoCount,
                       photoCountMessage(selectedCount, int(plan.photoFiles.size())));
    sortNatural(plan.photoFiles);
    return plan;
}

QList<PhotoPairing> pairPhotos(const BoardSettings& settings, const QStringList& photoFiles,
                               const QList<QStringList>& selectedRows) {
    QList<PhotoPairing> pairs;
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

GridLayout boardGrid(const BoardSettings& settings, int photoCount, double ratio) {
    return startPage(settings, photoCount, ratio).grid;
}

GenerationResult generateBoard(const BoardSettings& settings, const GenerationPlan& plan,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const GenerationControl& control,
                               std::optional<PaperSize> printPaper) {
    const int count = int(plan.photoFiles.size());
    if (selectedRows.size() != count)
        return refused(Refusal::PhotoCount, photoCountMessage(int(selectedRows.size()), count));
    const PhotoFileSet runPhotos(settings.PhotoFolder, plan.photoFiles);
    if (runPhotos.contains(outputPath))
        return refused(Refusal::OutputIsPhoto, kOutputIsPhotoMessage);
    const auto cancelled = [&control] { return control.isCancelled && control.isCancelled(); };

    StartedPage started = startPage(settings, count, plan.ratio);
    if (started.grid.isEmpty() && count > 0)
        return refused(Refusal::EmptyGrid, kEmptyGridMessage);

    GenerationReport report;
    const QDir photoFolder(settings.PhotoFolder);
    const QDir copiesFolder(QFileInfo(outputPath).absoluteDir().filePath(kCopiesFolderName));
    if (copies)
        copiesFolder.mkpath(QStringLiteral("."));

    const QList<PhotoPairing> pairs = pairPhotos(settings, plan.photoFiles, selectedRows);
    // What the cells' threads read, made before they start and only read by them.
    QStringList photoPaths;
    for (const PhotoPairing& pair : pairs)
        photoPaths.append(photoFolder.filePath(pair.photoFile));
    const GridLayout grid = started.grid;
    const QColor background = settings.PhotoBackground;
    const bool ignoreFirstName = settings.IgnoreFirstName;

    // Takes the cells in index order as the queue hands them, making the named copies on the
    // way, and gives each to `place`. False when the run was cancelled.
    const auto placeCells = [&]<class Cell>(CellQueue<Cell>& cells, const auto& place) {
        for (int i = 0; i < count; ++i) {
            if (cancelled())
                return false;
            if (copies) {
                if (copyPhoto(photoPaths.at(i), copiesFolder, pairs.at(i).copyName, runPhotos))
                    ++report.copiesWritten;
                else
                    ++report.copiesSkipped;
            }
            std::optional<Cell> cell;
            while (!(cell = cells.take(i, kCancelPoll))) {
                if (cancelled())
                    return false;
            }
            place(i, *cell);
            if (control.progress)
                control.progress(i + 1, count);
        }
        return !cancelled();
    };

    if (printPaper) {
        // The same layout drawn as vectors and text on paper; only the photos take time, so
        // they are what the pool prepares.
        const QSize boardPage = started.page.size();
        const HeadingLayout heading =
            layoutHeading(boardPage, trimLowCodes(settings.Title), trimLowCodes(settings.Subtitle),
                          settings.TitleFontName);
        PrintBoard board(boardPage, *printPaper, settings.orientation == Orientation::Paysage,
                         trimLowCodes(settings.Title));
        board.drawHeading(heading);
        const QSize area = photoAreaSize(grid.cellWidth, grid.cellHeight, ignoreFirstName);
        const double pixelsPerBoardPixel = board.mapping().photoPixelsPerBoardPixel();
        CellQueue<std::optional<PrintPhoto>> photos(count, [&](int i) -> std::optional<PrintPhoto> {
            Result<PrintPhoto> photo =
                preparePrintPhoto(photoPaths.at(i), area, background, pixelsPerBoardPixel);
            if (!photo)
                return std::nullopt;
            return std::move(*photo);
        });
        const bool placed = placeCells(photos, [&](int i, const std::optional<PrintPhoto>& photo) {
            const PhotoPairing& pair = pairs.at(i);
            if (!photo)
                report.unreadablePhotos.append(pair.photoFile);
            board.drawCell(cellPosition(boardPage, grid, i, heading.bottom),
                           layoutCell(grid.cellWidth, grid.cellHeight, pair.name, pair.firstName,
                                      ignoreFirstName),
                           background, photo.value_or(PrintPhoto{}));
        });
        if (!placed)
            return refused(Refusal::Cancelled, QString());
        const Result<QByteArray> pdf = board.finish();
        const Result<void> saved =
            pdf ? codec::saveAtomically(outputPath,
                                        [&](QIODevice& out) -> Result<void> {
                                            if (out.write(*pdf) != pdf->size())
                                                return Failure{out.errorString(), {}};
                                            return {};
                                        })
                : Result<void>(pdf.error());
        if (!saved)
            return refused(Refusal::SavingFailed, kSavingErrorMessage, saved.error().message);
        return report;
    }

    struct DrawnCell {
        QImage image;
        bool photoRead = true;
    };
    CellQueue<DrawnCell> cells(count, [&](int i) {
        const PhotoPairing& pair = pairs.at(i);
        DrawnCell drawn;
        drawn.image =
            RenderCell(grid.cellWidth, grid.cellHeight, pair.name, pair.firstName, ignoreFirstName,
                       background, [&](QPainter& painter, const QSize& area) {
                           drawn.photoRead =
                               drawCellPhoto(painter, photoPaths.at(i), area, background);
                       });
        return drawn;
    });
    const bool placed = placeCells(cells, [&](int i, const DrawnCell& cell) {
        if (!cell.photoRead)
            report.unreadablePhotos.append(pairs.at(i).photoFile);
        PlaceCell(started.page, grid, i, started.headingBottom, cell.image);
    });
    if (!placed)
        return refused(Refusal::Cancelled, QString());

    if (const Result<void> saved = savePage(started.page, outputPath); !saved)
        return refused(Refusal::SavingFailed, kSavingErrorMessage, saved.error().message);
    return report;
}

GenerationResult runGeneration(const BoardSettings& settings,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const GenerationControl& control,
                               std::optional<PaperSize> printPaper) {
    const auto plan = prepareGeneration(settings, int(selectedRows.size()));
    if (!plan)
        return plan.error();
    return generateBoard(settings, *plan, selectedRows, outputPath, copies, control, printPaper);
}

} // namespace vizaro
