#pragma once
// Cards and badges of a roster, as a print PDF: one card per person, in the order given, with
// the family name and the first name as text (two lines rather than a tiny size), the class
// when there is one, a QR code of the person's code and, for a badge, the photo upright. A QR
// code comes from ZXing's encoder; the PDF from Qt's (fonts embedded, names as text).
// Needs a QGuiApplication (fonts); any thread.
#include "board/boardgeneration.h"
#include "board/printpdf.h"
#include "roster/result.h"
#include "roster/workcontrol.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace vizaro {

// The sheets cards are printed on: `Cr80`, bank-card size (85.6 x 54 mm), 2 x 5 on A4 with
// cutting marks; `Label`, the common 21-label sheet (63.5 x 38.1 mm, 3 x 7 on A4).
enum class CardSheet { Cr80, Label };

// "cr80" or "label", ignoring case; nothing for any other name.
std::optional<CardSheet> cardSheetNamed(const QString& name);

// Where the cards of a sheet sit on a paper, in millimetres from the page's top left corner.
struct CardSheetLayout {
    QSizeF paper;
    QSizeF card;
    int columns = 0;
    int rows = 0;
    QPointF firstCard; // top left corner of the first card
    QSizeF pitch;      // from one card's top left corner to the next one's, across and down
    bool cuttingMarks = false;

    int cardsPerPage() const { return columns * rows; }
};

// The layout of `sheet` on `paper` (A4, letter, A3), the grid centred on the page (the label
// sheet at its standard place on A4).
CardSheetLayout cardSheetLayout(CardSheet sheet, PaperSize paper);

// One person's card.
struct Card {
    QString familyName;
    QString firstName;
    QString group;      // the class, written under the names; empty: none
    QString code;       // what the QR code holds
    QString photoPath;  // a badge's photo; empty: a card without a photo
    bool badge = false; // true: a photo area (the placeholder when photoPath is empty)
};

// The card of each selected row, in order: the names of `nameColumn` and `firstNameColumn`, the
// class of `groupColumn`, the code of `codeColumn` (columns from 0; -1 for none), and "NOM
// Prénom" as the code of a row that has none.
QList<Card> cardsOfRows(const QList<QStringList>& rows, int nameColumn, int firstNameColumn,
                        int groupColumn = -1, int codeColumn = -1);

// The cards made badges with the photos the board pairs with the same rows (in order, or by name
// as `settings` says; the placeholder for a row without one); the board's refusal (photo count,
// ratio) where it would refuse.
Result<QList<Card>, GenerationFailure>
withBoardPhotos(QList<Card> cards, const BoardSettings& settings, const QList<QStringList>& rows);

// The QR code of `text` (encoded as UTF-8): `size` x `size` modules, row by row, true for dark;
// without its quiet zone. A failure when the text cannot be encoded (too long).
struct QrCode {
    int size = 0;
    QList<bool> modules;

    bool isDark(int x, int y) const { return modules[y * size + x]; }
};
Result<QrCode> makeQrCode(const QString& text);

// Writes `cards` to the PDF at `path`, `layout.cardsPerPage()` per page, replacing the file only
// once it is whole. A card whose photo cannot be read gets the placeholder and its reason in
// `unreadablePhotos`. A failure (with the message to show) when the file cannot be written or a
// code cannot be encoded; nothing is left at `path` then.
struct CardsReport {
    int pages = 0;
    QStringList unreadablePhotos; // "photo : reason"
};
Result<CardsReport> writeCardsPdf(const QString& path, const QList<Card>& cards,
                                  const CardSheetLayout& layout, const WorkControl& control = {});

} // namespace vizaro
