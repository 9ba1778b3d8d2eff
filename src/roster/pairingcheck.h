#pragma once
// The pairing check: does the photo given to a person look like someone else's? Generation pairs
// the selected rows with the photos by order only, so a roster sorted differently from the photo
// names puts names under the wrong faces. When a photo's file name holds a name (as those made
// for "Créer CSV", «DUPONT Jean.jpg»), the person's family name should occur in it.
// Pure functions; any thread.
#include <QList>
#include <QString>
#include <QStringView>

namespace vizaro {

// The text reduced to what a name comparison looks at: escaped bytes of a non-UTF-8 name read as
// Windows-1252 letters, accents and other marks removed, ligatures spelt out (œ, æ, ß...), case
// folded, and only letters and digits kept: spaces, hyphens, apostrophes, dots, underscores and
// any other sign are dropped. «N'DIAYE», «n diaye» and «Ndiayé» all give «ndiaye».
QString nameKey(QStringView text);

// True when a photo file name (with or without its extension) holds a name. The base name is cut
// into words at every character that is neither a letter nor a digit; a word holds a name when it
// has at least two letters, no digit, and is not one of the words that cameras, telephones and
// screen captures put in their file names (IMG, DSC, DSCN, PXL, photo, image, Screenshot,
// WhatsApp, capture, écran...). A word with a digit is a counter, a date or a code (IMG0042,
// P1010001, WA0001), never a name. «IMG_0042.jpg» and «WhatsApp Image 2024-01-05 at 10.12.03.jpg»
// hold no name; «DUPONT Jean.jpg», «jean-dupont_2.jpg» do.
bool photoNameHoldsName(QStringView photoFileName);

// True when the pair looks wrong: the photo's file name holds a name and the family name does not
// occur in it, both compared through nameKey (so «LE GOFF Anne.jpg» fits «Le Goff», and
// «Jean DUPONT.jpg» fits «DUPONT»). A family name without any letter or digit raises nothing:
// there is nothing to compare (the roster line, or the photo name it was made from, holds none).
bool pairLooksWrong(QStringView photoFileName, QStringView familyName);

} // namespace vizaro
