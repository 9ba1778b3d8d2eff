/*
 * Lays cards on a grid worked out from the paper and card sizes, and builds each card from roster
 * rows and, for badges, from the board's photo pairing. It then renders the cards into an
 * in-memory PDF that is saved at the path only once every card has drawn. writeCardsPdf drives the
 * work: on each new page it may draw cutting marks, and for each card drawCard encodes the QR
 * code, places the photo and shrinks each name with fitText. Positions stay in millimetres until
 * deviceRect and toDevice turn them into the writer's 1200-per-inch units. A stop request or a
 * code that cannot be encoded ends the run with nothing written.
 */
#include "board/cardsheet.h"

#include "board/codecfile.h"
#include "board/photosampling.h"
#include "board/placeholderphoto.h"
#include "roster/nativenames.h"
#include "roster/textrules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <algorithm>
#include <cmath>
#include <exception>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CardSheet)
};

constexpr double kMillimetresPerInch = 25.4;
// The PDF's device units per inch: fine enough for a QR code's modules and hair lines.
constexpr int kWriterResolution = 1200;
// A badge's photo is decoded for 300 dots per inch, what a printer renders.
constexpr double kPhotoDotsPerInch = 300;
// No card comes nearer to the paper's edge than this (a printer's unprintable margin).
constexpr double kMinimumMarginMm = 4;
// The label sheet's gap between two labels of a row (the 21-label sheet's 2.54 mm).
constexpr double kLabelGapMm = 2.54;

// The most cards of `size` mm, `gap` mm apart, within `length` mm less the margins.
int cardsAcross(double length, double size, double gap) {
    // n cards take n*size + (n-1)*gap, so n is at most (length - 8 + gap) / (size + gap). On A4
    // width 210 a CR80 gives 202/85.6 = 2.36, so 2 cards; labels give 204.54/66.04 = 3.1, so 3.
    // The result is at least 1 even when the card is larger than the page.
    return std::max(1, int(std::floor((length - 2 * kMinimumMarginMm + gap) / (size + gap))));
}

double toDevice(double millimetres) {
    // 25.4 mm gives 1200 device units, so 1 mm is about 47.24 units.
    return millimetres * kWriterResolution / kMillimetresPerInch;
}

QRectF deviceRect(double x, double y, double width, double height) {
    return {toDevice(x), toDevice(y), toDevice(width), toDevice(height)};
}

// The largest font, from `largest` points down, in which `text` fits `area` on at most
// `maxLines` lines, broken at spaces and hyphens; the smallest one, its text cut with "…", when
// none does.
struct FittedText {
    QFont font;
    QString text;
};
FittedText fitText(const QString& text, QFont font, double largest, QRectF area, int maxLines,
                   const QPaintDevice* device) {
    constexpr double kSmallest = 5;
    // Tries every half point from `largest` down to 5 and keeps the first size that fits.
    for (double size = largest; size >= kSmallest; size -= 0.5) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font, device);
        // The height of 1e9 leaves wrapping limited only by the width, so the measured height
        // tells how many lines the text needs.
        const QRectF needed = metrics.boundingRect(QRectF(QPointF(0, 0), QSizeF(area.width(), 1e9)),
                                                   Qt::TextWordWrap, text);
        // Lines are counted as the wrapped height over the line spacing, rounded; a two-line
        // result exceeds a `maxLines` of 1.
        const int lines = int(std::lround(needed.height() / metrics.lineSpacing()));
        if (needed.width() <= area.width() && needed.height() <= area.height() && lines <= maxLines)
            return {font, text};
    }
    font.setPointSizeF(kSmallest);
    // When even 5 points does not fit, the text is cut with "…" to the area's width at 5 points.
    return {font, QFontMetricsF(font, device).elidedText(text, Qt::ElideRight, area.width())};
}

void drawFitted(QPainter& painter, const FittedText& fitted, const QRectF& area) {
    painter.setFont(fitted.font);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, fitted.text);
}

// The QR code's modules as dark squares, the code `side` mm wide with its quiet zone. Each run
// of dark modules is one rectangle, made to overlap its neighbours a little and filled as one
// shape (non-zero winding), so that no renderer leaves a seam between two modules.
void drawQrCode(QPainter& painter, const QrCode& code, QPointF topLeftMm, double sideMm) {
    constexpr int kQuietZone = 4; // modules, as the standard asks
    // The side is shared between the code's modules and 4 quiet modules on each side. A 21-module
    // code 20 mm wide gets 20/29, about 0.69 mm per module.
    const double module = sideMm / (code.size + 2 * kQuietZone);
    const double overlap = module * 0.05;
    QPainterPath dark;
    dark.setFillRule(Qt::WindingFill);
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size; ++x) {
            if (!code.isDark(x, y))
                continue;
            int end = x;
            // Extends the run over the following dark modules of the row, so a whole run becomes
            // one rectangle.
            while (end + 1 < code.size && code.isDark(end + 1, y))
                ++end;
            dark.addRect(deviceRect(topLeftMm.x() + (kQuietZone + x) * module - overlap,
                                    topLeftMm.y() + (kQuietZone + y) * module - overlap,
                                    (end - x + 1) * module + 2 * overlap, module + 2 * overlap));
            // Jumps to the run's last module; the loop's ++x then moves past it.
            x = end;
        }
    }
    painter.fillPath(dark, Qt::black);
}

// Short lines in the margins along the grid's edges, where the sheet is cut.
void drawCuttingMarks(QPainter& painter, const CardSheetLayout& layout) {
    constexpr double kGapMm = 1;
    painter.setPen(QPen(Qt::black, toDevice(0.15)));
    const double left = layout.firstCard.x();
    const double top = layout.firstCard.y();
    const double right = left + layout.columns * layout.pitch.width();
    const double bottom = top + layout.rows * layout.pitch.height();
    for (int column = 0; column <= layout.columns; ++column) {
        const double x = left + column * layout.pitch.width();
        // Each vertical mark runs from the paper's top edge to 1 mm above the grid, and from 1 mm
        // below the grid to the bottom edge. Nothing is drawn over the cards.
        painter.drawLine(QPointF(toDevice(x), 0), QPointF(toDevice(x), toDevice(top - kGapMm)));
        painter.drawLine(QPointF(toDevice(x), toDevice(bottom + kGapMm)),
                         QPointF(toDevice(x), toDevice(layout.paper.height())));
    }
    for (int row = 0; row <= layout.rows; ++row) {
        const double y = top + row * layout.pitch.height();
        painter.drawLine(QPointF(0, toDevice(y)), QPointF(toDevice(left - kGapMm), toDevice(y)));
        painter.drawLine(QPointF(toDevice(right + kGapMm), toDevice(y)),
                         QPointF(toDevice(layout.paper.width()), toDevice(y)));
    }
    // Leaves no pen set, so that later fills such as the QR path draw no outline.
    painter.setPen(Qt::NoPen);
}

// The photo of a badge, upright, in `area` (mm); the placeholder when there is none or it
// cannot be read (the reason then goes to `unreadable`).
void drawBadgePhoto(QPainter& painter, const Card& card, const QRectF& areaMm,
                    QStringList& unreadable) {
    // The photo is decoded at 300 dots per inch for the area's size: a 36 x 48 mm area gives 425 x
    // 567 pixels.
    const QSize pixels(int(std::lround(areaMm.width() / kMillimetresPerInch * kPhotoDotsPerInch)),
                       int(std::lround(areaMm.height() / kMillimetresPerInch * kPhotoDotsPerInch)));
    const QRectF target = deviceRect(areaMm.x(), areaMm.y(), areaMm.width(), areaMm.height());
    if (!card.photoPath.isEmpty()) {
        const Result<FittedPhoto> fitted = fitPhotoFile(card.photoPath, pixels, Qt::white);
        if (fitted && !fitted->pixels.isNull()) {
            // Device units per decoded pixel. The pixel size came from the same area, so one
            // factor serves both axes; fitted->topLeft offsets the image inside the area.
            const double scale = target.width() / pixels.width();
            const QRectF placed(target.x() + fitted->topLeft.x() * scale,
                                target.y() + fitted->topLeft.y() * scale,
                                fitted->pixels.width() * scale, fitted->pixels.height() * scale);
            painter.drawImage(placed, fitted->pixels);
            return;
        }
        // The reason is "image vide" when decoding succeeded but produced a null image, otherwise
        // the error's message.
        unreadable.append(
            Text::tr("%1 : %2").arg(displayName(QFileInfo(card.photoPath).fileName()),
                                    fitted ? Text::tr("image vide") : fitted.error().message));
    }
    painter.drawImage(target, placeholderPicture(pixels, Qt::white));
}

// One card, its top left corner at `origin` (mm).
Result<void> drawCard(QPainter& painter, const Card& card, const CardSheetLayout& layout,
                      QPointF origin, QStringList& unreadable) {
    const Result<QrCode> code = makeQrCode(card.code);
    if (!code)
        return code.error();
    const QSizeF size = layout.card;
    // The padding is 2 mm for cards under 45 mm high (labels, 38.1 mm) and 3 mm for CR80 (54 mm).
    const double padding = size.height() < 45 ? 2 : 3;
    double textLeft = origin.x() + padding;
    double textRight = origin.x() + size.width() - padding;
    const double innerHeight = size.height() - 2 * padding;
    // On a plain CR80 card this is min(48, 34.24), so a 34.24 mm code.
    double qrSide = std::min(innerHeight, size.width() * 0.4);
    if (card.badge) {
        // The photo is three wide to four high over the full inner height: 36 x 48 mm on a CR80
        // badge.
        const QRectF photo(origin.x() + padding, origin.y() + padding, innerHeight * 0.75,
                           innerHeight);
        drawBadgePhoto(painter, card, photo, unreadable);
        textLeft = photo.right() + padding;
        // The names above, the code below them, at the card's right.
        qrSide = std::min(textRight - textLeft, innerHeight * 0.6);
        drawQrCode(painter, *code,
                   QPointF(textRight - qrSide, origin.y() + size.height() - padding - qrSide),
                   qrSide);
    } else {
        drawQrCode(painter, *code, QPointF(textRight - qrSide, origin.y() + padding), qrSide);
        // Without a photo, the code sits top right and the text is narrowed to stop one padding
        // short of it.
        textRight -= qrSide + padding;
    }
    // A badge's text keeps the height above the code, less 1 mm: 48 - 28.8 - 1 = 18.2 mm on CR80.
    const double textHeight = card.badge ? innerHeight - qrSide - 1 : innerHeight;
    const double width = textRight - textLeft;
    const double top = origin.y() + padding;
    // Two lines at most for each name; the class under them.
    const double nameHeight = textHeight * (card.group.isEmpty() ? 0.5 : 0.4);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    const QRectF familyArea = deviceRect(textLeft, top, width, nameHeight);
    // The family name is 14-point bold, the first name 12-point regular and the class 10 points on
    // one line, each shrunk by fitText to its own area.
    drawFitted(painter, fitText(card.familyName, font, 14, familyArea, 2, painter.device()),
               familyArea);
    font.setBold(false);
    const QRectF firstArea = deviceRect(textLeft, top + nameHeight, width, nameHeight);
    drawFitted(painter, fitText(card.firstName, font, 12, firstArea, 2, painter.device()),
               firstArea);
    if (!card.group.isEmpty()) {
        const QRectF groupArea =
            deviceRect(textLeft, top + 2 * nameHeight, width, textHeight - 2 * nameHeight);
        drawFitted(painter, fitText(card.group, font, 10, groupArea, 1, painter.device()),
                   groupArea);
    }
    return {};
}

} // namespace

std::optional<CardSheet> cardSheetNamed(const QString& name) {
    if (name.compare(u"cr80", Qt::CaseInsensitive) == 0)
        return CardSheet::Cr80;
    if (name.compare(u"label", Qt::CaseInsensitive) == 0)
        return CardSheet::Label;
    return std::nullopt;
}

CardSheetLayout cardSheetLayout(CardSheet sheet, PaperSize paper) {
    CardSheetLayout layout;
    layout.paper = pageSizeOf(paper).size(QPageSize::Millimeter);
    const bool labels = sheet == CardSheet::Label;
    layout.card = labels ? QSizeF(63.5, 38.1) : QSizeF(85.6, 54);
    const double gap = labels ? kLabelGapMm : 0;
    // Across, the pitch includes the gap; down it has none, so rows of labels touch.
    layout.pitch = QSizeF(layout.card.width() + gap, layout.card.height());
    layout.columns = cardsAcross(layout.paper.width(), layout.card.width(), gap);
    layout.rows = cardsAcross(layout.paper.height(), layout.card.height(), 0);
    // The grid's width drops the gap after the last column. For CR80 on A4 the grid is 171.2 x 270
    // and the first card sits at (19.4, 13.5). For labels it is 195.58 x 266.7 and the first card
    // sits at (7.21, 15.15).
    const QSizeF grid(layout.columns * layout.pitch.width() - gap,
                      layout.rows * layout.pitch.height());
    layout.firstCard = QPointF((layout.paper.width() - grid.width()) / 2,
                               (layout.paper.height() - grid.height()) / 2);
    // Only CR80 sheets get cutting marks; label sheets get none.
    layout.cuttingMarks = !labels;
    return layout;
}

QList<Card> cardsOfRows(const QList<QStringList>& rows, int nameColumn, int firstNameColumn,
                        int groupColumn, int codeColumn) {
    QList<Card> cards;
    cards.reserve(rows.size());
    for (const QStringList& fields : rows) {
        Card card;
        card.familyName = trimLowCodes(rowField(fields, nameColumn));
        card.firstName = trimLowCodes(rowField(fields, firstNameColumn));
        // The class and the code are read only for a column of 0 or more; -1 leaves them empty.
        card.group = groupColumn >= 0 ? trimLowCodes(rowField(fields, groupColumn)) : QString();
        card.code = codeColumn >= 0 ? trimLowCodes(rowField(fields, codeColumn)) : QString();
        if (card.code.isEmpty())
            card.code = (card.familyName + u' ' + card.firstName).trimmed();
        cards.append(card);
    }
    return cards;
}

Result<QList<Card>, GenerationFailure>
withBoardPhotos(QList<Card> cards, const BoardSettings& settings, const QList<QStringList>& rows) {
    const auto plan = planGeneration(settings, rows);
    // The board's own refusal comes back unchanged, so no badge is made where the board would not
    // generate.
    if (!plan)
        return plan.error();
    const QList<PhotoPairing> pairs = pairPhotos(settings, plan->photoFiles, rows);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        // Every card becomes a badge, including those past the pairing's end. A card without a
        // paired file keeps an empty photoPath and so gets the placeholder.
        cards[i].badge = true;
        if (i < pairs.size() && !pairs[i].photoFile.isEmpty())
            cards[i].photoPath = QDir(settings.PhotoFolder).filePath(pairs[i].photoFile);
    }
    return cards;
}

Result<QrCode> makeQrCode(const QString& text) {
    try {
        // The margin of 0 keeps the matrix to the modules alone, since drawQrCode adds the quiet
        // zone itself. The width and height of 0 let the encoder choose the size.
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                            .setEncoding(ZXing::CharacterSet::UTF8)
                                            .setEccLevel(4)
                                            .setMargin(0)
                                            .encode(text.toStdWString(), 0, 0);
        QrCode code;
        code.size = matrix.width();
        code.modules.reserve(code.size * code.size);
        for (int y = 0; y < code.size; ++y)
            for (int x = 0; x < code.size; ++x)
                code.modules.append(matrix.get(x, y));
        return code;
    } catch (const std::exception&) {
        return Failure{Text::tr("Le code « %1 » ne tient pas dans un code QR.").arg(text), {}};
    }
}

Result<CardsReport> writeCardsPdf(const QString& path, const QList<Card>& cards,
                                  const CardSheetLayout& layout, const WorkControl& control) {
    // The PDF is built in memory, so a stop or a failure partway through leaves the file at `path`
    // untouched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CardsReport report;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kWriterResolution);
        writer.setCreator(QStringLiteral("Vizaro"));
        writer.setPageLayout(QPageLayout(QPageSize(layout.paper, QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer))
            return Failure{Text::tr("Le PDF des cartes n'a pas pu être commencé."), {}};
        painter.setPen(Qt::NoPen);
        // The floor of 1 keeps `i % perPage` defined even for a layout of zero cards.
        const int perPage = std::max(layout.cardsPerPage(), 1);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            if (control.stopRequested())
                return Failure{Text::tr("Cartes arrêtées : rien n'a été écrit."), {}};
            // The card's place on its page: with 10 per page, card 12 is place 2, so column 0 and
            // row 1 of the second page.
            const int place = int(i % perPage);
            if (place == 0) {
                if (i > 0)
                    writer.newPage();
                ++report.pages;
                if (layout.cuttingMarks)
                    drawCuttingMarks(painter, layout);
            }
            const QPointF origin(
                layout.firstCard.x() + (place % layout.columns) * layout.pitch.width(),
                layout.firstCard.y() + (place / layout.columns) * layout.pitch.height());
            // The text needs a black pen before each card, because drawCuttingMarks and drawQrCode
            // leave none set.
            painter.setPen(Qt::black);
            if (const Result<void> drawn =
                    drawCard(painter, cards[i], layout, origin, report.unreadablePhotos);
                !drawn)
                return drawn.error();
            control.reportProgress(int(i + 1), int(cards.size()));
        }
        painter.end();
    }
    if (const Result<void> saved = codec::saveBytesAtomically(path, bytes); !saved)
        return saved.error();
    return report;
}

} // namespace vizaro
