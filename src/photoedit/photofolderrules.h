#pragma once
// The rules of the image manager that need no window: which files it lists, how a typed name
// keeps the photo's extension, the crop frame's proportions and size, and the file operations
// behind renaming and cropping. Each can be called from any thread.
#include "roster/result.h"
#include "roster/translatedtext.h"

#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace vizaro {

// True for the names the image manager lists: ending in ".jpg", ".jpeg" or ".png", any case.
bool isManagedPhotoName(QStringView fileName);

// The name a rename gives, from the name under edit and the typed name: the typed name keeps
// its extension when it is the old one (any case), otherwise it gets the old extension in place
// of its own, or after it when it has none. "IMG_001.JPG" + "Dupont Jean" → "Dupont Jean.JPG".
QString renamedPhotoName(QStringView oldName, QStringView typedName);

// Width ÷ height of the crop frame for a board cell ratio as the user typed it (not clamped):
// the photo takes about the upper 80 % of a cell, 90 % when no first name is written. A result
// outside 0.2 ... 5 gives 0.75.
double cropRatioForCellRatio(const QString& ratioText, bool ignoreFirstName);

// The crop frame's size for a crop ratio: 200 on the long side, the other side truncated.
QSize cropFrameSize(double cropRatio);

// Renames `oldName` to `newName` inside `folder`, never replacing an existing file. Refuses
// an empty name, a name holding "/", "." and ".." with a message. The new full path.
Result<QString> renamePhotoFile(const QString& folder, const QString& oldName,
                                const QString& newName);

// A photo to show or edit, upright: JPEG and PNG through the program's decoders whatever the
// extension says (decodePhotoData; `target` as there), other formats Qt reads (BMP, GIF...)
// through Qt, whole, with the same size limit. The bytes are read once, by the photo's native
// name. Any thread.
Result<QImage> decodeEditablePicture(const QString& path, QSize target = {});

// The same from the photo's bytes, already read.
Result<QImage> decodeEditableData(const QByteArray& bytes, const QString& path, QSize target = {});

// The photo's size as decodeEditablePicture gives it whole, read from its header where the
// program's decoders know the format (no pixel is decoded), else from a whole decoding.
Result<QSize> editablePictureSize(const QString& path);

// Both at once, from the photo's bytes read once: the picture (at `target` as above) and the
// photo's whole upright size.
struct EditablePicture {
    QImage picture;
    QSize size;
};
Result<EditablePicture> readEditablePicture(const QString& path, QSize target = {});
// The same from the photo's bytes, already read.
Result<EditablePicture> editablePictureOfData(const QByteArray& bytes, const QString& path,
                                              QSize target = {});

// The crop of a double-click in the crop viewer: the part `source` of the photo (in its upright
// pixels, as the viewer shows it) decoded whole, its transparency blended onto white, saved
// over the photo by saveCroppedPhoto. A part outside the picture is refused. Any thread.
Result<void> cropPhotoFile(const QString& path, QRect source);
// The same from the photo's bytes, already read.
Result<void> cropPhotoData(const QString& path, const QByteArray& bytes, QRect source);

// Writes a cropped picture over its photo: PNG when the file holds PNG data (8-bit RGB,
// level 7, Sub filter), JPEG quality 90 otherwise. The photo's write protection is lifted first.
// The new file is written beside the photo and renamed over it, so a failure leaves the photo
// as it was.
Result<void> saveCroppedPhoto(const QString& path, const QImage& crop);

// Messages.
inline constexpr TranslatedText kRenameExistsMessage{
    "PhotoFolderRules",
    QT_TRANSLATE_NOOP(
        "PhotoFolderRules",
        "Impossible de renommer l'image : un fichier nommé « %1 » existe déjà dans ce dossier.")};
inline constexpr TranslatedText kRenameInvalidMessage{
    "PhotoFolderRules",
    QT_TRANSLATE_NOOP(
        "PhotoFolderRules",
        "Impossible de renommer l'image : le nom « %1 » n'est pas un nom de fichier valide.")};
inline constexpr TranslatedText kRenameFailedMessage{
    "PhotoFolderRules",
    QT_TRANSLATE_NOOP("PhotoFolderRules", "Impossible de renommer l'image « %1 » : %2")};

} // namespace vizaro
