// Board generation without any window: the checks and their messages, the pairing, the output
// format chosen by the extension, the named copies (and the names that must not leave their
// folder), a photo that fails to decode, an output that cannot be written. Photos are small
// solid pictures written by the test into a temporary folder.
#include "board/boardgeneration.h"
#include "board/imagecodecs.h"
#include "board/outputguard.h"
#include "codecfixtures.h"
#include "exiffixtures.h"
#include "referencedrawing.h"
#include "support/files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <iterator>
#include <jpeglib.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizaro;

namespace {

using vizaro::testing::readAll;

using vizaro::testing::writeAll;

// A solid 30 x 40 photo, JPEG unless the name ends in .png.
void writePhoto(const QString& path, QColor colour = Qt::red) {
    // A 30 by 40 picture, so its width over its height is 0.75, the same shape as the ratio that
    // other tests here pass to layoutBoard and put in their plans.
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(colour);
    // The suffix test ignores case, so "b.PNG" is written as PNG. Every other name, ".JPG" and
    // ".jpeg" included, is encoded as JPEG at quality 95. Both encoders return a result whose ok()
    // says whether the file was written.
    const bool written = (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
                              ? encodePngFile(image, path)
                              : encodeJpegFile(image, path, 95))
                             .ok();
    // Inside a void helper a fatal gtest assertion only returns from the helper, so the calling
    // test goes on after this failure is reported.
    ASSERT_TRUE(written) << path.toStdString();
}

// Each test gets a fresh temporary folder holding "photos" and "out". The settings point at the
// photos, with the name in column 0 and the first name in column 1, so rows are written as {name,
// first name}.
class BoardGenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Outputs go under "out", a sibling of "photos", so the named copies that generation puts
        // in a "Copies" folder beside the output stay apart from the photos. The tests that want
        // them together set PhotoFolder themselves.
        QDir(dir.path()).mkdir(QStringLiteral("photos"));
        QDir(dir.path()).mkdir(QStringLiteral("out"));
        settings.PhotoFolder = photos();
        settings.NameColumn = 0;
        settings.FirstNameColumn = 1;
    }
    QString photos() const { return dir.filePath(QStringLiteral("photos")); }
    QString photo(const QString& name) const { return photos() + u'/' + name; }
    QString out(const QString& name) const { return dir.filePath(QStringLiteral("out/") + name); }
    // Where a named copy lands for an output written into "out": out/Copies/<name>.
    QString copy(const QString& name) const { return out(QStringLiteral("Copies/") + name); }

    // Every file under the temporary folder, relative to it.
    QStringList allFiles() const {
        QStringList files;
        // Hidden files are listed too, so a copy whose name begins with a dot could not go
        // unnoticed.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(dir.path()).relativeFilePath(it.next()));
        // Sorted so that two listings compare equal whatever order the iterator visits files in.
        files.sort();
        return files;
    }

    QTemporaryDir dir;
    BoardSettings settings;
};

// ---- Checks before any question ------------------------------------------------------------

TEST_F(BoardGenerationTest, PhotoCountMismatchGivesTheEightPieceMessage) {
    // Four photos for five expected rows: the count check refuses before anything is drawn.
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        writePhoto(photo(QString::fromLatin1(name)));

    // The second argument is the number of people (rows) the photos must match.
    const auto plan = prepareGeneration(settings, 5);

    EXPECT_EQ(plan.error().refusal, Refusal::PhotoCount);
    // The lines are separated by "\r" and a blank line comes before the closing advice, in the
    // same form the window shows in its boxes.
    EXPECT_EQ(plan.error().message, QStringLiteral("Nombre d'images attendues : 5\rNombre d'images "
                                                   "trouvées : 4\r\rCorrigez le problème puis "
                                                   "recommencez."));
}

TEST_F(BoardGenerationTest, MissingPhotoFolderIsACountMismatch) {
    settings.PhotoFolder = dir.filePath(QStringLiteral("nowhere"));
    // A folder that does not exist counts as holding zero photos, so it gives the count message
    // rather than some other error. photoCountMessage builds the same text the check uses.
    const auto plan = prepareGeneration(settings, 2);
    EXPECT_EQ(plan.error().refusal, Refusal::PhotoCount);
    EXPECT_EQ(plan.error().message, photoCountMessage(2, 0));
}

TEST_F(BoardGenerationTest, RatioOutsideItsRangeIsRefusedBeforeAnythingElse) {
    writePhoto(photo(QStringLiteral("a.jpg")));
    struct Case {
        const char* text;
        bool accepted;
        double value;
    };
    // Accepted texts run from 0.2 to 5 inclusive, with a comma or a point as decimal mark and
    // surrounding blanks trimmed. Text that does not parse as a number, "1.234,5" included, falls
    // back to 0.75. Only parsed numbers outside the range, such as 5.01, 0.19 or -1, are refused.
    const Case cases[] = {
        {"5", true, 5.0},       {"0,2", true, 0.2},     {"0.2", true, 0.2},
        {" 0,75 ", true, 0.75}, {"un mot", true, 0.75}, {"1.234,5", true, 0.75},
        {"5,01", false, 0},     {"0,19", false, 0},     {"-1", false, 0},
    };
    for (const Case& c : cases) {
        settings.CellRatio = QString::fromUtf8(c.text);
        const auto plan = prepareGeneration(settings, 1);
        if (c.accepted) {
            EXPECT_TRUE(plan.ok()) << c.text;
            EXPECT_DOUBLE_EQ(plan->ratio, c.value) << c.text;
        } else {
            EXPECT_EQ(plan.error().refusal, Refusal::Ratio) << c.text;
            EXPECT_EQ(plan.error().message, kRatioRangeMessage) << c.text;
        }
    }
    // The ratio is checked before the photos are counted.
    settings.CellRatio = QStringLiteral("9");
    // Seven people but one photo would be a count refusal. Getting Refusal::Ratio shows that the
    // ratio check comes first.
    EXPECT_EQ(prepareGeneration(settings, 7).error().refusal, Refusal::Ratio);
}

TEST_F(BoardGenerationTest, PhotosAreTakenInNaturalOrder) {
    // Extensions match whatever their case ("b.JPG", "a.jpeg"). Natural ordering puts "photo9"
    // before "photo10", where a plain text sort would not.
    for (const char* name : {"photo10.jpg", "b.JPG", "c.png", "photo9.jpg", "a.jpeg"})
        writePhoto(photo(QString::fromLatin1(name)));
    // The GIF is not listed, which is why five photos match the count of five.
    writeAll(photo(QStringLiteral("d.gif")), "GIF89a");

    const auto plan = prepareGeneration(settings, 5);

    ASSERT_TRUE(plan.ok()) << plan.error().message.toStdString();
    EXPECT_EQ(plan->photoFiles,
              (QStringList{"a.jpeg", "b.JPG", "c.png", "photo9.jpg", "photo10.jpg"}));
}

// ---- Pairing -----------------------------------------------------------------------------

TEST(PairPhotos, TrimsFieldsAndNamesTheCopies) {
    BoardSettings settings;
    settings.NameColumn = 0;
    settings.FirstNameColumn = 1;
    // pairPhotos pairs the i-th photo with the i-th row; it reads no files, so the names need not
    // exist.
    const QStringList photos = {"IMG_0001.JPG", "IMG_0002.png", "IMG_0003.jpeg"};
    // Blanks and tabs around the fields, a row one field short, and a row with an extra field that
    // pairing ignores.
    const QList<QStringList> rows = {{" DUPONT\t", "  Jean "}, {"MARTIN"}, {"NOËL", "Anaïs", "x"}};

    QList<PhotoPairing> pairs = pairPhotos(settings, photos, rows);
    ASSERT_EQ(pairs.size(), 3);
    EXPECT_EQ(pairs[0].name, QStringLiteral("DUPONT"));
    EXPECT_EQ(pairs[0].firstName, QStringLiteral("Jean"));
    // The copy name is name, a dot, first name, and the photo's own extension with its case kept
    // (".JPG" stays upper case).
    EXPECT_EQ(pairs[0].copyName, QStringLiteral("DUPONT.Jean.JPG"));
    EXPECT_EQ(pairs[1].firstName, QString()); // a missing field reads empty
    // The empty first name still leaves both dots: "MARTIN" + "." + "" + ".png".
    EXPECT_EQ(pairs[1].copyName, QStringLiteral("MARTIN..png"));
    EXPECT_EQ(pairs[2].copyName, QStringLiteral("NOËL.Anaïs.jpeg"));

    // First names left off the board still name the copies; no name column: only the dot.
    settings.IgnoreFirstName = true;
    settings.NameColumn = -1;
    pairs = pairPhotos(settings, photos, rows);
    EXPECT_EQ(pairs[0].name, QString());
    EXPECT_EQ(pairs[0].firstName, QString());
    EXPECT_EQ(pairs[0].copyName, QStringLiteral(".Jean.JPG"));
}

// ---- Photos tagged with an EXIF orientation ------------------------------------------------

// A photo stored as a landscape picture of four solid quadrants (red, green / blue, yellow) with
// an EXIF orientation tag: on the board it must stand as the tag says, in its upright
// proportions. The board is read back and the quadrants found by their colours.
TEST_F(BoardGenerationTest, ATaggedPhotoStandsUprightOnTheBoard) {
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
               yellow = qRgb(255, 255, 0);
    struct Case {
        const char* file;
        int orientation;
        QRgb topLeft, topRight, bottomLeft, bottomRight; // upright
    };
    // Stored, the picture has red top left, green top right, blue bottom left and yellow bottom
    // right, which the plain case (tag 1) keeps. Tag 6 turns it a quarter clockwise: the left
    // column (red over blue) becomes the top row, so blue is top left and red top right, as
    // listed. Tag 8 turns the other way, 3 turns a half, and 5 flips across the main diagonal.
    const Case cases[] = {
        {"portrait.jpg", 6, blue, red, yellow, green},
        {"portrait.png", 8, green, yellow, red, blue},
        {"mirrored.jpg", 5, red, blue, green, yellow},
        {"turned.png", 3, yellow, blue, green, red},
        {"plain.jpg", 1, red, green, blue, yellow},
    };
    // An 80 by 40 picture, twice as wide as high, so a quarter turn must give a clearly tall
    // shape.
    const auto quadrants =
        codecfixtures::quadrants({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}, 80, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The folder is emptied for each case so the single photo listed matches the single row.
        QDir(photos()).removeRecursively();
        QDir().mkpath(photos());
        const QByteArray tiff = exiffixtures::tiffBlock({.orientation = c.orientation});
        const bool png = QByteArray(c.file).endsWith(".png");
        QByteArray bytes;
        if (png) {
            codecfixtures::PngFixture fixture;
            fixture.width = 80;
            fixture.height = 40;
            fixture.sample = quadrants;
            bytes = exiffixtures::withPngExif(codecfixtures::makePng(fixture), tiff);
        } else {
            codecfixtures::JpegFixture fixture;
            fixture.width = 80;
            fixture.height = 40;
            fixture.sample = quadrants;
            bytes = exiffixtures::withJpegExif(codecfixtures::makeJpeg(fixture), tiff);
        }
        writeAll(photo(QString::fromLatin1(c.file)), bytes);
        const QString board = out(QStringLiteral("board.png"));
        const QList<QStringList> rows = {{"NOM", "Prénom"}};
        // runGeneration lists the photos itself, and the last argument false asks for no named
        // copies.
        const GenerationResult result = runGeneration(settings, rows, board, false);
        ASSERT_TRUE(result.ok()) << result.error().detail.toStdString();
        const QImage page(board);
        ASSERT_FALSE(page.isNull());

        // The centre and extent of each quadrant's colour on the page.
        struct Found {
            double x = 0, y = 0;
            int count = 0;
        };
        const QRgb colours[] = {c.topLeft, c.topRight, c.bottomLeft, c.bottomRight};
        Found found[4];
        // The bounding box of every pixel that matched any of the four colours, used as the drawn
        // photo's shape.
        QRect extent;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                for (int i = 0; i < 4; ++i)
                    if (std::abs(qRed(p) - qRed(colours[i])) < 30 &&
                        std::abs(qGreen(p) - qGreen(colours[i])) < 30 &&
                        std::abs(qBlue(p) - qBlue(colours[i])) < 30) {
                        found[i].x += x;
                        found[i].y += y;
                        ++found[i].count;
                        extent |= QRect(x, y, 1, 1);
                    }
            }
        for (Found& f : found) {
            // More than a hundred pixels per colour rules out stray matches and keeps the
            // divisions below off zero.
            ASSERT_GT(f.count, 100);
            f.x /= f.count;
            f.y /= f.count;
        }
        EXPECT_LT(found[0].x, found[1].x) << "top-left left of top-right";
        EXPECT_LT(found[2].x, found[3].x) << "bottom-left left of bottom-right";
        EXPECT_LT(found[0].y, found[2].y) << "top-left above bottom-left";
        EXPECT_LT(found[1].y, found[3].y) << "top-right above bottom-right";
        // Tags 5 to 8 swap width and height: 80 by 40 is drawn as 40 by 80, whose height exceeds
        // one and a half widths (80 > 60). Tags 1 to 4 keep 80 by 40, where 80 > 60 the other way
        // round.
        if (c.orientation >= 5)
            EXPECT_GT(extent.height(), extent.width() * 3 / 2) << "a portrait";
        else
            EXPECT_GT(extent.width(), extent.height() * 3 / 2) << "a landscape";
    }
}

// ---- Output format -------------------------------------------------------------------------

TEST_F(BoardGenerationTest, OutputFormatFollowsTheExtensionIgnoringCase) {
    writePhoto(photo(QStringLiteral("a.jpg")));
    writePhoto(photo(QStringLiteral("b.png")), Qt::blue);
    const QList<QStringList> rows = {{"A", "Un"}, {"B", "Deux"}};
    const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    struct Case {
        const char* name;
        QByteArray header;
    };
    // Only the last suffix counts, ignoring case. PDF, PNG and JPEG each have their name, and
    // anything else (".bmp", ".gif", no extension, "board.pdf.txt") is written as BMP.
    const Case cases[] = {
        {"board.PDF", "%PDF-1.2\n"}, {"board.pdf", "%PDF-1.2\n"}, {"board.png", pngSignature},
        {"board.PnG", pngSignature}, {"board.jpg", "\xff\xd8"},   {"board.JPEG", "\xff\xd8"},
        {"board.bmp", "BM"},         {"board.gif", "BM"},         {"board", "BM"},
        {"board.pdf.txt", "BM"},
    };
    for (const Case& c : cases) {
        const QString path = out(QString::fromLatin1(c.name));
        const GenerationResult result = runGeneration(settings, rows, path, false);
        ASSERT_TRUE(result.ok()) << c.name << ": " << result.error().detail.toStdString();
        EXPECT_TRUE(readAll(path).startsWith(c.header)) << c.name;
    }
    // The PDF page measures 1400 by 990, the same size as the landscape picture outputs.
    EXPECT_TRUE(readAll(out("board.pdf")).contains("/MediaBox [ 0 0 1400 990 ]"));
    EXPECT_FALSE(QDir(out("Copies")).exists()); // no copies asked for

    settings.Orientation = PageOrientation::Portrait;
    ASSERT_TRUE(runGeneration(settings, rows, out("portrait.png"), false).ok());
    // The portrait picture is 990 by 1440, not the landscape 1400 by 990 turned: its height
    // differs from the landscape width.
    EXPECT_EQ(QImage(out("portrait.png")).size(), QSize(990, 1440));
}

// ---- Named copies --------------------------------------------------------------------------

// The quantisation tables a JPEG holds (luminance, chrominance), as libjpeg reads them.
std::vector<std::vector<int>> quantisationTables(const QByteArray& jpeg) {
    // Only the header is read, which is enough for libjpeg to load the quantisation tables. Input
    // that does not start like a JPEG, or whose header does not read, gives an empty list.
    std::vector<std::vector<int>> tables;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    if (jpeg.startsWith("\xFF\xD8") && jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        // libjpeg keeps a fixed array of table slots. Only the filled ones are kept, in slot
        // order, so a baseline colour JPEG gives two.
        for (const JQUANT_TBL* table : cinfo.quant_tbl_ptrs)
            if (table)
                tables.emplace_back(std::begin(table->quantval), std::end(table->quantval));
    }
    jpeg_destroy_decompress(&cinfo);
    return tables;
}

// The tables libjpeg's encoder uses at quality 90 (baseline).
std::vector<std::vector<int>> quality90Tables() {
    std::vector<std::vector<int>> tables;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // The colour space and component count have to be set before jpeg_set_defaults, whose defaults
    // depend on them. No image is written: only the tables the encoder would use are read.
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    jpeg_set_defaults(&cinfo);
    // TRUE forces baseline, holding every table value to 255 at most, as a baseline encoder writes
    // them.
    jpeg_set_quality(&cinfo, 90, TRUE);
    for (const JQUANT_TBL* table : cinfo.quant_tbl_ptrs)
        if (table)
            tables.emplace_back(std::begin(table->quantval), std::end(table->quantval));
    jpeg_destroy_compress(&cinfo);
    return tables;
}

TEST_F(BoardGenerationTest, PageIsEncodedAtQuality90InJpgAndInsidePdf) {
    writePhoto(photo(QStringLiteral("a.jpg")));
    const QList<QStringList> rows = {{"A", "Un"}};
    ASSERT_TRUE(runGeneration(settings, rows, out("board.jpg"), false).ok());
    ASSERT_TRUE(runGeneration(settings, rows, out("board.pdf"), false).ok());
    const QByteArray pdf = readAll(out("board.pdf"));
    // The page inside the PDF is found as the first JPEG start after the PDF header and cut at the
    // next "endstream". Any bytes trailing the image do not matter, since only its header is read.
    const qsizetype start = pdf.indexOf("\xFF\xD8\xFF");
    const qsizetype end = pdf.indexOf("endstream", start);
    ASSERT_TRUE(start > 0 && end > start);

    const std::vector<std::vector<int>> expected = quality90Tables();
    // Two tables, luminance and chrominance, so a comparison against an empty list cannot pass by
    // accident.
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(quantisationTables(readAll(out("board.jpg"))), expected);
    EXPECT_EQ(quantisationTables(pdf.mid(start, end - start)), expected);
}

TEST_F(BoardGenerationTest, CopiesAreNamedAfterThePeople) {
    writePhoto(photo(QStringLiteral("IMG_0001.JPG")));
    writePhoto(photo(QStringLiteral("IMG_0002.jpg")), Qt::green);
    QDir().mkpath(out(QStringLiteral("Copies")));
    // An older file already has the first copy's name: the run must write the photo over it.
    writeAll(copy(QStringLiteral("DUPONT.Jean.JPG")), "an older copy");
    settings.IgnoreFirstName = true; // copies keep the first name all the same
    // The second row's first name is empty, so its copy is "DUPONT..jpg" with the photo's
    // lower-case extension.
    const QList<QStringList> rows = {{"DUPONT", " Jean "}, {"DUPONT", ""}};

    const GenerationResult result = runGeneration(settings, rows, out("board.pdf"), true);

    ASSERT_TRUE(result.ok()) << result.error().detail.toStdString();
    EXPECT_EQ(result->copiesWritten, 2);
    EXPECT_EQ(readAll(copy(QStringLiteral("DUPONT.Jean.JPG"))),
              readAll(photo(QStringLiteral("IMG_0001.JPG"))));
    EXPECT_EQ(readAll(copy(QStringLiteral("DUPONT..jpg"))),
              readAll(photo(QStringLiteral("IMG_0002.jpg"))));
}

TEST_F(BoardGenerationTest, CopyNamesNeverLeaveTheCopiesFolder) {
    // Joined as name.first-name.jpg, three of these give a name holding a slash and one a
    // backslash, so those four are skipped. "DOTS" with "." gives "DOTS...jpg", which holds no
    // separator.
    const QList<QStringList> rows = {
        {"../../ESCAPE", "x"}, {"..", "/"}, {"a\\b", "c"}, {"OK", "../up"}, {"DOTS", "."},
    };
    for (int i = 0; i < rows.size(); ++i)
        writePhoto(photo(QStringLiteral("p%1.jpg").arg(i + 1)));
    // Taken after the photos are written, so only what the run adds shows up against it.
    const QStringList before = allFiles();

    const GenerationResult result = runGeneration(settings, rows, out("board.png"), true);

    ASSERT_TRUE(result.ok()) << result.error().detail.toStdString();
    EXPECT_EQ(result->copiesSkipped, 4);
    // Only the board and the one harmless copy ("DOTS" + "." + "." + ".jpg") were written.
    QStringList expected = before;
    expected << QStringLiteral("out/Copies/DOTS...jpg") << QStringLiteral("out/board.png");
    expected.sort();
    EXPECT_EQ(allFiles(), expected);
}

TEST_F(BoardGenerationTest, APhotoAlreadyNamedAsItsCopyIsKept) {
    // The photo folder is the Copies folder beside the output: the copy would be the photo.
    const QString copies = out(QStringLiteral("Copies"));
    QDir().mkpath(copies);
    // The photo folder is the very Copies folder beside the output, so the copy of DUPONT.Jean.jpg
    // would be that same file. It must come out unchanged, not emptied or cut short.
    settings.PhotoFolder = copies;
    writePhoto(copies + QStringLiteral("/DUPONT.Jean.jpg"));
    const QByteArray original = readAll(copies + QStringLiteral("/DUPONT.Jean.jpg"));

    const GenerationResult result =
        runGeneration(settings, {{"DUPONT", "Jean"}}, out("board.bmp"), true);

    ASSERT_TRUE(result.ok());
    EXPECT_EQ(readAll(copies + QStringLiteral("/DUPONT.Jean.jpg")), original);
}

TEST_F(BoardGenerationTest, ACopyNeverReplacesAnotherPhotoOfTheRun) {
    // The photos are the copies of an earlier run, and the rows now come in another order: each
    // copy would land on the other person's photo before that photo is drawn.
    const QString copies = out(QStringLiteral("Copies"));
    QDir().mkpath(copies);
    settings.PhotoFolder = copies;
    writePhoto(copies + QStringLiteral("/A.a.jpg"), Qt::red);
    writePhoto(copies + QStringLiteral("/C.c.jpg"), Qt::blue);
    const QByteArray photoA = readAll(copies + QStringLiteral("/A.a.jpg"));
    const QByteArray photoC = readAll(copies + QStringLiteral("/C.c.jpg"));

    // The listing gives A.a.jpg then C.c.jpg, so row C pairs with A.a.jpg and its copy would be
    // C.c.jpg, the photo that row A still has to draw, and the other way round. Both copies are
    // skipped.
    const GenerationResult result =
        runGeneration(settings, {{"C", "c"}, {"A", "a"}}, out("board.bmp"), true);

    ASSERT_TRUE(result.ok()) << result.error().detail.toStdString();
    EXPECT_EQ(result->copiesSkipped, 2);
    EXPECT_EQ(readAll(copies + QStringLiteral("/A.a.jpg")), photoA);
    EXPECT_EQ(readAll(copies + QStringLiteral("/C.c.jpg")), photoC);
}

TEST_F(BoardGenerationTest, OnlyRegularFilesAreCopied) {
    // A pipe named like a photo would block the copy for ever, a device such as /dev/zero would
    // fill the disk: neither is a photo to copy.
    writePhoto(photo(QStringLiteral("a.jpg")));
    // A named pipe under a photo's name; the mode 0600 keeps it to the test's user.
    ASSERT_EQ(::mkfifo(QFile::encodeName(photo(QStringLiteral("b.jpg"))).constData(), 0600), 0);
    // A symbolic link named like a photo that points at a device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), photo(QStringLiteral("c.jpg"))));
    const QList<QStringList> rows = {{"A", "Un"}, {"B", "Deux"}, {"C", "Trois"}};
    // The listing does not take them as photos; a plan naming them anyway (the folder changed
    // after the listing) must still not copy them.
    EXPECT_EQ(prepareGeneration(settings, 1)->photoFiles, QStringList{QStringLiteral("a.jpg")});
    // A plan built by hand bypasses the listing, as if the folder had changed between listing and
    // drawing. generateBoard then has to check each file again before copying.
    GenerationPlan plan;
    plan.ratio = kDefaultRatio;
    plan.photoFiles = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};

    const GenerationResult result = generateBoard(settings, plan, rows, out("board.png"), true);

    ASSERT_TRUE(result.ok()) << result.error().detail.toStdString();
    // Only the regular file is copied; the pipe and the link to the device count as skipped.
    EXPECT_EQ(result->copiesWritten, 1);
    EXPECT_EQ(result->copiesSkipped, 2);
    EXPECT_TRUE(QFile::exists(copy(QStringLiteral("A.Un.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(copy(QStringLiteral("B.Deux.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(copy(QStringLiteral("C.Trois.jpg"))));
}

// ---- Faults while drawing and saving -----------------------------------------------------

TEST_F(BoardGenerationTest, APhotoThatFailsToDecodeLeavesItsCellEmpty) {
    writePhoto(photo(QStringLiteral("a.jpg")), Qt::red);
    writeAll(photo(QStringLiteral("b.jpg")), "not a picture at all");
    settings.PhotoBackground = QColor(0, 255, 0);
    QList<int> progress;
    WorkControl control;
    // Each report appends (current, total), so the expected list reads as two calls: cell 1 of 2,
    // then cell 2 of 2. The cell whose photo fails to decode is reported all the same.
    control.progress = [&](int current, int total) { progress << current << total; };
    const GenerationResult result =
        runGeneration(settings, {{"A", "Un"}, {"B", "Deux"}}, out("board.png"), false, control);
    ASSERT_TRUE(result.ok()) << result.error().detail.toStdString();
    EXPECT_EQ(progress, (QList<int>{1, 2, 2, 2}));

    // Middle of each photo area, from the grid and the placement rule (no heading: s = 12).
    const QImage page(out("board.png"));
    // The same grid the run laid out, recomputed from the same settings, count and ratio.
    const GridLayout grid = layoutBoard(settings, 2, 0.75).grid;
    ASSERT_EQ(grid.columns, 2);
    // The landscape page is 990 high, and 990 / 80 = 12 by integer division.
    const int s = page.height() / 80;
    // The grid is centred in the height left under a band of height s, then pushed down by s.
    const int top = (page.height() - s - grid.rows * grid.cellHeight) / 2 + s;
    const int left = (page.width() - grid.columns * grid.cellWidth) / 2;
    // The photo area is eight tenths of the cell height less a hundredth of it; the middle is half
    // of that below the cell's top.
    const int photoAreaMiddle = top + ((8 * grid.cellHeight) / 10 - grid.cellHeight / 100) / 2;
    const QColor first = page.pixelColor(left + grid.cellWidth / 2, photoAreaMiddle);
    // The middles of the first and second columns: half a cell and one and a half cells from the
    // grid's left edge.
    const QColor second = page.pixelColor(left + grid.cellWidth * 3 / 2, photoAreaMiddle);
    EXPECT_GT(first.red(), 200);
    EXPECT_LT(first.green(), 60);
    // Compared exactly because a PNG keeps the background fill with no loss.
    EXPECT_EQ(second, QColor(0, 255, 0));
}

TEST_F(BoardGenerationTest, AnOutputThatCannotBeWrittenGivesTheSavingError) {
    writePhoto(photo(QStringLiteral("a.jpg")));
    // The folder "missing" does not exist and is not created, whatever the format.
    for (const char* name :
         {"missing/board.pdf", "missing/board.png", "missing/board.bmp", "missing/board.jpg"}) {
        const GenerationResult result =
            runGeneration(settings, {{"A", "Un"}}, out(QString::fromLatin1(name)), false);
        EXPECT_EQ(result.error().refusal, Refusal::SavingFailed) << name;
        EXPECT_EQ(result.error().message, kSavingErrorMessage) << name;
    }
    // An output that is a folder cannot be written either.
    QDir().mkpath(out("folder.pdf"));
    EXPECT_EQ(runGeneration(settings, {{"A", "Un"}}, out("folder.pdf"), false).error().refusal,
              Refusal::SavingFailed);
}

TEST_F(BoardGenerationTest, SoManyPhotosThatNoGridFitsAreRefused) {
    // Enough people that no grid leaves a cell of one pixel each way; the names are never read.
    constexpr int count = 300'000;
    GenerationPlan plan;
    // The ratio is set directly, with no photos listed or counted.
    plan.ratio = 5; // the smallest cell is 5 x 1 pixels: some 260,000 of them fit
    plan.photoFiles = QStringList(count, QStringLiteral("p.jpg"));
    // Checked first so the refusal seen below is sure to come from the grid and not from something
    // else.
    ASSERT_TRUE(layoutBoard(settings, count, plan.ratio).grid.isEmpty());

    const GenerationResult result =
        generateBoard(settings, plan, QList<QStringList>(count), out("board.pdf"), true);

    EXPECT_EQ(result.error().refusal, Refusal::EmptyGrid);
    EXPECT_EQ(result.error().message, kEmptyGridMessage);
    EXPECT_FALSE(QFile::exists(out("board.pdf")));
    EXPECT_FALSE(QDir(out("Copies")).exists());
}

} // namespace

namespace {

TEST_F(BoardGenerationTest, AnOutputNamingOneOfThePhotosIsRefusedAndThePhotoKept) {
    writePhoto(photo(QStringLiteral("a.jpg")), Qt::red);
    writePhoto(photo(QStringLiteral("b.png")), Qt::blue);
    // link.png is a symbolic link to b.png, and hard.jpg a second name for the file a.jpg, so
    // comparing the paths' texts alone would catch neither.
    ASSERT_TRUE(QFile::link(photo(QStringLiteral("b.png")), out(QStringLiteral("link.png"))));
    ASSERT_EQ(::link(QFile::encodeName(photo(QStringLiteral("a.jpg"))).constData(),
                     QFile::encodeName(out(QStringLiteral("hard.jpg"))).constData()),
              0);
    const QByteArray photoA = readAll(photo(QStringLiteral("a.jpg")));
    const QByteArray photoB = readAll(photo(QStringLiteral("b.png")));
    const QList<QStringList> rows = {{"A", "Un"}, {"B", "Deux"}};

    // The photo itself, a path with a detour, a symbolic link and a hard link to a photo.
    const QString targets[] = {
        photo(QStringLiteral("a.jpg")),
        dir.filePath(QStringLiteral("out/../photos/b.png")),
        out(QStringLiteral("link.png")),
        out(QStringLiteral("hard.jpg")),
    };
    for (const QString& target : targets) {
        // Copies are asked for, yet the check must refuse before any copy or drawing, as the
        // Copies folder that is never made shows.
        const GenerationResult result = runGeneration(settings, rows, target, true);
        ASSERT_FALSE(result.ok()) << target.toStdString();
        EXPECT_EQ(result.error().refusal, Refusal::OutputIsPhoto) << target.toStdString();
        EXPECT_EQ(result.error().message, kOutputIsPhotoMessage);
    }
    EXPECT_EQ(readAll(photo(QStringLiteral("a.jpg"))), photoA);
    EXPECT_EQ(readAll(photo(QStringLiteral("b.png"))), photoB);
    EXPECT_FALSE(QDir(out("Copies")).exists());
}

TEST_F(BoardGenerationTest, ACancelledRunWritesNothing) {
    writePhoto(photo(QStringLiteral("a.jpg")));
    writePhoto(photo(QStringLiteral("b.jpg")));
    int polls = 0;
    WorkControl control;
    // The first poll returns false (1 > 1 fails) and every later one true, so the run stops once
    // its first cell is done.
    control.isCancelled = [&polls] { return ++polls > 1; }; // stops after the first cell

    const GenerationResult result =
        runGeneration(settings, {{"A", "Un"}, {"B", "Deux"}}, out("board.pdf"), false, control);

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().refusal, Refusal::Cancelled);
    // The PDF is not left half written: no file exists at all.
    EXPECT_FALSE(QFileInfo::exists(out("board.pdf")));
}

} // namespace

namespace {

// ---- The board drawn in parallel equals the board drawn cell by cell -----------------------

// A photo-like JPEG whose every pixel differs, chroma at half size as cameras write it.
QByteArray noisyPhoto(int width, int height, bool progressive = false) {
    codecfixtures::JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.subsampled = true;
    fixture.progressive = progressive;
    fixture.quality = 90;
    fixture.sample = codecfixtures::noise(3);
    return codecfixtures::makeJpeg(fixture);
}

// An RGBA PNG, so its alpha lets the PhotoBackground colour show through.
QByteArray clearPng(int width, int height) {
    codecfixtures::PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    fixture.sample = codecfixtures::noise(4);
    return codecfixtures::makePng(fixture);
}

// Eight hard cases for the parallel drawing: a landscape, a progressive portrait, an alpha PNG, a
// file holding only a JPEG's opening bytes and text, a name in the plan with no file, a PNG named
// ".jpg", a 13 by 17 photo and a JPEG cut at two thirds.
class WholeBoardTest : public BoardGenerationTest {
protected:
    void SetUp() override {
        BoardGenerationTest::SetUp();
        writeAll(photo("01 paysage.jpg"), noisyPhoto(900, 600));
        writeAll(photo("02 portrait.jpg"), noisyPhoto(600, 900, /*progressive=*/true));
        writeAll(photo("03 transparente.png"), clearPng(300, 360));
        writeAll(photo("04 cassee.jpg"), "\xFF\xD8\xFF\xE0 pas une photo");
        writeAll(photo("06 png.jpg"), clearPng(200, 150));
        writeAll(photo("07 petite.jpg"), noisyPhoto(13, 17));
        QByteArray cut = noisyPhoto(640, 480);
        cut.truncate(cut.size() * 2 / 3);
        writeAll(photo("08 tronquee.jpg"), cut);
        // "05 absente.jpg" is in the plan but not in the folder.
        plan.ratio = 0.75;
        plan.photoFiles = QStringList{"01 paysage.jpg", "02 portrait.jpg", "03 transparente.png",
                                      "04 cassee.jpg",  "05 absente.jpg",  "06 png.jpg",
                                      "07 petite.jpg",  "08 tronquee.jpg"};
        for (int i = 0; i < plan.photoFiles.size(); ++i)
            rows.append({QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom %1").arg(i)});
        // A title, a subtitle and a background colour, so the heading and the photo background are
        // part of the bytes compared.
        settings.Title = QStringLiteral("Classe de 5e3");
        settings.Subtitle = QStringLiteral("Année 2026-2027");
        settings.PhotoBackground = QColor(40, 90, 200);
    }
    // Generates the board into `output` and expects the very bytes of the reference drawing
    // from whole photos, saved the same way.
    void expectSavedAsReference(const char* output) {
        const QString generated = out(QString::fromLatin1(output));
        const QString expected = out(QStringLiteral("reference-") + QString::fromLatin1(output));
        // Both boards come from the same settings, plan and rows. The reference draws from whole
        // photos and is saved by its own routine, so equal bytes mean the sampled decoding and
        // parallel drawing change nothing visible.
        const GenerationResult result = generateBoard(settings, plan, rows, generated, false);
        ASSERT_TRUE(result.ok()) << result.error().detail.toStdString();
        ASSERT_TRUE(reference::save(reference::board(settings, plan.photoFiles, rows, plan.ratio),
                                    expected));
        const QByteArray bytes = readAll(generated);
        EXPECT_FALSE(bytes.isEmpty());
        // Compared as one boolean, so a failure reports no byte dump.
        EXPECT_TRUE(bytes == readAll(expected));
    }
    GenerationPlan plan;
    QList<QStringList> rows;
};

TEST_F(WholeBoardTest, SavedBoardsAreByteForByteThoseDrawnFromWholePhotos) {
    struct Case {
        const char* output;
        PageOrientation orientation;
        bool ignoreFirstName;
    };
    // Each output format runs once, with orientation and IgnoreFirstName varied across the cases.
    const Case cases[] = {
        {"board.pdf", PageOrientation::Landscape, false},
        {"board.png", PageOrientation::Portrait, true},
        {"board.jpg", PageOrientation::Landscape, true},
        {"board.bmp", PageOrientation::Portrait, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        settings.Orientation = c.orientation;
        settings.IgnoreFirstName = c.ignoreFirstName;
        expectSavedAsReference(c.output);
    }
}

// Tagged photos (every orientation, JPEG and PNG, interlaced too) drawn by the board's sampled
// decoding are byte for byte those drawn from the whole upright photos.
TEST_F(WholeBoardTest, TaggedPhotosAreDrawnAsTheirWholeUprightPictures) {
    plan.photoFiles.clear();
    rows.clear();
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // Byte order alternates with the tag: even tags are big-endian, odd ones little-endian.
        const QByteArray tiff = exiffixtures::tiffBlock(
            {.bigEndian = orientation % 2 == 0, .orientation = orientation});
        const QString jpeg = QStringLiteral("%1 jpeg.jpg").arg(orientation);
        writeAll(photo(jpeg), exiffixtures::withJpegExif(noisyPhoto(90 + orientation, 61), tiff));
        codecfixtures::PngFixture fixture;
        fixture.width = 47;
        fixture.height = 30 + orientation;
        fixture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        // Widths and heights change with the tag (JPEGs 91 to 98 by 61, PNGs 47 by 31 to 38), and
        // PNGs are interlaced on odd tags, so the sixteen photos differ from each other.
        fixture.interlaced = orientation % 2 == 1;
        fixture.sample = codecfixtures::noise(4);
        const QString png = QStringLiteral("%1 png.png").arg(orientation);
        writeAll(photo(png), exiffixtures::withPngExif(codecfixtures::makePng(fixture), tiff));
        plan.photoFiles << jpeg << png;
    }
    for (int i = 0; i < plan.photoFiles.size(); ++i)
        rows.append({QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom %1").arg(i)});
    for (const char* output : {"board.png", "board.pdf"}) {
        SCOPED_TRACE(output);
        expectSavedAsReference(output);
    }
}

// The first board uses the fixture's plain title and subtitle, the second the same words padded
// with blanks and a tab. Equal bytes show the heading is drawn from the trimmed texts.
TEST_F(WholeBoardTest, TheHeadingIsDrawnFromTheTrimmedTitleAndSubtitle) {
    const GenerationResult trimmed = generateBoard(settings, plan, rows, out("trimmed.png"), false);
    settings.Title = QStringLiteral(" Classe de 5e3 ");
    settings.Subtitle = QStringLiteral("\tAnnée 2026-2027  ");
    const GenerationResult untrimmed =
        generateBoard(settings, plan, rows, out("untrimmed.png"), false);
    ASSERT_TRUE(trimmed.ok() && untrimmed.ok());
    EXPECT_TRUE(readAll(out("trimmed.png")) == readAll(out("untrimmed.png")));
}

TEST_F(WholeBoardTest, ProgressComesInIndexOrderOnTheCallingThread) {
    // Run from a job of Qt's global pool held to one thread: a run that used that pool for its
    // cells would wait for ever on the thread it occupies itself.
    QThreadPool* global = QThreadPool::globalInstance();
    const int globalThreads = global->maxThreadCount();
    // Held to one thread, which the job below then occupies. Cells queued on this pool would never
    // run, and the wait would time out.
    global->setMaxThreadCount(1);
    // Shared with the job, which may outlive this test when it fails.
    auto done = std::make_shared<std::promise<std::pair<bool, QList<int>>>>();
    // Everything the job needs is captured by copy, since the job may still run after the fixture
    // is gone.
    global->start([done, settings = settings, plan = plan, rows = rows, output = out("board.png")] {
        QList<int> seen;
        bool sameThread = true;
        const QThread* caller = QThread::currentThread();
        WorkControl control;
        control.progress = [&](int current, int total) {
            seen << current;
            // Every progress report and every cancellation poll must come from the thread that
            // called generateBoard, and every report must give the total of eight cells.
            sameThread = sameThread && QThread::currentThread() == caller && total == 8;
        };
        control.isCancelled = [&] {
            sameThread = sameThread && QThread::currentThread() == caller;
            return false;
        };
        const bool ok = generateBoard(settings, plan, rows, output, false, control).ok();
        done->set_value({ok && sameThread, seen});
    });
    std::future<std::pair<bool, QList<int>>> result = done->get_future();
    const bool finished = result.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // The pool's thread count is restored before any assertion can end the test, so later tests
    // get the full pool back.
    global->setMaxThreadCount(globalThreads);
    ASSERT_TRUE(finished) << "the run waited on Qt's global pool";
    const auto [ok, seen] = result.get();
    EXPECT_TRUE(ok);
    // Reports come one per cell in index order, however the cells were drawn.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(WholeBoardTest, ACancelDuringTheCellsStopsAtOnceAndWritesNothing) {
    QList<int> seen;
    bool stop = false;
    WorkControl control;
    control.progress = [&](int current, int) {
        seen << current;
        // The callback raises the flag at cell 3, and the next poll sees it.
        stop = current == 3;
    };
    control.isCancelled = [&] { return stop; };
    const GenerationResult result =
        generateBoard(settings, plan, rows, out("board.pdf"), true, control);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().refusal, Refusal::Cancelled);
    // Nothing is reported after the third cell, so the run checks for cancellation between cells
    // and goes no further.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    EXPECT_FALSE(QFileInfo::exists(out("board.pdf")));
    // Copies are made in index order, up to the last cell placed.
    EXPECT_EQ(QDir(out("Copies")).entryList(QDir::Files).size(), 3);
}

} // namespace
