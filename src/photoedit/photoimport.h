#pragma once
// Importing the photos a phone or camera left in a folder into the class folder the board takes:
// JPEG and PNG as they are where they can be, HEIC/HEIF and WebP turned into JPEG, everything
// upright and keeping its EXIF block and colour profile, in the order the photos were taken, each
// under the name it is given. The sources are never changed and nothing in the target folder is
// ever replaced. Plain functions; any thread.
#include "roster/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vizaro {

// True for the names an import takes: .jpg, .jpeg, .png, .heic, .heif and .webp, any case.
bool isImportablePhotoName(QStringView fileName);

// How many photos of `folder` (not its sub-folders) are HEIC/HEIF or WebP by their names: photos
// the board does not take until they are imported.
int countPhonePhotos(const QString& folder);

// The files to import: each argument a file (taken whatever its name) or a folder (its importable
// photos, not its sub-folders, in natural order). A failure names the first argument that is
// neither.
Result<QStringList> importSources(const QStringList& arguments);

// Makes the folder `folder` and the parents it lacks; nothing when it is a folder already. A
// failure names the folder and says why.
Result<void> makeFolderWithParents(const QString& folder);

// The sources in the order they were taken: by their EXIF DateTimeOriginal, then (for those
// without) by the file's modification time, then by natural order of their names; a photo
// without a date comes after those with one.
QStringList inTakingOrder(const QStringList& sources);

// The name (without extension) of the photo of the person called `name` `firstName`: "NOM
// Prénom" as "Créer CSV" reads it back, both trimmed, a "/" made "_" so that the file stays in
// its folder; "_" for a person without either.
QString importedPhotoName(const QString& name, const QString& firstName);

struct ImportStep {
    QString source;
    QString target; // full path in the target folder
};

// Where each source goes in `folder`: under `names[i]` (a name without extension, such as "NOM
// Prénom") when names are given, else under its own name; with ".jpg" for a HEIF or WebP (and
// any JPEG), ".png" for a PNG, as the photo's content says. A name already taken in the folder,
// or by an earlier step, gets " (2)", " (3)"... before its extension.
QList<ImportStep> planImport(const QStringList& sources, const QString& folder,
                             const QStringList& names = {});

// What a photo becomes. A photo that is not copied keeps what it carries besides its pixels: its
// EXIF block (the taking date, the camera...) as an APP1 segment, made true of the upright
// picture (Orientation 1, the pixel dimensions of the picture written, the small picture of
// IFD1 left out) or left out when it is damaged; and its ICC colour profile as APP2
// "ICC_PROFILE" segments (chunks of at most 65519 bytes), an RGB one for a JPEG encoded again. A
// HEIF whose colours are given as nclx only gets Qt's Display P3 profile when they say Display
// P3, none otherwise. Other segments (XMP, comments) are not carried.
enum class ImportMethod {
    Copied,    // a JPEG already upright, or a PNG: byte for byte, everything kept as it is
    Turned,    // a JPEG with an orientation tag, turned without loss
    Reencoded, // a JPEG that could not be turned without loss: decoded and encoded again
    Converted, // a HEIF or WebP, as JPEG quality 92, upright
};

// Why a photo was not imported.
struct ImportFailure : Failure {
    bool written = false; // false: the photo could not be read; true: its new file not written
};

// Writes one step: the new file is written beside its target under a hidden name, then renamed
// into place without replacing anything; on failure nothing is left and the message
// names the photo.
Result<ImportMethod, ImportFailure> importPhoto(const ImportStep& step);

} // namespace vizaro
