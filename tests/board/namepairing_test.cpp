// Pairing by name: which file names a person's names match, people with the same names, the
// people without a photo and the photos without a person; then a board made that way, its
// placeholders drawn, raster and print, and no count to agree.
#include "board/boardgeneration.h"
#include "board/boardlayout.h"
#include "board/imagecodecs.h"
#include "board/namepairing.h"
#include "board/placeholderphoto.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vizaro;

// The key lower-cases the name, drops accents, apostrophes, hyphens, spaces, digits and the
// extension, and keeps the words in file order. A name with no letters, such as "0042.jpg", gives
// an empty key.
TEST(NamePairing, AFileNameMatchesTheNamesInEitherOrderWhateverItsSpelling) {
    const struct {
        const char* file;
        const char* key;
    } cases[] = {
        {"DUPONT Jean.jpg", "dupontjean"},
        {"Jean Dupont.png", "jeandupont"},
        {"dupont_jean_2.jpg", "dupontjean"},
        {"jean-dupont (3).JPEG", "jeandupont"},
        {"LE GOFF Anne-Sophie.jpg", "legoffannesophie"},
        {"N'DIAYE Aïcha.jpg", "ndiayeaicha"},
        {"IMG_0042.jpg", "img"},
        {"0042.jpg", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(photoPairingKey(QString::fromUtf8(c.file)), QString::fromUtf8(c.key)) << c.file;
}

// Names are in column 0 and first names in column 1. The three DUPONT Jean rows share two photos:
// row 1 takes "DUPONT Jean.jpg", row 3 takes "dupont_jean_2.jpg", and row 4 is left without one.
// "MARTIN Léa" does not take "MARTIN Léane.jpg", and the reversed "Aïcha N'Diaye" still finds row
// 5. The empty row 7 matches nothing.
TEST(NamePairing, EachRowTakesItsOwnPhotoAndTheRestIsListed) {
    BoardSettings settings;
    settings.NameColumn = 0;
    settings.FirstNameColumn = 1;
    const QStringList photos = {"Aïcha N'Diaye.jpg", "DUPONT Jean.jpg",  "dupont_jean_2.jpg",
                                "IMG_0042.jpg",      "le goff anne.png", "MARTIN Léa.jpg",
                                "MARTIN Léane.jpg"};
    const QList<QStringList> rows = {
        {"MARTIN", "Léa"},  {"DUPONT", "Jean"},   {"Le Goff", "Anne"}, {"DUPONT", "Jean"},
        {"DUPONT", "Jean"}, {"N'DIAYE", "Aïcha"}, {"BERNARD", "Paul"}, {"", ""},
    };
    const NamePairing pairing = pairPhotosByName(settings, photos, rows);
    EXPECT_EQ(pairing.photoOfRow,
              (QStringList{"MARTIN Léa.jpg", "DUPONT Jean.jpg", "le goff anne.png",
                           "dupont_jean_2.jpg", "", "Aïcha N'Diaye.jpg", "", ""}));
    // Row indices, in order, of the people who got no photo.
    EXPECT_EQ(pairing.rowsWithoutPhoto, (QList<int>{4, 6, 7}));
    EXPECT_EQ(pairing.photosWithoutPerson, (QStringList{"IMG_0042.jpg", "MARTIN Léane.jpg"}));
}

// Three 30x40 red photos and four people. Zoé Martin and Jean DUPONT match rows 0 and 2; "Inconnu
// Paul" matches no row, and rows 1 and 3 get no photo.
class NamePairedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        // An assertion failing in SetUp ends the test before its body runs.
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("photos"));
        settings.PhotoFolder = dir.filePath(QStringLiteral("photos"));
        settings.NameColumn = 0;
        settings.FirstNameColumn = 1;
        settings.PhotoBackground = QColor(40, 90, 160);
        for (const char* name : {"Jean DUPONT.jpg", "Inconnu Paul.jpg", "Zoé Martin.jpg"}) {
            QImage picture(30, 40, QImage::Format_RGB32);
            picture.fill(Qt::red);
            ASSERT_TRUE(encodeJpegFile(picture, settings.PhotoFolder + u'/' + name, 95).ok());
        }
    }
    QTemporaryDir dir;
    BoardSettings settings;
    const QList<QStringList> rows = {
        {"MARTIN", "Zoé"}, {"BERNARD", "Léa"}, {"DUPONT", "Jean"}, {"CHEVALIER", "Hugo"}};
};

TEST_F(NamePairedBoard, PlansWithoutCountingAndListsWhoAndWhatIsLeftOver) {
    // Pairing by count refuses three photos for four rows; pairing by name plans the same board
    // anyway.
    EXPECT_EQ(prepareGeneration(settings, int(rows.size())).error().refusal, Refusal::PhotoCount);
    const auto plan = prepareGenerationByName(settings, rows);
    ASSERT_TRUE(plan.ok());
    // One entry per row, in row order, with an empty name where the row got no photo.
    EXPECT_EQ(plan->photoFiles, (QStringList{"Zoé Martin.jpg", "", "Jean DUPONT.jpg", ""}));
    EXPECT_EQ(plan->peopleWithoutPhoto, (QStringList{"BERNARD Léa", "CHEVALIER Hugo"}));
    EXPECT_EQ(plan->photosWithoutPerson, QStringList{"Inconnu Paul.jpg"});

    // The usual settings checks still apply: this ratio is refused before any pairing is used.
    settings.CellRatio = QStringLiteral("9");
    EXPECT_EQ(prepareGenerationByName(settings, rows).error().refusal, Refusal::Ratio);
}

TEST_F(NamePairedBoard, APersonWithoutAPhotoGetsThePlaceholderAndNoCopy) {
    const auto plan = prepareGenerationByName(settings, rows);
    ASSERT_TRUE(plan.ok());
    const QString output = dir.filePath(QStringLiteral("board.png"));
    const GenerationResult result = generateBoard(settings, *plan, rows, output, true);
    ASSERT_TRUE(result.ok()) << result.error().message.toStdString();
    EXPECT_TRUE(result->unreadablePhotos.isEmpty());
    // Copies are written only for the two people who have a photo.
    EXPECT_EQ(result->copiesWritten, 2);
    QStringList copies = QDir(dir.filePath(QStringLiteral("Copies"))).entryList(QDir::Files);
    copies.sort();
    EXPECT_EQ(copies, (QStringList{"DUPONT.Jean.jpg", "MARTIN.Zoé.jpg"}));

    // The second cell's photo area is the placeholder, pixel for pixel.
    const QImage page = QImage(output).convertToFormat(QImage::Format_RGB32);
    // 0.75 is the photos' 30 / 40, and cell 1 is BERNARD Léa, who has no photo.
    const BoardLayout layout = layoutBoard(settings, 4, 0.75);
    const QRect area = layout.photoAreaRect(1);
    const QImage expected = placeholderPicture(area.size(), settings.PhotoBackground);
    // Largest difference on any channel between page and placeholder, over the area inset by 3
    // pixels on each side.
    int largest = 0;
    // The area's outlines and the cell's frame lie on its edges.
    for (int y = 3; y < area.height() - 3; ++y)
        for (int x = 3; x < area.width() - 3; ++x) {
            const QRgb got = page.pixel(area.topLeft() + QPoint(x, y));
            const QRgb want = expected.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(got) - qRed(want)),
                                std::abs(qGreen(got) - qGreen(want)),
                                std::abs(qBlue(got) - qBlue(want))});
        }
    // A difference of 2 is allowed for rounding when the page is written as PNG and read back.
    EXPECT_LE(largest, 2);

    // The print PDF takes it too, and an output naming the photo no one took is refused.
    const GenerationResult print = generateBoard(
        settings, *plan, rows, dir.filePath(QStringLiteral("print.pdf")), false, {}, PaperSize::A4);
    EXPECT_TRUE(print.ok());
    // A photo left unpaired is still one of the folder's photos.
    const QString leftOver = settings.PhotoFolder + QStringLiteral("/Inconnu Paul.jpg");
    const QByteArray before = vizaro::testing::readAll(leftOver);
    EXPECT_EQ(generateBoard(settings, *plan, rows, leftOver, false).error().refusal,
              Refusal::OutputIsPhoto);
    // The refused run must leave the photo's bytes as they were.
    EXPECT_EQ(vizaro::testing::readAll(leftOver), before);
}
