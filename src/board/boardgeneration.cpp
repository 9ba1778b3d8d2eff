#include "board/boardgeneration.h"

#include "board/imagecodecs.h"
#include "board/jpeg2pdf.h"
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

constexpr int kPageJpegQuality = 90;
const QString kCopiesFolderName = QStringLiteral("Copies");

enum class OutputFormat { Jpeg, Png, Pdf, Bmp };

// The part of a file name from its last dot, or the empty text.
QString extensionOf(const QString& fileName) {
    const int dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

// The format is chosen by the output name's extension, ignoring case; BMP for anything else.
OutputFormat outputFormatFor(const QString& outputPath) {
    const QString extension = extensionOf(QFileInfo(outputPath).fileName()).toLower();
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
bool savePdf(const QImage& page, const QString& outputPath, QString* error) {
    QBuffer jpeg;
    jpeg.open(QIODevice::ReadWrite);
    if (!encodeJpeg(page, jpeg, kPageJpegQuality, error))
        return false;
    jpeg.seek(0);
    const PdfWriteResult written = WriteJpegPdf(jpeg, outputPath);
    switch (written.status) {
    case PdfWriteResult::Status::Written:
        return true;
    case PdfWriteResult::Status::NotRecognised:
        *error = QStringLiteral("l'image de la page n'a pas été reconnue par l'écriture du PDF");
        return false;
    case PdfWriteResult::Status::Failed:
        *error = written.error;
        return false;
    }
    return false;
}

bool savePage(const QImage& page, const QString& outputPath, QString* error) {
    switch (outputFormatFor(outputPath)) {
    case OutputFormat::Jpeg:
        return encodeJpegFile(page, outputPath, kPageJpegQuality, error);
    case OutputFormat::Png:
        return encodePngFile(page, outputPath, {}, error);
    case OutputFormat::Pdf:
        return savePdf(page, outputPath, error);
    case OutputFormat::Bmp:
        return encodeBmpFile(page, outputPath, error);
    }
    return false;
}

// A copy name stays inside the "Copies" folder: no path separator, not "." or "..", and no NUL
// (which would cut the name short at the system call).
bool staysInFolder(const QString& leaf) {
    return !leaf.isEmpty() && !leaf.contains(u'/') && !leaf.contains(u'\\') &&
           !leaf.contains(QChar(0)) && leaf != u"." && leaf != u"..";
}

// The canonical paths of the run's photo files.
QSet<QString> canonicalPaths(const QDir& folder, const QStringList& names) {
    QSet<QString> paths;
    for (const QString& name : names) {
        const QString path = QFileInfo(folder.filePath(name)).canonicalFilePath();
        if (!path.isEmpty())
            paths.insert(path);
    }
    return paths;
}

// Copies one photo under its named-copy name, replacing an existing copy. False when skipped.
// The photo is opened by the bytes of its name (which need not be UTF-8), without blocking, and
// copied only when it is a regular file: a pipe named like a photo would block the copy for
// ever, and a device such as /dev/zero would never end it.
bool copyPhoto(const QString& source, const QDir& copiesFolder, const QString& leaf,
               const QSet<QString>& photos) {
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
        if (photos.contains(targetInfo.canonicalFilePath()))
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

GenerationResult refused(Refusal refusal, const QString& message, const QString& detail = {}) {
    GenerationResult result;
    result.refusal = refusal;
    result.message = message;
    result.detail = detail;
    return result;
}

} // namespace

QString photoCountMessage(int expected, int found) {
    return QStringLiteral("Nombre d'images attendues : ") + QString::number(expected) + u'\r' +
           QStringLiteral("Nombre d'images trouvées : ") + QString::number(found) + u'\r' + u'\r' +
           QStringLiteral("Corrigez le problème puis recommencez.");
}

QString trimLowCodes(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString rowField(const QStringList& fields, int column) {
    return column >= 0 && column < fields.size() ? fields.at(column) : QString();
}

GenerationPlan prepareGeneration(const BoardSettings& settings, int selectedCount) {
    GenerationPlan plan;
    plan.ratio = NormalizeDecimalText(settings.CellRatio);
    // Written so that a value that is not a number is refused too.
    if (!(plan.ratio >= kMinRatio && plan.ratio <= kMaxRatio)) {
        plan.refusal = Refusal::Ratio;
        plan.message = kRatioRangeMessage;
        return plan;
    }
    plan.photoFiles = ListPhotoFiles(settings.PhotoFolder);
    if (plan.photoFiles.size() != selectedCount) {
        plan.refusal = Refusal::PhotoCount;
        plan.message = photoCountMessage(selectedCount, int(plan.photoFiles.size()));
        return plan;
    }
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
        pair.copyName = pair.name + u'.' + firstNameField + extensionOf(pair.photoFile);
        pairs.append(pair);
    }
    return pairs;
}

GridLayout boardGrid(const BoardSettings& settings, int photoCount, double ratio) {
    return startPage(settings, photoCount, ratio).grid;
}

GenerationResult generateBoard(const BoardSettings& settings, const GenerationPlan& plan,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const GenerationProgress& progress) {
    if (!plan.ok())
        return refused(plan.refusal, plan.message);
    const int count = int(plan.photoFiles.size());
    if (selectedRows.size() != count)
        return refused(Refusal::PhotoCount, photoCountMessage(int(selectedRows.size()), count));

    StartedPage started = startPage(settings, count, plan.ratio);
    if (started.grid.isEmpty() && count > 0)
        return refused(Refusal::EmptyGrid, kEmptyGridMessage);

    GenerationResult result;
    const QDir photoFolder(settings.PhotoFolder);
    const QDir copiesFolder(QFileInfo(outputPath).absoluteDir().filePath(kCopiesFolderName));
    if (copies)
        copiesFolder.mkpath(QStringLiteral("."));

    const QSet<QString> photoPaths =
        copies ? canonicalPaths(photoFolder, plan.photoFiles) : QSet<QString>();
    const QList<PhotoPairing> pairs = pairPhotos(settings, plan.photoFiles, selectedRows);
    for (int i = 0; i < count; ++i) {
        if (progress)
            progress(i + 1, count);
        const PhotoPairing& pair = pairs.at(i);
        const QString photoPath = photoFolder.filePath(pair.photoFile);
        if (copies) {
            if (copyPhoto(photoPath, copiesFolder, pair.copyName, photoPaths))
                ++result.copiesWritten;
            else
                ++result.copiesSkipped;
        }
        const QImage cell =
            RenderCell(started.grid.cellWidth, started.grid.cellHeight, pair.name, pair.firstName,
                       settings.IgnoreFirstName, photoPath, settings.PhotoBackground);
        PlaceCell(started.page, started.grid, i, started.headingBottom, cell);
    }

    QString error;
    if (!savePage(started.page, outputPath, &error)) {
        result.refusal = Refusal::SavingFailed;
        result.message = kSavingErrorMessage;
        result.detail = error;
    }
    return result;
}

GenerationResult runGeneration(const BoardSettings& settings,
                               const QList<QStringList>& selectedRows, const QString& outputPath,
                               bool copies, const GenerationProgress& progress) {
    const GenerationPlan plan = prepareGeneration(settings, int(selectedRows.size()));
    return generateBoard(settings, plan, selectedRows, outputPath, copies, progress);
}

} // namespace vizaro
