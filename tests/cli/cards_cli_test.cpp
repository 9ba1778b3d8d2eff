// `vizaro cards` from outside, as a script runs it: which code each card carries (read back by
// zbarimg from the printed page, card by card), the photos of badges, and the refusals.
#include "board/cardsheet.h"
#include "support/files.h"
#include "support/runvizaro.h"
#include "support/tools.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vizaro::testing {
namespace {

// Gives each test a fresh temporary directory holding a three-row roster and an empty photos
// folder. The helpers turn the PDF the command writes back into pixels and decoded codes, so the
// tests check the printed page rather than the program's internals.
class CardsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Rows use ';' and four fields. ZOLA's fourth field is empty, and the first test relies on
        // that to see a row without a code fall back to its names.
        roster = dir.filePath(QStringLiteral("classe.csv"));
        // Family name, first name, class, the school's code of the pupil.
        ASSERT_TRUE(writeAll(roster, "MARTIN;Léa;5e1;E-104\nBERNARD;Hugo;5e2;E-007\n"
                                     "ZOLA;Émile;5e1;\n"));
        photos = dir.filePath(QStringLiteral("photos"));
        ASSERT_TRUE(QDir().mkpath(photos));
    }

    // Writes a 300 by 400 image filled with Qt::darkCyan under `name`. QImage::save picks the
    // format from the suffix, so ".jpg" gives a JPEG. The badge test looks for this colour again
    // on the page, and with --pair-by-name the file name is what matches a pupil.
    void addPhoto(const QString& name) {
        QImage photo(300, 400, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ASSERT_TRUE(photo.save(QDir(photos).filePath(name)));
    }

    // The first page of `pdf` rendered at 300 dpi.
    QImage firstPage(const QString& pdf) {
        // Every call renders to the same prefix, so the previous PNG is overwritten and the image
        // read belongs to the PDF just passed. With -f 1 -l 1 only page 1 is rendered, read back
        // as prefix-1.png.
        const QString prefix = dir.filePath(QStringLiteral("page"));
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                 QStringLiteral("1"), pdf, prefix});
        const QImage page(prefix + QStringLiteral("-1.png"));
        EXPECT_FALSE(page.isNull()) << "pdftoppm (poppler-utils) is needed";
        return page;
    }

    // The code on each card of the first page, in order, as zbarimg reads it alone.
    QStringList codesOnFirstPage(const QString& pdf, int cards) {
        const QImage page = firstPage(pdf);
        // The tests that call this pass no --sheet or --paper, so card positions come from the
        // CR80-on-A4 layout. A change to that layout moves the crops with it instead of breaking
        // fixed pixel numbers.
        const CardSheetLayout layout = cardSheetLayout(CardSheet::Cr80, PaperSize::A4);
        // Millimetres to pixels at 300 dpi, truncated: 85.6 mm gives 85.6 / 25.4 * 300 = 1011.02,
        // so 1011 pixels.
        const auto pixels = [](double millimetres) { return int(millimetres / 25.4 * 300); };
        QStringList codes;
        for (int i = 0; i < cards; ++i) {
            // Cards are read row by row: card i is in column i % columns and row i / columns, each
            // step one pitch further. With 2 columns, card 2 is column 0 of row 1, one pitch
            // height below the first card.
            const QRect card(
                pixels(layout.firstCard.x() + (i % layout.columns) * layout.pitch.width()),
                pixels(layout.firstCard.y() + (i / layout.columns) * layout.pitch.height()),
                pixels(layout.card.width()), pixels(layout.card.height()));
            // Each card goes to the same file in turn, so zbarimg sees one card alone and never a
            // neighbour's code.
            const QString cell = dir.filePath(QStringLiteral("card.png"));
            EXPECT_TRUE(page.copy(card).save(cell));
            // --quiet and --raw leave only the decoded text, and trimming drops the line end. A
            // card with no readable code gives an empty entry, so the list comparison fails at
            // that place.
            codes.append(QString::fromUtf8(
                runTool(QStringLiteral("zbarimg"),
                        {QStringLiteral("--quiet"), QStringLiteral("--raw"), cell})
                    .output.trimmed()));
        }
        return codes;
    }

    QTemporaryDir dir;
    QString roster;
    QString photos;
};

TEST_F(CardsCommand, EachCardCarriesItsCodeOrItsNames) {
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    // The list sorted by family name, as generate sorts it; a row without a code keeps its
    // names as its code, and says so.
    const RunResult coded =
        runVizaro({QStringLiteral("cards"), QStringLiteral("--roster"), roster,
                   QStringLiteral("--output"), pdf, QStringLiteral("--code-column"),
                   QStringLiteral("4"), QStringLiteral("--group-by"), QStringLiteral("3")});
    ASSERT_EQ(coded.exitCode, 0) << coded.err.toStdString();
    EXPECT_TRUE(coded.err.contains(QStringLiteral("ZOLA Émile"))) << coded.err.toStdString();
    // Sorted by family name the rows become BERNARD, MARTIN, ZOLA, so the codes read E-007, E-104,
    // then ZOLA's names. The class column given to --group-by leaves that order unchanged here.
    EXPECT_EQ(codesOnFirstPage(pdf, 3),
              (QStringList{QStringLiteral("E-007"), QStringLiteral("E-104"),
                           QStringLiteral("ZOLA Émile")}));
    const QString text =
        QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).output);
    EXPECT_TRUE(text.contains(QStringLiteral("5e2"))) << text.toStdString();

    // Writes over the same PDF. Without --code-column each card carries "FAMILY First", and
    // --no-sort keeps the roster's own order, MARTIN first.
    const RunResult named =
        runVizaro({QStringLiteral("cards"), QStringLiteral("--roster"), roster,
                   QStringLiteral("--output"), pdf, QStringLiteral("--no-sort")});
    ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
    EXPECT_EQ(codesOnFirstPage(pdf, 3),
              (QStringList{QStringLiteral("MARTIN Léa"), QStringLiteral("BERNARD Hugo"),
                           QStringLiteral("ZOLA Émile")}));
}

TEST_F(CardsCommand, BadgesTakeThePhotosAsGenerateDoes) {
    const QString pdf = dir.filePath(QStringLiteral("badges.pdf"));
    const QStringList badges = {QStringLiteral("cards"),
                                QStringLiteral("--roster"),
                                roster,
                                QStringLiteral("--output"),
                                pdf,
                                QStringLiteral("--photos"),
                                photos};
    addPhoto(QStringLiteral("MARTIN Léa.jpg"));
    // In order, the photos must be as many as the rows: nothing is written otherwise.
    const RunResult tooFew = runVizaro(badges);
    EXPECT_EQ(tooFew.exitCode, 1);
    EXPECT_TRUE(tooFew.err.contains(QStringLiteral("3"))) << tooFew.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // By name, a pupil without a photo gets the silhouette.
    const RunResult byName = runVizaro(badges + QStringList{QStringLiteral("--pair-by-name")});
    EXPECT_EQ(byName.exitCode, 0) << byName.err.toStdString();
    // MARTIN, second in the sorted list, wears the photo; BERNARD, first, the silhouette.
    const QImage page = firstPage(pdf);
    const CardSheetLayout layout = cardSheetLayout(CardSheet::Cr80, PaperSize::A4);
    // Samples the point 21 mm right and 27 mm down from the top-left corner of a card in the first
    // row. `card` is only a column index, so this holds for first-row cards alone.
    const auto photoCentre = [&](int card) {
        const double x = layout.firstCard.x() + card * layout.pitch.width() + 3 + 18;
        const double y = layout.firstCard.y() + 3 + 24;
        return QColor(page.pixel(int(x / 25.4 * 300), int(y / 25.4 * 300)));
    };
    // Qt::darkCyan is red 0, green 128, blue 128. The margins absorb JPEG and rendering shifts:
    // (12, 121, 134) passes, white fails.
    const auto isPhotoColour = [](QColor c) {
        return c.red() < 40 && std::abs(c.green() - 128) < 16 && std::abs(c.blue() - 128) < 16;
    };
    EXPECT_TRUE(isPhotoColour(photoCentre(1))) << photoCentre(1).name().toStdString();
    EXPECT_FALSE(isPhotoColour(photoCentre(0))) << photoCentre(0).name().toStdString();
    // With three photos for three rows, pairing in order ignores the file names, so x2 and x3 are
    // accepted.
    addPhoto(QStringLiteral("x2.jpg"));
    addPhoto(QStringLiteral("x3.jpg"));
    const RunResult inOrder = runVizaro(badges);
    EXPECT_EQ(inOrder.exitCode, 0) << inOrder.err.toStdString();
}

TEST_F(CardsCommand, RefusesWhatItCannotDo) {
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    const QStringList base = {QStringLiteral("cards"), QStringLiteral("--roster"), roster};
    // Each case gives the arguments added to base, the expected status, and a text stderr must
    // contain. 2 is for refused arguments, 3 for an output that cannot be written.
    const struct {
        QStringList extra;
        int exitCode;
        const char* said;
    } cases[] = {
        {{}, 2, "--output"},
        {{QStringLiteral("--output"), pdf, QStringLiteral("--sheet"), QStringLiteral("a6")},
         2,
         "a6"},
        {{QStringLiteral("--output"), pdf, QStringLiteral("--paper"), QStringLiteral("A5")},
         2,
         "A5"},
        // The roster has 4 columns: the fifth is one too many.
        {{QStringLiteral("--output"), pdf, QStringLiteral("--code-column"), QStringLiteral("5")},
         2,
         "--code-column 5"},
        {{QStringLiteral("--output"), pdf, QStringLiteral("--code-column"), QStringLiteral("x")},
         2,
         "x"},
        {{QStringLiteral("--output"), pdf, QStringLiteral("--pair-by-name")}, 2, "--photos"},
        {{QStringLiteral("--output"), pdf, QStringLiteral("--rows"), QStringLiteral("7")}, 2, "7"},
        {{QStringLiteral("--output"), dir.filePath(QStringLiteral("missing/cards.pdf"))},
         3,
         "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra.join(u' ').toStdString());
        const RunResult run = runVizaro(base + c.extra);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        // Checked after every case: none may leave cards.pdf behind, whether refused on its
        // arguments or on its folder.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

} // namespace
} // namespace vizaro::testing
