// Board layout and drawing: grid choice, heading sizes, cell contents and placement, checked by
// reading pixels back.
#include "board/boardlayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace vizaro;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QColor kBackground(40, 90, 200);

QImage solidImage(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Saves `image` under `name` in `dir` (the format follows the extension) and returns its path.
QString savePhoto(const QTemporaryDir& dir, const QString& name, const QImage& image) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, nullptr, 95)) << name.toStdString();
    return path;
}

bool near(QRgb pixel, QColor colour, int tolerance = 6) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The smallest rectangle holding every pixel of exactly `colour`.
QRect boundingBox(const QImage& image, QRgb colour) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

int pixelsOtherThan(const QImage& image, const QRect& rect, QRgb colour) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF);
    return count;
}

int darkPixelsIn(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) < 100;
    return count;
}

// Height (ascent plus descent) of the bold heading font at 7 points, 9 pixels per em.
int headingHeightAt7Points() {
    QFont font("Tahoma");
    font.setPixelSize(9);
    font.setBold(true);
    const QImage page = CreatePage(true);
    const QFontMetrics metrics(font, &page);
    return metrics.ascent() + metrics.descent();
}

// Height (ascent plus descent) of the bold heading font at `points`.
int headingHeightAt(int points) {
    QFont font("Tahoma");
    font.setPixelSize(int(std::lround(points * 96 / 72.0)));
    font.setBold(true);
    const QImage page = CreatePage(true);
    const QFontMetrics metrics(font, &page);
    return metrics.ascent() + metrics.descent();
}

// The height of a short heading line at the largest size from 8 points up whose height stays
// below `limit` pixels (the width of a short text never stops it).
int largestHeadingHeightBelow(double limit) {
    int points = 8;
    while (headingHeightAt(points + 1) < limit)
        ++points;
    return headingHeightAt(points);
}

struct GridCase {
    int width, height, count;
    double ratio;
    GridLayout expected;
};

TEST(ComputeGrid, ChoosesTheGridThatWastesLeast) {
    const GridCase cases[] = {
        {1330, 978, 25, 0.75, {7, 4, 183, 244}}, {1330, 978, 30, 0.75, {8, 4, 166, 221}},
        {1330, 978, 12, 1.0, {4, 3, 326, 326}},  {1330, 978, 1, 0.75, {1, 1, 733, 978}},
        {1330, 978, 7, 0.2, {7, 1, 190, 949}},   {1330, 978, 7, 5.0, {1, 7, 695, 139}},
        {941, 1422, 25, 0.75, {5, 5, 188, 250}}, {941, 1422, 28, 0.8, {5, 6, 188, 234}},
    };
    for (const GridCase& c : cases)
        EXPECT_EQ(ComputeGrid(c.width, c.height, c.count, c.ratio), c.expected)
            << c.count << " photos at ratio " << c.ratio << " in " << c.width << "x" << c.height;
}

TEST(ComputeGrid, NoGridWithoutPhotosRatioOrRoom) {
    const GridCase cases[] = {
        {1330, 978, 25, 0.0, {}},
        {1330, 978, 25, -0.75, {}},
        {1330, 978, 25, std::numeric_limits<double>::quiet_NaN(), {}},
        {1330, 978, 0, 0.75, {}},
        {1330, 978, -3, 0.75, {}},
        {1330, 0, 5, 0.75, {}},
        {1330, -20, 5, 0.75, {}},
        {10, 10, 500, 1.0, {}}, // no grid leaves a cell of one pixel each way
    };
    for (const GridCase& c : cases) {
        const GridLayout grid = ComputeGrid(c.width, c.height, c.count, c.ratio);
        EXPECT_EQ(grid, c.expected) << c.count << " photos at ratio " << c.ratio;
        EXPECT_TRUE(grid.isEmpty());
    }
}

TEST(BoardPage, PagesAreWhiteAndSizedByOrientation) {
    const QImage landscape = CreatePage(true);
    const QImage portrait = CreatePage(false);
    EXPECT_EQ(landscape.size(), QSize(1400, 990));
    EXPECT_EQ(portrait.size(), QSize(990, 1440));
    EXPECT_EQ(landscape.pixel(700, 500), kWhite);
    EXPECT_EQ(portrait.pixel(989, 1439), kWhite);
}

TEST(DrawHeading, PositionBelowTitleAndSubtitle) {
    QImage landscape = CreatePage(true);
    QImage portrait = CreatePage(false);
    EXPECT_EQ(DrawHeading(landscape, "", "", "Tahoma"), 12);
    EXPECT_EQ(DrawHeading(portrait, "", "", "Tahoma"), 18);
    EXPECT_EQ(pixelsOtherThan(landscape, landscape.rect(), kWhite), 0) << "nothing drawn";

    // A title far too wide for 8 points is drawn at 7; so is the subtitle after it.
    const QString longTitle = QString("Trombinoscope de la classe ").repeated(12);
    const int h7 = headingHeightAt7Points();
    QImage page = CreatePage(true);
    EXPECT_EQ(DrawHeading(page, longTitle, "", "Tahoma"), 12 + h7);
    QImage withSubtitle = CreatePage(true);
    EXPECT_EQ(DrawHeading(withSubtitle, longTitle, "Année 2024", "Tahoma"), 12 + h7 + 12 + h7);
    EXPECT_GT(darkPixelsIn(page, QRect(0, 12, 1400, h7)), 500);
    EXPECT_EQ(pixelsOtherThan(page, QRect(0, 12 + h7, 1400, 990 - 12 - h7), kWhite), 0);

    // A short title grows until one more point would reach 2 x 990 / 40 = 49.5 pixels.
    QImage shortTitle = CreatePage(true);
    const int s = DrawHeading(shortTitle, "6e B", "", "Tahoma");
    EXPECT_EQ(s - 12, largestHeadingHeightBelow(49.5));
    const QRect ink = boundingBox(shortTitle, kBlack);
    EXPECT_GE(ink.top(), 12);
    EXPECT_LE(ink.bottom(), s);
    EXPECT_NEAR(ink.center().x(), 35 + 1330 / 2, 6) << "centred on the page";

    // The subtitle alone is bounded by 1.5 x 990 / 40 = 37.125 pixels.
    QImage subtitlePage = CreatePage(true);
    const int subtitleOnly = DrawHeading(subtitlePage, "", "6e B", "Tahoma");
    EXPECT_EQ(subtitleOnly - 24, largestHeadingHeightBelow(37.125));
}

class RenderCellTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(RenderCellTest, TallPhotoIsFittedIntoThePhotoArea) {
    const QColor red(220, 20, 30);
    const QString photo = savePhoto(dir, "portrait.png", solidImage(600, 800, red));
    const QImage cell = RenderCell(183, 244, "MARTIN", "Léa", false, photo, kBackground);
    ASSERT_EQ(cell.size(), QSize(183, 244));
    // Rectangle (19, 0)-(163, 192), its top row under the area's outline.
    EXPECT_EQ(boundingBox(cell, red.rgb()), QRect(QPoint(19, 1), QPoint(162, 191)));
    EXPECT_EQ(cell.pixel(18, 100), kBackground.rgb());
    EXPECT_EQ(cell.pixel(163, 100), kBackground.rgb());
    // Outline of the photo area (rows 0 and 192) and cell frame.
    EXPECT_EQ(cell.pixel(100, 0), kBlack);
    EXPECT_EQ(cell.pixel(100, 192), kBlack);
    EXPECT_EQ(cell.pixel(0, 230), kBlack);
    EXPECT_EQ(cell.pixel(182, 230), kBlack);
    EXPECT_EQ(cell.pixel(100, 243), kBlack);
    // Family name in the band 194..217, first name above the frame.
    EXPECT_GT(darkPixelsIn(cell, QRect(1, 194, 181, 24)), 20);
    EXPECT_GT(darkPixelsIn(cell, QRect(1, 218, 181, 24)), 20);
}

TEST_F(RenderCellTest, UndecodablePhotoLeavesTheOutlinedBackground) {
    const QString broken = dir.filePath("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF\xE0 not really a photo");
    file.close();
    for (const QString& path : {broken, dir.filePath("missing.jpg")}) {
        const QImage cell = RenderCell(183, 244, "MARTIN", "Léa", false, path, kBackground);
        EXPECT_EQ(boundingBox(cell, kBackground.rgb()), QRect(QPoint(1, 1), QPoint(181, 191)));
        EXPECT_EQ(cell.pixel(0, 100), kBlack);
        EXPECT_EQ(cell.pixel(100, 192), kBlack);
        EXPECT_GT(darkPixelsIn(cell, QRect(1, 194, 181, 48)), 40) << "names still drawn";
    }
}

TEST_F(RenderCellTest, IgnoredFirstNamesGiveATallerPhotoArea) {
    const QString missing = dir.filePath("missing.jpg");
    const QImage cell = RenderCell(183, 244, "MARTIN", "Léa", true, missing, kBackground);
    // 193 + 24 rows, outline at row 216; the family name centred in the band ending at 243.
    EXPECT_EQ(boundingBox(cell, kBackground.rgb()), QRect(QPoint(1, 1), QPoint(181, 215)));
    EXPECT_EQ(cell.pixel(100, 216), kBlack);
    // With first names used but empty, the family name stays where it is in the other cells.
    const QImage withFirst = RenderCell(183, 244, "MARTIN", "Leo", false, missing, kBackground);
    const QImage emptyFirst = RenderCell(183, 244, "MARTIN", "", false, missing, kBackground);
    EXPECT_EQ(withFirst.copy(0, 0, 183, 217), emptyFirst.copy(0, 0, 183, 217));
    EXPECT_EQ(pixelsOtherThan(emptyFirst, QRect(1, 218, 181, 25), kWhite), 0);
    // Ignored first names move the family name 26 rows down, into the band ending at 243.
    const QImage nameBand = emptyFirst.copy(1, 193, 181, 24);
    EXPECT_GT(darkPixelsIn(nameBand, nameBand.rect()), 20);
    EXPECT_EQ(cell.copy(1, 219, 181, 24), nameBand);
}

// The largest Arial size from 4 points up at which `text` stays narrower than cw and lower
// than ch / 10, as a font of the pixel size that many points make at 96 pixels per inch.
QFont nameFont(const QString& text, bool bold, int cw, int ch, const QImage& device) {
    const auto fontAt = [bold](int points) {
        QFont font("Arial");
        font.setPixelSize(int(std::lround(points * 96 / 72.0)));
        font.setBold(bold);
        return font;
    };
    int points = 4;
    for (;; ++points) {
        const QFontMetrics metrics(fontAt(points), &device);
        if (metrics.horizontalAdvance(text) >= cw ||
            metrics.ascent() + metrics.descent() >= ch / 10.0)
            break;
    }
    return fontAt(points - 1);
}

// Draws `text` with its top-left corner at (x, y) and again one pixel right and lower.
void drawTwice(QImage& image, const QFont& font, const QString& text, int x, int y) {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int baseline = y + QFontMetrics(font, &image).ascent();
    painter.drawText(x, baseline, text);
    painter.drawText(x + 1, baseline + 1, text);
}

TEST_F(RenderCellTest, NamesSitOnTheirExactRows) {
    struct Case {
        int cw, ch;
        const char* name;
        const char* firstName;
        bool ignoreFirstName;
    };
    const Case cases[] = {
        {183, 244, "MARTIN", "Léa", false},
        {183, 244, "MARTIN", "", false}, // the family name where it is in the other cells
        {183, 244, "", "Léa", false},
        {183, 244, "MARTIN", "Léa",
         true}, // first names ignored: the family name in the bottom band
        {166, 221, "DE LA FONTAINE", "Jean-Baptiste", false},
        {90, 130, "Ng", "Yu", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.firstName + " in " + std::to_string(c.cw) + "x" +
                     std::to_string(c.ch));
        const QString name = QString::fromUtf8(c.name);
        const QString firstName = c.ignoreFirstName ? QString() : QString::fromUtf8(c.firstName);
        const QImage cell = RenderCell(c.cw, c.ch, name, QString::fromUtf8(c.firstName),
                                       c.ignoreFirstName, dir.filePath("missing.jpg"), kBackground);
        // The rule, drawn here on a white cell of the same resolution.
        QImage expected(c.cw, c.ch, QImage::Format_RGB32);
        expected.setDotsPerMeterX(cell.dotsPerMeterX());
        expected.setDotsPerMeterY(cell.dotsPerMeterY());
        expected.fill(Qt::white);
        const int ch = c.ch;
        int b = ch;
        if (!firstName.isEmpty()) {
            const QFont font = nameFont(firstName, false, c.cw, ch, expected);
            const QFontMetrics metrics(font, &expected);
            const int th = metrics.ascent() + metrics.descent();
            drawTwice(expected, font, firstName, (c.cw - metrics.horizontalAdvance(firstName)) / 2,
                      b - 1 - th - ch / 100);
            b = ch - ch / 10 - ch / 100;
        } else if (!c.ignoreFirstName) {
            b = ch - ch / 10 - ch / 100;
        }
        if (!name.isEmpty()) {
            const QFont font = nameFont(name, true, c.cw, ch, expected);
            const QFontMetrics metrics(font, &expected);
            const int th = metrics.ascent() + metrics.descent();
            drawTwice(expected, font, name, (c.cw - metrics.horizontalAdvance(name)) / 2,
                      (ch / 10 - th) / 2 + b - 1 - ch / 10);
        }
        // Below the photo area's outline and inside the cell frame, the cells agree pixel for
        // pixel.
        const int area = (8 * ch) / 10 - ch / 100 + (c.ignoreFirstName ? ch / 10 : 0);
        const QRect names(1, area + 1, c.cw - 2, ch - area - 2);
        EXPECT_GT(darkPixelsIn(cell, names), 10);
        EXPECT_TRUE(cell.copy(names) == expected.copy(names));
    }
}

TEST_F(RenderCellTest, TinyPhotoIsEnlargedByNearestPixel) {
    // A 3 x 4 checkerboard: every drawn pixel must be one of its two colours exactly.
    const QColor a(250, 200, 0), b(0, 160, 80);
    QImage tiny(3, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            tiny.setPixelColor(x, y, (x + y) % 2 ? b : a);
    const QString photo = savePhoto(dir, "tiny.png", tiny);
    const QImage cell = RenderCell(183, 244, "", "", false, photo, kBackground);
    // scale 48.25: 144 x 193, touching the top and the bottom of the area.
    const QRect drawn = boundingBox(cell, a.rgb()) | boundingBox(cell, b.rgb());
    EXPECT_EQ(drawn, QRect(QPoint(19, 1), QPoint(162, 191)));
    for (int y = drawn.top(); y <= drawn.bottom(); ++y)
        for (int x = drawn.left(); x <= drawn.right(); ++x)
            ASSERT_TRUE(cell.pixel(x, y) == a.rgb() || cell.pixel(x, y) == b.rgb())
                << "blended pixel at " << x << "," << y;
}

TEST_F(RenderCellTest, ScaleIsKeptAsADoubleAndProductsTruncated) {
    // 183/7 stored as a double lies below it: 7 x 26.142857... gives 182 rows, not 183, so the
    // photo spans rows 5 to 186 (top (193 - 182) / 2, bottom (193 + 182) / 2 exclusive).
    const QColor green(30, 180, 60);
    const QString photo = savePhoto(dir, "square.png", solidImage(7, 7, green));
    const QImage cell = RenderCell(183, 244, "", "", false, photo, kBackground);
    EXPECT_EQ(boundingBox(cell, green.rgb()), QRect(QPoint(1, 5), QPoint(181, 186)));
    EXPECT_EQ(cell.pixel(90, 187), kBackground.rgb());
}

TEST_F(RenderCellTest, TransparencyShowsTheBackgroundColour) {
    QImage clear(40, 40, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            clear.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QString photo = savePhoto(dir, "clear.png", clear);
    const QImage cell = RenderCell(200, 200, "", "", true, photo, kBackground);
    // Area 200 x 178 (160 + 20 - 2): the 40 x 40 photo becomes 178 x 178 at x 11.
    EXPECT_EQ(cell.pixel(15, 5), kBackground.rgb());
    EXPECT_EQ(cell.pixel(100, 89), qRgb(255, 0, 0));
    EXPECT_EQ(cell.pixel(180, 170), kBackground.rgb());
}

// A whole landscape board of 25 photos without heading, read back pixel by pixel.
TEST(Board, TwentyFivePhotosInSevenColumnsOfFourRows) {
    QTemporaryDir dir;
    QImage page = CreatePage(true);
    const int s = DrawHeading(page, "", "", "Tahoma");
    ASSERT_EQ(s, 12);
    const GridLayout grid = ComputeGrid(1400 - 2800 / 40, 990 - s, 25, 0.75);
    ASSERT_EQ(grid, (GridLayout{7, 4, 183, 244}));

    QList<QColor> colours;
    for (int i = 0; i < 25; ++i) {
        const QColor colour = QColor::fromHsv(i * 14, 255, 70 + (i % 5) * 40);
        colours.append(colour);
        const QString photo = savePhoto(dir, QString("IMG_%1.jpg").arg(i, 2, 10, QChar('0')),
                                        solidImage(60, 80, colour));
        const QImage cell = RenderCell(grid.cellWidth, grid.cellHeight, QString("NOM%1").arg(i),
                                       "Prénom", false, photo, Qt::white);
        PlaceCell(page, grid, i, s, cell);
    }

    for (int i = 0; i < 25; ++i) {
        const int x = 59 + (i % 7) * 183;
        const int y = 13 + (i / 7) * 244;
        SCOPED_TRACE(i);
        EXPECT_EQ(page.pixel(x, y), kBlack);             // frame, top-left corner
        EXPECT_EQ(page.pixel(x + 182, y + 243), kBlack); // frame, bottom-right corner
        EXPECT_EQ(page.pixel(x + 90, y + 192), kBlack);  // photo area's lower edge
        EXPECT_TRUE(near(page.pixel(x + 91, y + 96), colours[i]));
        EXPECT_TRUE(near(page.pixel(x + 20, y + 2), colours[i]));
        EXPECT_TRUE(near(page.pixel(x + 161, y + 190), colours[i]));
        EXPECT_EQ(page.pixel(x + 18, y + 96), kWhite); // beside the photo: the background
        EXPECT_GT(darkPixelsIn(page, QRect(x + 1, y + 194, 181, 48)), 20);
    }
    // Outside the grid: margins and the free end of the last row stay white.
    const QRect grid1(59, 13, 7 * 183, 4 * 244);
    EXPECT_EQ(page.pixel(58, 13), kWhite);
    EXPECT_EQ(page.pixel(59 + 7 * 183, 13), kWhite);
    EXPECT_EQ(page.pixel(700, 12), kWhite);
    EXPECT_EQ(page.pixel(700, 989), kWhite);
    const QRect freeEnd(59 + 4 * 183, 13 + 3 * 244, 3 * 183, 244);
    EXPECT_EQ(pixelsOtherThan(page, freeEnd, kWhite), 0);
    EXPECT_EQ(pixelsOtherThan(page, QRect(0, 0, 1400, 13), kWhite), 0);
    EXPECT_EQ(pixelsOtherThan(page, QRect(0, 0, 59, 990), kWhite), 0);
    EXPECT_EQ(
        pixelsOtherThan(page, QRect(grid1.right() + 1, 0, 1400 - grid1.right() - 1, 990), kWhite),
        0);
    EXPECT_EQ(
        pixelsOtherThan(page, QRect(0, grid1.bottom() + 1, 1400, 990 - grid1.bottom() - 1), kWhite),
        0);

    // Without columns there is nowhere to place a cell.
    const QImage before = page;
    PlaceCell(page, GridLayout{}, 0, s, solidImage(10, 10, Qt::black));
    EXPECT_EQ(page, before);
}

} // namespace
