// The board's layout for showing it before saving: checked against what the generation itself
// draws and saves (cell rectangles, photo areas, pairing, the page pixel for pixel), the same
// refusals, the fitting rule of a reduced picture, and the pairing check per cell.
#include "board/boardpreview.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

// The same fill goes into settings.PhotoBackground and into each fitPhotoFile call below, so the
// preview's fitted photos and the saved board fill their margins alike; with two colours the pixel
// comparison would fail.
const QColor kBackground(40, 90, 200);

// Integer division sets the dark corner: for the default 40x30 photo it is 13x10 pixels.
QImage photoOf(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A darker corner, so that a picture drawn the wrong way round would show.
    QPainter(&image).fillRect(0, 0, size.width() / 3, size.height() / 3, colour.darker(300));
    return image;
}

// Each test gets a fresh temporary "photos" folder. Column 0 of a row is read as the family name
// and column 1 as the first name.
class BoardPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("photos"));
        ASSERT_TRUE(QDir().mkpath(folder));
        settings.PhotoFolder = folder;
        settings.NameColumn = 0;
        settings.FirstNameColumn = 1;
        settings.PhotoBackground = kBackground;
    }
    // Writes a JPEG at quality 95 into the photo folder; by default a 40x30 dark green picture.
    void addPhoto(const QString& name, QSize size = {40, 30}, QColor colour = Qt::darkGreen) {
        ASSERT_TRUE(encodeJpegFile(photoOf(size, colour), QDir(folder).filePath(name), 95));
    }

    QTemporaryDir dir;
    QString folder;
    BoardSettings settings;
};

TEST_F(BoardPreviewTest, CellsSitWhereTheGenerationPlacesThemWithTheSamePairing) {
    // Natural order (photo2 before photo10); the rows in display order take the photos in turn.
    const QStringList photos = {"photo10.jpg", "photo2.jpg", "photo1.jpg", "a.jpeg", "b.JPG"};
    for (const QString& name : photos)
        addPhoto(name);
    const QList<QStringList> rows = {
        {" DUPONT ", "Jean"}, {"MARTIN", " Zoé"}, {"LEROY"}, {"", "Ana"}, {"NOËL", "Léa"}};
    // "0.2" and "5" are the ends of the accepted range; the refusal test shows 0,19 and 5,01
    // refused. The ratio is given once with a point and once with a comma.
    const struct {
        const char* title;
        const char* subtitle;
        PageOrientation orientation;
        const char* ratio;
        bool ignoreFirstName;
    } cases[] = {
        {"", "", PageOrientation::Landscape, "0,75", false},
        {"Classe de 5e3", "Année 2011-2012", PageOrientation::Landscape, "1,5", false},
        {"  Natation  ", "", PageOrientation::Portrait, "0.2", true},
        {"", "Sous-titre seul", PageOrientation::Portrait, "5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        settings.Title = QString::fromUtf8(c.title);
        settings.Subtitle = QString::fromUtf8(c.subtitle);
        settings.Orientation = c.orientation;
        settings.CellRatio = QString::fromUtf8(c.ratio);
        settings.IgnoreFirstName = c.ignoreFirstName;

        const auto layout = layoutBoardPreview(settings, rows);
        ASSERT_TRUE(layout);
        const auto plan = prepareGeneration(settings, int(rows.size()));
        ASSERT_TRUE(plan);
        const bool landscape = c.orientation == PageOrientation::Landscape;
        QImage page = CreatePage(landscape);
        // DrawHeading draws the trimmed title and subtitle on the page and returns the heading's
        // bottom edge. The preview must report that same edge.
        const int s = DrawHeading(page, settings.Title.trimmed(), settings.Subtitle.trimmed(),
                                  settings.TitleFontName);
        // The grid gets the page less 1/20 of its width, under the heading.
        const GridLayout grid = ComputeGrid(page.width() - (2 * page.width()) / 40,
                                            page.height() - s, int(rows.size()), plan->ratio);
        EXPECT_EQ(layout->board.page, pageSize(landscape));
        EXPECT_EQ(layout->board.grid, grid);
        EXPECT_EQ(layout->board.heading.bottom, s);
        // The generation's own pairing of the plan's photo files with the rows, in order; each
        // preview cell must carry the same file, name and first name.
        const QList<PhotoPairing> pairs = pairPhotos(settings, plan->photoFiles, rows);
        ASSERT_EQ(layout->cells.size(), pairs.size());
        // Computed with the case's ignoreFirstName flag, as the generation does. The area is
        // anchored at each cell's top-left corner.
        const QSize area = photoAreaSize(grid.cellWidth, grid.cellHeight, c.ignoreFirstName);
        for (int i = 0; i < pairs.size(); ++i) {
            const PreviewCell& cell = layout->cells.at(i);
            EXPECT_EQ(cell.rect, QRect(cellPosition(page.size(), grid, i, s),
                                       QSize(grid.cellWidth, grid.cellHeight)));
            EXPECT_EQ(cell.photoArea, QRect(cell.rect.topLeft(), area));
            EXPECT_EQ(cell.photoFile, pairs.at(i).photoFile);
            EXPECT_EQ(cell.photoPath, QDir(folder).filePath(pairs.at(i).photoFile));
            EXPECT_EQ(cell.name, pairs.at(i).name);
            EXPECT_EQ(cell.firstName, pairs.at(i).firstName);
            // cellAt is the reverse of the cell rectangles: the centre of cell i must map back to
            // index i.
            EXPECT_EQ(layout->cellAt(cell.rect.center()), i);
        }
    }
    // The last case's settings give the photo order. "a.jpeg" and "b.JPG" are taken despite their
    // extensions, and photo10 sorts after photo2.
    QStringList order;
    const auto last = layoutBoardPreview(settings, rows);
    for (const PreviewCell& cell : last->cells)
        order.append(cell.photoFile);
    EXPECT_EQ(order, (QStringList{"a.jpeg", "b.JPG", "photo1.jpg", "photo2.jpg", "photo10.jpg"}));
}

TEST_F(BoardPreviewTest, ThePageWithFullPhotosIsTheSavedBoardPixelForPixel) {
    addPhoto("1.jpg", {60, 80}, Qt::darkRed);
    addPhoto("2.jpg", {90, 40}, Qt::darkYellow);
    // Saved as PNG through QImage, so one photo is not a JPEG.
    ASSERT_TRUE(photoOf({30, 50}, Qt::magenta).save(QDir(folder).filePath("3.png")));
    settings.Title = QStringLiteral("Classe");
    settings.Subtitle = QStringLiteral("2026");
    const QList<QStringList> rows = {{"DUPONT", "Jean"}, {"MARTIN", "Zoé"}, {"LEROY", ""}};
    const QString saved = dir.filePath(QStringLiteral("board.png"));
    ASSERT_TRUE(runGeneration(settings, rows, saved, false));

    const auto layout = layoutBoardPreview(settings, rows);
    ASSERT_TRUE(layout);
    // The board's own drawing of a photo (its sampled decoding) in place of a reduced picture.
    const QImage page = drawBoardPreview(*layout, [&](int i) -> PhotoPainter {
        // The path is captured by value, so the painter does not depend on the factory's locals
        // once it returns.
        const QString path = layout->cells.at(i).photoPath;
        return [path](QPainter& painter, const QSize& area) {
            const auto photo = fitPhotoFile(path, area, kBackground);
            if (photo && !photo->pixels.isNull())
                painter.drawImage(photo->topLeft, photo->pixels);
        };
    });
    // Both are converted to RGB32 so that only the pixels are compared, whatever format each image
    // was made in.
    EXPECT_EQ(page.convertToFormat(QImage::Format_RGB32),
              QImage(saved).convertToFormat(QImage::Format_RGB32));

    // Without photos, or with other pictures in their place, the photo areas drawn again with
    // their photos give that same page: names and frames are left whole.
    const PhotoPainter otherPicture = [](QPainter& painter, const QSize& area) {
        painter.fillRect(QRect(QPoint(0, 0), area), Qt::green);
    };
    QImage empty = drawBoardPreview(*layout, {});
    QImage other = drawBoardPreview(*layout, [&](int) { return otherPicture; });
    // Proves the photos change the page; without this, the redraw check below would pass even if
    // no photo were drawn.
    EXPECT_NE(empty, page);
    // For `other` to match, each redraw must leave no green behind in its area and must touch
    // nothing outside it.
    for (int i = 0; i < layout->cells.size(); ++i) {
        const QString path = layout->cells.at(i).photoPath;
        const PhotoPainter itsPhoto = [path](QPainter& painter, const QSize& area) {
            const auto photo = fitPhotoFile(path, area, kBackground);
            if (photo && !photo->pixels.isNull())
                painter.drawImage(photo->topLeft, photo->pixels);
        };
        redrawPreviewPhoto(empty, *layout, i, itsPhoto);
        redrawPreviewPhoto(other, *layout, i, itsPhoto);
    }
    EXPECT_EQ(empty, page);
    EXPECT_EQ(other, page);
}

// Two photos are in the folder. The ratio cases lie just outside 0,2..5, and the count cases have
// one row too many and one too few.
TEST_F(BoardPreviewTest, RefusesWhatTheGenerationRefusesWithItsMessage) {
    addPhoto("a.jpg");
    addPhoto("b.jpg");
    const struct {
        const char* ratio;
        int rows;
        Refusal refusal;
        QString message;
    } cases[] = {
        {"0,19", 2, Refusal::Ratio, kRatioRangeMessage},
        {"5,01", 2, Refusal::Ratio, kRatioRangeMessage},
        {"0,75", 3, Refusal::PhotoCount, photoCountMessage(3, 2)},
        {"0,75", 1, Refusal::PhotoCount, photoCountMessage(1, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        settings.CellRatio = QString::fromUtf8(c.ratio);
        // The rows are c.rows copies of {"X", "Y"}.
        const auto layout = layoutBoardPreview(settings, QList<QStringList>(c.rows, {"X", "Y"}));
        ASSERT_FALSE(layout);
        EXPECT_EQ(layout.error().refusal, c.refusal);
        EXPECT_EQ(layout.error().message, c.message);
    }
}

// A photo named after another family is suspect. Case and accents do not count (LE GOFF and Le
// Goff, NOËL and NOEL). A name with no family in it, or an empty family cell, is not suspect.
TEST_F(BoardPreviewTest, CellsWhosePhotoNameHoldsAnotherNameAreSuspect) {
    const struct {
        const char* photo;
        const char* family;
        bool suspect;
    } cases[] = {
        {"01 DUPONT Jean.jpg", "DUPONT", false}, {"02 LE GOFF Anne.jpg", "Le Goff", false},
        {"03 MARTIN Zoé.jpg", "DURAND", true},   {"04_IMG_0042.jpg", "PETIT", false},
        {"05 NOËL Léa.jpg", "NOEL", false},      {"06 BERNARD Léa.jpg", "", false},
    };
    // The numeric prefixes keep the photos in the cases' order, so cell i pairs with case i.
    QList<QStringList> rows;
    for (const auto& c : cases) {
        addPhoto(QString::fromUtf8(c.photo));
        rows.append({QString::fromUtf8(c.family), QStringLiteral("Prénom")});
    }
    const auto layout = layoutBoardPreview(settings, rows);
    ASSERT_TRUE(layout);
    int expected = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].photo);
        EXPECT_EQ(layout->cells.at(qsizetype(i)).photoFile, QString::fromUtf8(cases[i].photo));
        EXPECT_EQ(layout->cells.at(qsizetype(i)).suspect, cases[i].suspect);
        expected += cases[i].suspect;
    }
    // Only the MARTIN photo paired with DURAND is suspect here, so the count is 1.
    EXPECT_EQ(layout->suspectCount(), expected);
}

// The picture is scaled to fit inside the area, keeping its shape, and centred. For example,
// 800x600 in 100x100 becomes 100x75 at y = (100 - 75) / 2 = 12. The first rectangle has inclusive
// corners: 144 wide and 192 high. A picture with no width gives a null rectangle.
TEST(FittedPhotoRect, FollowsTheBoardsFittingRule) {
    const struct {
        QSize picture;
        QSize area;
        QRect expected;
    } cases[] = {
        {{600, 800}, {183, 193}, QRect(QPoint(19, 0), QPoint(162, 191))}, // 192 high, not 193
        {{800, 600}, {100, 100}, QRect(0, 12, 100, 75)},
        {{10, 10}, {50, 30}, QRect(10, 0, 30, 30)}, // enlarged to touch two sides
        {{0, 10}, {50, 30}, QRect()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fittedPhotoRect(c.picture, c.area), c.expected);
    }
}

// 80x40 scaled into 100x90 is 100x50 at y = (90 - 50) / 2 = 20. The check covers the whole 100x100
// cell, including the 10 rows below the area, which must stay white. ASSERT stops at the first
// wrong pixel.
TEST(FittedPicturePainter, DrawsThePictureInsideItsFittedRectOnly) {
    QImage picture(80, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QImage cell(100, 100, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    fittedPicturePainter(picture)(painter, QSize(100, 90));
    painter.end();
    const QRect fitted = fittedPhotoRect(picture.size(), {100, 90});
    EXPECT_EQ(fitted, QRect(0, 20, 100, 50));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(cell.pixel(x, y) == qRgb(255, 0, 0), fitted.contains(x, y)) << x << "," << y;
    // A null picture gives an empty painter rather than one that draws nothing.
    EXPECT_FALSE(fittedPicturePainter(QImage()));
}

} // namespace
