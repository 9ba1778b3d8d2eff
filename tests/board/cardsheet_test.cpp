// Cards and badges: the sheets' geometry, and the printed page as a reader and a person see it:
// every QR code read back by an ordinary reader (zbarimg) from the page rendered at 300 dpi
// (pdftoppm), the names as text, a badge's photo upright, and nothing written on a failure.
#include "board/cardsheet.h"
#include "board/exiffixtures.h"
#include "support/files.h"
#include "support/jpegbytes.h"
#include "support/tools.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vizaro {
namespace {

using testing::readAll;
using testing::writeAll;

using testing::runTool;
using testing::ToolRun;

// The pages of the PDF at `pdf`, rendered at 300 dpi.
QList<QImage> renderedPages(const QString& pdf, const QString& folder) {
    const ToolRun render = runTool(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QStringLiteral("300"),
                                    QStringLiteral("-png"), pdf, folder + QStringLiteral("/page")});
    EXPECT_EQ(render.exitCode, 0) << "pdftoppm (poppler-utils) is needed";
    QList<QImage> pages;
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(QDir(folder).filePath(name)));
    return pages;
}

// What zbarimg reads on each card of the rendered pages of `pdf`, card by card in the sheet's
// order, as a scanner held over one card reads it: "" for a card it cannot read, several codes
// joined by "|".
QStringList codesReadBack(const QString& pdf, const CardSheetLayout& layout, int cards,
                          const QString& folder) {
    const QList<QImage> pages = renderedPages(pdf, folder);
    const auto pixels = [](double millimetres) { return int(millimetres / 25.4 * 300); };
    QStringList codes;
    for (int i = 0; i < cards; ++i) {
        const int page = i / layout.cardsPerPage();
        const int place = i % layout.cardsPerPage();
        if (page >= pages.size())
            break;
        const QRect card(
            pixels(layout.firstCard.x() + (place % layout.columns) * layout.pitch.width()),
            pixels(layout.firstCard.y() + (place / layout.columns) * layout.pitch.height()),
            pixels(layout.card.width()), pixels(layout.card.height()));
        const QString cell = folder + QStringLiteral("/card.png");
        EXPECT_TRUE(pages[page].copy(card).save(cell));
        const ToolRun read =
            runTool(QStringLiteral("zbarimg"),
                    {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                     QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), cell});
        EXPECT_NE(read.exitCode, -1) << "zbarimg (zbar-tools) is needed";
        codes.append(QString::fromUtf8(read.output.trimmed()).replace(u'\n', u'|'));
    }
    return codes;
}

TEST(CardSheetTest, LaysTheSheetsOnEachPaper) {
    const struct {
        CardSheet sheet;
        PaperSize paper;
        int columns;
        int rows;
        QPointF firstCard;
    } cases[] = {
        {CardSheet::Cr80, PaperSize::A4, 2, 5, {19.4, 13.5}},
        // The 21-label sheet's own margins.
        {CardSheet::Label, PaperSize::A4, 3, 7, {7.21, 15.15}},
        {CardSheet::Cr80, PaperSize::Letter, 2, 5, {22.35, 4.7}},
        {CardSheet::Label, PaperSize::Letter, 3, 7, {10.16, 6.35}},
        {CardSheet::Cr80, PaperSize::A3, 3, 7, {20.1, 21}},
    };
    for (const auto& c : cases) {
        const CardSheetLayout layout = cardSheetLayout(c.sheet, c.paper);
        SCOPED_TRACE(::testing::PrintToString(int(c.sheet)) + " on " +
                     ::testing::PrintToString(int(c.paper)));
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_NEAR(layout.firstCard.x(), c.firstCard.x(), 0.01);
        EXPECT_NEAR(layout.firstCard.y(), c.firstCard.y(), 0.01);
        EXPECT_EQ(layout.cuttingMarks, c.sheet == CardSheet::Cr80);
        // The last card ends inside the printable part of the page.
        const double right = layout.firstCard.x() + (layout.columns - 1) * layout.pitch.width() +
                             layout.card.width();
        const double bottom = layout.firstCard.y() + layout.rows * layout.pitch.height();
        EXPECT_LE(right, layout.paper.width() - 4 + 1e-9);
        EXPECT_LE(bottom, layout.paper.height() - 4 + 1e-9);
    }
    EXPECT_EQ(cardSheetNamed(QStringLiteral("CR80")), CardSheet::Cr80);
    EXPECT_EQ(cardSheetNamed(QStringLiteral("label")), CardSheet::Label);
    EXPECT_EQ(cardSheetNamed(QStringLiteral("badge")), std::nullopt);
}

QList<Card> classCards(int count, bool badges) {
    const QStringList families = {QStringLiteral("DUPONT"),
                                  QStringLiteral("NGUYEN-ROCHEFORT DE LA TOUR"),
                                  QStringLiteral("LEFÈVRE"), QStringLiteral("O'BRIEN")};
    QList<Card> cards;
    for (int i = 0; i < count; ++i) {
        Card card;
        card.familyName = families[i % families.size()];
        card.firstName = i % 3 == 0 ? QStringLiteral("Marie-Éloïse") : QStringLiteral("Léo");
        card.group = QStringLiteral("5e%1").arg(i % 4 + 1);
        // Codes as a school's system gives them, and names as the code when there is none.
        card.code = i % 2 ? QStringLiteral("E2026-%1").arg(i, 3, 10, QChar(u'0'))
                          : card.familyName + u' ' + card.firstName + QString::number(i);
        card.badge = badges;
        cards.append(card);
    }
    return cards;
}

QStringList codesOf(const QList<Card>& cards) {
    QStringList codes;
    for (const Card& card : cards)
        codes.append(card.code);
    return codes;
}

TEST(CardSheetTest, EveryCodeIsReadBackFromThePrintedPages) {
    for (const CardSheet sheet : {CardSheet::Cr80, CardSheet::Label}) {
        for (const bool badges : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(int(sheet)) + (badges ? " badges" : " cards"));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const CardSheetLayout layout = cardSheetLayout(sheet, PaperSize::A4);
            // One page and a part of the next.
            const QList<Card> cards = classCards(layout.cardsPerPage() + 3, badges);
            const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
            const Result<CardsReport> written = writeCardsPdf(pdf, cards, layout);
            ASSERT_TRUE(written) << written.error().message.toStdString();
            EXPECT_EQ(written->pages, 2);
            EXPECT_EQ(codesReadBack(pdf, layout, int(cards.size()), dir.path()).join(u'\n'),
                      codesOf(cards).join(u'\n'));
            // The names are text: found, copied, read aloud.
            const ToolRun text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            const QString words = QString::fromUtf8(text.output).simplified();
            EXPECT_TRUE(words.contains(QStringLiteral("LEFÈVRE"))) << words.toStdString();
            EXPECT_TRUE(words.contains(QStringLiteral("Marie-Éloïse"))) << words.toStdString();
            EXPECT_TRUE(words.contains(QStringLiteral("5e3"))) << words.toStdString();
        }
    }
}

TEST(CardSheetTest, ABadgeShowsItsPhotoUprightAndAPlaceholderForAnUnreadableOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Upright: red above, blue below. Stored turned a quarter to the left, its EXIF orientation
    // (6) saying to turn it back to the right, as a phone held upright stores it.
    QImage upright(300, 400, QImage::Format_RGB32);
    upright.fill(Qt::blue);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            upright.setPixel(x, y, qRgb(255, 0, 0));
    const QImage stored = upright.transformed(QTransform().rotate(-90));
    exiffixtures::TiffBlock orientation;
    orientation.orientation = 6;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(writeAll(photo, exiffixtures::withJpegExif(testing::jpegBytes(stored, 95),
                                                           exiffixtures::tiffBlock(orientation))));
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    ASSERT_TRUE(writeAll(broken, testing::jpegBytes(stored, 95).left(200)));

    QList<Card> cards = classCards(2, true);
    cards[0].photoPath = photo;
    cards[1].photoPath = broken;
    const CardSheetLayout layout = cardSheetLayout(CardSheet::Cr80, PaperSize::A4);
    const QString pdf = dir.filePath(QStringLiteral("badges.pdf"));
    const Result<CardsReport> written = writeCardsPdf(pdf, cards, layout);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->unreadablePhotos.size(), 1);
    EXPECT_TRUE(written->unreadablePhotos[0].startsWith(QStringLiteral("broken.jpg")))
        << written->unreadablePhotos[0].toStdString();

    const QList<QImage> pages = renderedPages(pdf, dir.path());
    ASSERT_EQ(pages.size(), 1);
    // The first badge's photo area: 3 mm in from the card's corner, 36 x 48 mm.
    const auto pixelAt = [&](double xMm, double yMm) {
        return QColor(pages[0].pixel(int(xMm / 25.4 * 300), int(yMm / 25.4 * 300)));
    };
    const QPointF card = layout.firstCard;
    const QColor top = pixelAt(card.x() + 3 + 18, card.y() + 3 + 8);
    const QColor bottom = pixelAt(card.x() + 3 + 18, card.y() + 3 + 40);
    EXPECT_GT(top.red(), 200) << top.name().toStdString();
    EXPECT_LT(top.blue(), 80) << top.name().toStdString();
    EXPECT_GT(bottom.blue(), 200) << bottom.name().toStdString();
    EXPECT_LT(bottom.red(), 80) << bottom.name().toStdString();
    // The second badge's photo area holds the placeholder, not an empty frame.
    const QPointF second(card.x() + layout.pitch.width(), card.y());
    QSet<QRgb> colours;
    for (double y = 4; y < 50; y += 2)
        colours.insert(pixelAt(second.x() + 3 + 18, second.y() + y).rgb());
    EXPECT_GT(colours.size(), 1);
}

TEST(CardSheetTest, WritesNothingWhenACodeCannotBeEncodedOrTheFileCannotBeWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CardSheetLayout layout = cardSheetLayout(CardSheet::Cr80, PaperSize::A4);
    QList<Card> cards = classCards(3, false);
    cards[1].code = QString(8000, u'x'); // beyond a QR code's capacity
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    ASSERT_TRUE(writeAll(pdf, "earlier cards"));
    const Result<CardsReport> tooLong = writeCardsPdf(pdf, cards, layout);
    ASSERT_FALSE(tooLong);
    EXPECT_TRUE(tooLong.error().message.contains(QStringLiteral("code QR")))
        << tooLong.error().message.toStdString();
    EXPECT_EQ(readAll(pdf), "earlier cards");

    const Result<CardsReport> nowhere = writeCardsPdf(
        dir.filePath(QStringLiteral("missing/cards.pdf")), classCards(2, false), layout);
    ASSERT_FALSE(nowhere);
    EXPECT_FALSE(nowhere.error().message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

} // namespace
} // namespace vizaro
