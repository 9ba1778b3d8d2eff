#pragma once
// Pairing the selected rows with the photos by their names rather than by their order: each
// person takes the photo whose file name is made of that person's names, so that a roster sorted
// one way and photos named another still put every name under its face. Pure; any thread.
#include "board/boardsettings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vizaro {

struct NamePairing {
    QStringList photoOfRow;          // a file name per selected row, empty for no photo
    QList<int> rowsWithoutPhoto;     // indices of the rows without a photo, in row order
    QStringList photosWithoutPerson; // the photos no row took, in the order given
};

// The key of a photo's file name for pairing: its name without extension through nameKey (case,
// accents, spaces, hyphens, apostrophes and other signs ignored), digits dropped too (a counter,
// "dupont_jean_2.jpg"). "DUPONT Jean.jpg" and "jean-dupont (2).png" both give "dupontjean".
QString photoPairingKey(QStringView photoFileName);

// Pairs each row of `selectedRows` (fields in display order, in the list's order) with the photo
// of `photoFiles` (names in natural order) whose key is the family name's key followed by the
// first name's, or the other way round. People whose names give the same key take the matching
// photos in natural order, in row order; a person with no such photo left has none.
NamePairing pairPhotosByName(const BoardSettings& settings, const QStringList& photoFiles,
                             const QList<QStringList>& selectedRows);

} // namespace vizaro
