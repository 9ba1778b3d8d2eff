/*
 * Pairs roster rows with photo files by comparing name keys with every digit removed. Photo
 * indices are first grouped by the key of their base name, keeping the list's order. Each row then
 * tries its name followed by its first name, then the reverse, and takes the first photo still
 * left under that key. Rows left without a photo and photos that no row took are listed
 * separately.
 */
#include "board/namepairing.h"

#include "board/boardgeneration.h"
#include "roster/pairingcheck.h"
#include "roster/photofiles.h"
#include "roster/textrules.h"

#include <QHash>
#include <QSet>

namespace vizaro {

namespace {

// Removing digits lets a numbered file such as one ending in 2 still share its key with the row's
// name.
QString withoutDigits(QString key) {
    key.removeIf([](QChar c) { return c.isDigit(); });
    return key;
}

} // namespace

QString photoPairingKey(QStringView photoFileName) {
    return withoutDigits(nameKey(baseNameOf(photoFileName)));
}

NamePairing pairPhotosByName(const BoardSettings& settings, const QStringList& photoFiles,
                             const QList<QStringList>& selectedRows) {
    // The photos of each key, in natural order, taken from the front.
    QHash<QString, QList<int>> photosOfKey;
    for (int i = 0; i < photoFiles.size(); ++i) {
        const QString key = photoPairingKey(photoFiles.at(i));
        // A file whose key comes out empty is never paired, so it ends up in photosWithoutPerson.
        if (!key.isEmpty())
            photosOfKey[key].append(i);
    }
    NamePairing pairing;
    QSet<int> taken;
    for (int row = 0; row < selectedRows.size(); ++row) {
        const QStringList& fields = selectedRows.at(row);
        const QString name =
            withoutDigits(nameKey(trimLowCodes(rowField(fields, settings.NameColumn))));
        const QString firstName =
            withoutDigits(nameKey(trimLowCodes(rowField(fields, settings.FirstNameColumn))));
        QString photo;
        if (!name.isEmpty() || !firstName.isEmpty()) {
            // takeFirst removes the photo from its key's list, so two rows with the same name take
            // successive photos rather than the same one.
            for (const QString& key : {name + firstName, firstName + name}) {
                QList<int>& candidates = photosOfKey[key];
                if (candidates.isEmpty())
                    continue;
                const int index = candidates.takeFirst();
                taken.insert(index);
                photo = photoFiles.at(index);
                break;
            }
        }
        if (photo.isEmpty())
            pairing.rowsWithoutPhoto.append(row);
        // One entry is added per row, empty when unpaired, so the indices of photoOfRow match
        // those of selectedRows.
        pairing.photoOfRow.append(photo);
    }
    for (int i = 0; i < photoFiles.size(); ++i)
        if (!taken.contains(i))
            pairing.photosWithoutPerson.append(photoFiles.at(i));
    return pairing;
}

} // namespace vizaro
