// The board for print, read back with outside tools: qpdf finds no fault, the page has the
// paper's size, pdftotext finds every name and the title, pdffonts sees the fonts embedded,
// pdfimages sees JPEG photos at 300 dpi, and the page rendered at 300 dpi by pdftoppm shows each
// photo's colour where the ordinary board's cell puts it, scaled onto the paper. Photos are
// small solid pictures written by the test into a temporary folder.
#include "board/boardgeneration.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"
#include "board/printpdf.h"
#include "codecfixtures.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

ToolRun runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ToolRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll();
    return run;
}

using vizaro::testing::readAll;

// A colour of its own for each photo, far from the others, from white and from black.
QColor photoColour(int index) {
    return QColor::fromHsv((index * 137) % 360, 220, 230);
}

bool near(QRgb pixel, QColor expected, int tolerance = 24) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

QString describe(QRgb pixel) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// The page size a PDF declares, in points.
QSizeF mediaBox(const QByteArray& pdf) {
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

constexpr double kMillimetre = 72.0 / 25.4;

class PrintBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("photos"));
        settings.PhotoFolder = dir.filePath(QStringLiteral("photos"));
        settings.NameColumn = 0;
        settings.FirstNameColumn = 1;
        settings.Title = QStringLiteral("Classe de 5e3");
        settings.Subtitle = QStringLiteral("Année 2026-2027");
        settings.PhotoBackground = QColor(250, 250, 250);
    }

    // `count` solid photos of 30 x 40 and their rows ("NOMnn", "Prénomnn").
    void makeClass(int count) {
        plan = {};
        rows.clear();
        plan.ratio = 0.75;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            QImage image(30, 40, QImage::Format_RGB32);
            image.fill(photoColour(i));
            ASSERT_TRUE(encodeJpegFile(image, settings.PhotoFolder + u'/' + name, 95).ok());
            plan.photoFiles.append(name);
            rows.append({QStringLiteral("NOM%1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("Prénom%1").arg(i, 2, 10, QLatin1Char('0'))});
        }
    }

    QString out(const QString& name) const { return dir.filePath(name); }

    // The page rendered at 300 dpi.
    QImage render300(const QString& pdf) {
        const QString prefix = pdf + QStringLiteral("-page");
        const ToolRun run =
            runTool(QStringLiteral("pdftoppm"), {"-r", "300", "-singlefile", pdf, prefix});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        QImage page(prefix + QStringLiteral(".ppm"));
        QFile::remove(prefix + QStringLiteral(".ppm"));
        return page;
    }

    QTemporaryDir dir;
    BoardSettings settings;
    GenerationPlan plan;
    QList<QStringList> rows;
};

TEST(PaperSizes, NamesAndSizes) {
    const struct {
        const char* name;
        std::optional<PaperSize> paper;
    } names[] = {
        {"A4", PaperSize::A4},
        {"a4", PaperSize::A4},
        {"A3", PaperSize::A3},
        {"letter", PaperSize::Letter},
        {"LETTER", PaperSize::Letter},
        {"A5", std::nullopt},
        {"", std::nullopt},
        {"A4 ", std::nullopt},
    };
    for (const auto& c : names)
        EXPECT_EQ(paperSizeNamed(QString::fromLatin1(c.name)), c.paper) << c.name;

    // The page sizes in the whole points the PDF declares, within a point of the true paper.
    const struct {
        PaperSize paper;
        double width;
        double height;
    } sizes[] = {
        {PaperSize::A4, 595.28, 841.89},
        {PaperSize::A3, 841.89, 1190.55},
        {PaperSize::Letter, 612, 792},
    };
    for (const auto& c : sizes) {
        const QSizeF points = paperPoints(c.paper);
        EXPECT_NEAR(points.width(), c.width, 1.0);
        EXPECT_NEAR(points.height(), c.height, 1.0);
    }
}

// One scale for both ways, the board centred, 5 mm of paper left blank at least on every side
// and exactly on the side that limits the scale.
TEST(PaperSizes, TheBoardIsScaledUniformlyAndCentred) {
    const struct {
        PaperSize paper;
        bool landscape;
    } cases[] = {
        {PaperSize::A4, true},  {PaperSize::A4, false},    {PaperSize::A3, true},
        {PaperSize::A3, false}, {PaperSize::Letter, true}, {PaperSize::Letter, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.paper) * 2 + c.landscape);
        const QSize board = pageSize(c.landscape);
        const PrintMapping mapping = printMapping(board, c.paper, c.landscape);
        const QSizeF paper = mapping.paper;
        EXPECT_EQ(paper.width() > paper.height(), c.landscape);
        const QPointF topLeft = mapping.map(QPointF(0, 0));
        const QPointF bottomRight = mapping.map(QPointF(board.width(), board.height()));
        const double left = topLeft.x();
        const double top = topLeft.y();
        const double right = paper.width() - bottomRight.x();
        const double bottom = paper.height() - bottomRight.y();
        EXPECT_NEAR(left, right, 1e-6);
        EXPECT_NEAR(top, bottom, 1e-6);
        EXPECT_GE(std::min(left, top), 5 * kMillimetre - 1e-6);
        EXPECT_NEAR(std::min(left, top), 5 * kMillimetre, 1e-6);
        EXPECT_NEAR(mapping.photoPixelsPerBoardPixel(), mapping.scale * 300 / 72, 1e-12);
    }
}

// A photo for print fills the board's rectangle for it, at exactly the printed size, whatever
// its own size (enlarged, or reduced through DCT scaling and then smoothly), and fine detail is
// averaged, not picked: one-pixel black and white stripes come out grey.
TEST(PreparePrintPhoto, ThePrintedSizeFromAnyPhotoAveragedSmoothly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QSize area(183, 193);
    const double factor = 2.5;
    const struct {
        int width;
        int height;
    } cases[] = {{30, 40}, {600, 800}, {1600, 1200}, {1200, 1600}, {2000, 1000}, {4000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(c.width).arg(c.height).toStdString());
        QImage stripes(c.width, c.height, QImage::Format_RGB32);
        for (int y = 0; y < c.height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(stripes.scanLine(y));
            for (int x = 0; x < c.width; ++x)
                line[x] = (x % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        const QString path = dir.filePath(QStringLiteral("stripes.png"));
        ASSERT_TRUE(encodePngFile(stripes, path).ok());
        const QString jpeg = dir.filePath(QStringLiteral("stripes.jpg"));
        ASSERT_TRUE(encodeJpegFile(stripes, jpeg, 95).ok());
        for (const QString& file : {path, jpeg}) {
            const Result<PrintPhoto> photo = preparePrintPhoto(file, area, Qt::white, factor);
            ASSERT_TRUE(photo.ok()) << file.toStdString();
            // The rectangle the board shows the photo in.
            EXPECT_EQ(photo->target, photoSampling(QSize(c.width, c.height), area).target);
            EXPECT_EQ(photo->pixels.size(),
                      QSize(int(std::lround(photo->target.width() * factor)),
                            int(std::lround(photo->target.height() * factor))));
            if (photo->pixels.width() * 2 > c.width)
                continue; // not reduced: the stripes stay stripes
            const QRgb middle =
                photo->pixels.pixel(photo->pixels.width() / 2, photo->pixels.height() / 2);
            EXPECT_NEAR(qGray(middle), 128, 40)
                << file.toStdString() << " " << describe(middle).toStdString();
        }
    }
}

// The whole board read back from the written file, for boards of several sizes, both ways round,
// with and without first names.
TEST_F(PrintBoardTest, ThePrintedPageKeepsTheBoardsLayout) {
    const struct {
        int photos;
        PageOrientation orientation;
        bool ignoreFirstName;
    } cases[] = {
        {1, PageOrientation::Landscape, false},  {1, PageOrientation::Portrait, true},
        {7, PageOrientation::Landscape, true},   {7, PageOrientation::Portrait, false},
        {25, PageOrientation::Landscape, false}, {25, PageOrientation::Portrait, true},
        {30, PageOrientation::Landscape, true},  {30, PageOrientation::Portrait, false},
    };
    for (const auto& c : cases) {
        const bool landscape = c.orientation == PageOrientation::Landscape;
        SCOPED_TRACE(QStringLiteral("%1 photos, %2, %3")
                         .arg(c.photos)
                         .arg(landscape ? "landscape" : "portrait",
                              c.ignoreFirstName ? "no first names" : "first names")
                         .toStdString());
        QDir(settings.PhotoFolder).removeRecursively();
        QDir().mkpath(settings.PhotoFolder);
        makeClass(c.photos);
        settings.Orientation = c.orientation;
        settings.IgnoreFirstName = c.ignoreFirstName;
        const QString pdf = out(QStringLiteral("print.pdf"));
        const QString ordinary = out(QStringLiteral("ordinary.png"));
        const GenerationResult printed =
            generateBoard(settings, plan, rows, pdf, false, {}, PaperSize::A4);
        ASSERT_TRUE(printed.ok()) << printed.error().detail.toStdString();
        ASSERT_TRUE(generateBoard(settings, plan, rows, ordinary, false).ok());

        // A sound file of one A4 page, turned the board's way.
        const ToolRun check = runTool(QStringLiteral("qpdf"), {"--check", pdf});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        const QSizeF box = mediaBox(readAll(pdf));
        EXPECT_NEAR(box.width(), landscape ? 841.89 : 595.28, 1.0);
        EXPECT_NEAR(box.height(), landscape ? 595.28 : 841.89, 1.0);

        // Every name and the heading are text; first names only when they are on the board.
        const QString text =
            QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, "-"}).output);
        EXPECT_TRUE(text.contains(settings.Title));
        EXPECT_TRUE(text.contains(settings.Subtitle));
        for (const QStringList& row : std::as_const(rows)) {
            EXPECT_TRUE(text.contains(row.at(0))) << row.at(0).toStdString();
            EXPECT_EQ(text.contains(row.at(1)), !c.ignoreFirstName) << row.at(1).toStdString();
        }

        // Each photo's colour inside its cell's photo rectangle, at the ordinary board's
        // position mapped onto the paper; the ordinary board shows the same colour there.
        const QImage page = render300(pdf);
        const QImage board(ordinary);
        const QSize expectedPage = landscape ? QSize(3508, 2480) : QSize(2480, 3508);
        ASSERT_LE(std::abs(page.width() - expectedPage.width()), 1);
        ASSERT_LE(std::abs(page.height() - expectedPage.height()), 1);
        const PrintMapping mapping = printMapping(board.size(), PaperSize::A4, landscape);
        const HeadingLayout heading =
            layoutHeading(board.size(), settings.Title, settings.Subtitle, settings.TitleFontName);
        const GridLayout grid = layoutBoard(settings, c.photos, plan.ratio).grid;
        const QSize area = photoAreaSize(grid.cellWidth, grid.cellHeight, c.ignoreFirstName);
        for (int i = 0; i < c.photos; ++i) {
            const QPoint cell = cellPosition(board.size(), grid, i, heading.bottom);
            // A 30 x 40 photo fills the area's width or height, centred.
            const double scale = std::min(area.width() / 30.0, area.height() / 40.0);
            const QRectF photo(cell.x() + (area.width() - 30 * scale) / 2,
                               cell.y() + (area.height() - 40 * scale) / 2, 30 * scale, 40 * scale);
            for (const QPointF at : {QPointF(0.5, 0.5), QPointF(0.15, 0.15), QPointF(0.85, 0.15),
                                     QPointF(0.15, 0.85), QPointF(0.85, 0.85)}) {
                const QPointF onBoard(photo.left() + at.x() * photo.width(),
                                      photo.top() + at.y() * photo.height());
                const QRgb ordinaryPixel = board.pixel(onBoard.toPoint());
                EXPECT_TRUE(near(ordinaryPixel, photoColour(i)))
                    << "ordinary, photo " << i << " " << describe(ordinaryPixel).toStdString();
                const QPointF onPaper = mapping.map(onBoard) * (300 / 72.0);
                const QRgb printedPixel = page.pixel(onPaper.toPoint());
                EXPECT_TRUE(near(printedPixel, photoColour(i)))
                    << "print, photo " << i << " at " << at.x() << "," << at.y() << " "
                    << describe(printedPixel).toStdString();
            }
        }
    }
}

// Fonts embedded; photos stored as JPEG (DCT) at 300 pixels per inch of their printed size.
TEST_F(PrintBoardTest, FontsAreEmbeddedAndPhotosAreJpegAt300Dpi) {
    makeClass(7);
    settings.PhotoBackground = QColor(40, 90, 200);
    const QString pdf = out(QStringLiteral("print.pdf"));
    ASSERT_TRUE(generateBoard(settings, plan, rows, pdf, false, {}, PaperSize::A3).ok());
    const QSizeF box = mediaBox(readAll(pdf));
    EXPECT_NEAR(box.width(), 1190.55, 1.0);
    EXPECT_NEAR(box.height(), 841.89, 1.0);

    const QStringList fonts =
        QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {pdf}).output).split(u'\n');
    int embedded = 0;
    for (const QString& line : fonts.mid(2)) {
        if (line.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString();
        ++embedded;
    }
    EXPECT_GE(embedded, 2); // the heading's face, Arial bold and regular

    const QStringList images =
        QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {"-list", pdf}).output)
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(images.size(), 2 + 7) << images.join(u'\n').toStdString();
    for (const QString& line : images.mid(2)) {
        const QStringList fields = line.simplified().split(u' ');
        ASSERT_GE(fields.size(), 14) << line.toStdString();
        EXPECT_EQ(fields.at(8), QStringLiteral("jpeg")) << line.toStdString();
        EXPECT_NEAR(fields.at(12).toDouble(), 300, 2) << line.toStdString();
        EXPECT_NEAR(fields.at(13).toDouble(), 300, 2) << line.toStdString();
    }
}

// What the print run shares with every run: an unreadable photo leaves its area in the
// background colour, a photo with transparency is blended over it, a cancelled run or one whose
// output cannot be written leaves nothing behind.
TEST_F(PrintBoardTest, UnreadablePhotosCancelAndSavingFailure) {
    makeClass(3);
    QFile broken(settings.PhotoFolder + QStringLiteral("/photo01.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("\xFF\xD8\xFF\xE0 not a photo");
    broken.close();
    codecfixtures::PngFixture clear; // wholly transparent
    clear.width = 30;
    clear.height = 40;
    clear.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    clear.sample = [](int, int) { return std::vector<int>{255, 255, 255, 0}; };
    QFile::remove(settings.PhotoFolder + QStringLiteral("/photo02.jpg"));
    QFile png(settings.PhotoFolder + QStringLiteral("/photo02.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.write(codecfixtures::makePng(clear));
    png.close();
    plan.photoFiles[2] = QStringLiteral("photo02.png");
    settings.PhotoBackground = QColor(40, 90, 200);

    const QString pdf = out(QStringLiteral("print.pdf"));
    ASSERT_TRUE(generateBoard(settings, plan, rows, pdf, false, {}, PaperSize::A4).ok());
    const QImage page = render300(pdf);
    const PrintMapping mapping = printMapping(pageSize(true), PaperSize::A4, true);
    const HeadingLayout heading =
        layoutHeading(pageSize(true), settings.Title, settings.Subtitle, settings.TitleFontName);
    const GridLayout grid = layoutBoard(settings, 3, plan.ratio).grid;
    const QSize area = photoAreaSize(grid.cellWidth, grid.cellHeight, false);
    const QColor expected[] = {photoColour(0), settings.PhotoBackground, settings.PhotoBackground};
    for (int i = 0; i < 3; ++i) {
        const QPointF centre = QPointF(cellPosition(pageSize(true), grid, i, heading.bottom)) +
                               QPointF(area.width() / 2.0, area.height() / 2.0);
        const QRgb pixel = page.pixel((mapping.map(centre) * (300 / 72.0)).toPoint());
        EXPECT_TRUE(near(pixel, expected[i])) << i << " " << describe(pixel).toStdString();
    }

    WorkControl stop;
    stop.isCancelled = [] { return true; };
    const QString cancelled = out(QStringLiteral("cancelled.pdf"));
    const GenerationResult stopped =
        generateBoard(settings, plan, rows, cancelled, false, stop, PaperSize::A4);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().refusal, Refusal::Cancelled);
    EXPECT_FALSE(QFile::exists(cancelled));

    const GenerationResult unwritable = generateBoard(
        settings, plan, rows, out(QStringLiteral("missing/print.pdf")), false, {}, PaperSize::A4);
    ASSERT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.error().refusal, Refusal::SavingFailed);
    EXPECT_EQ(unwritable.error().message, kSavingErrorMessage);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf*"}, QDir::Files),
              QStringList{QStringLiteral("print.pdf")});
}

} // namespace

// On paper a name is as wide as its outlines, wider than on the board where it fills its cell:
// it is narrowed to keep clear of the cell's frame on both sides.
TEST_F(PrintBoardTest, ALongNameKeepsClearOfItsCellsFrameOnPaper) {
    for (const int count : {1, 4, 9, 24}) {
        SCOPED_TRACE(::testing::Message() << count << " photos");
        QDir(settings.PhotoFolder).removeRecursively();
        QDir().mkpath(settings.PhotoFolder);
        makeClass(count);
        rows[0] = {QStringLiteral("DE LA FONTAINE"), QStringLiteral("Marie-Christine")};
        const QString pdf = out(QStringLiteral("print.pdf"));
        ASSERT_TRUE(generateBoard(settings, plan, rows, pdf, false, {}, PaperSize::A4).ok());
        const QImage page = render300(pdf);
        ASSERT_FALSE(page.isNull());
        const QSize board(1400, 990);
        const PrintMapping mapping = printMapping(board, PaperSize::A4, true);
        const HeadingLayout heading =
            layoutHeading(board, settings.Title, settings.Subtitle, settings.TitleFontName);
        const GridLayout grid = layoutBoard(settings, count, plan.ratio).grid;
        const QPoint cell = cellPosition(board, grid, 0, heading.bottom);
        const CellLayout layout =
            layoutCell(grid.cellWidth, grid.cellHeight, rows[0][0], rows[0][1], false);
        const double frame = layout.frameThickness;
        for (const TextPlacement& text : layout.texts) {
            // A board pixel inside the frame, along the line's height, stays white.
            int darkBeside = 0;
            for (double y = text.topLeft.y() + 1; y < text.topLeft.y() + text.height - 1; y += 0.5)
                for (const double x : {frame + 1, grid.cellWidth - frame - 1}) {
                    const QPointF at =
                        mapping.map(QPointF(cell.x() + x, cell.y() + y)) * (300 / 72.0);
                    darkBeside += qGray(page.pixel(at.toPoint())) < 160;
                }
            EXPECT_EQ(darkBeside, 0) << text.text.toStdString() << " touches the frame";
        }
        const QString text =
            QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, "-"}).output);
        EXPECT_TRUE(text.contains(QStringLiteral("DE LA FONTAINE"))) << "still text";
    }
}
