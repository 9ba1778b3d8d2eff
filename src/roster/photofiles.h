#pragma once
// The photo files of one folder: the folder's own regular files (and links to regular files;
// sub-folders are not entered, hidden files count) whose extension, from the last dot, is
// ".jpg", ".jpeg" or ".png", ignoring case. A sub-folder, a pipe or a device named like a photo
// is not a photo. Names that are not valid UTF-8 are listed too, with their undecodable bytes
// escaped (see nativenames.h), so that they open the right file.
#include <QString>
#include <QStringList>

namespace vizaro {

// File names without folder, in scan order: first the .jpg, then the .jpeg, then the .png names
// (each group in the order of the names' bytes). A folder that does not exist gives an empty
// list. Not sorted in natural order.
QStringList ListPhotoFiles(const QString& folder);

// The number of names ListPhotoFiles gives.
int CountPhotoFiles(const QString& folder);

// Every regular file of the folder (hidden ones too, whatever their extension), by the order of
// their names' bytes, names that are not UTF-8 escaped as above. Empty for a folder that does not
// exist or cannot be read.
QStringList listRegularFiles(const QString& folder);

// Why the files of the existing folder `folder` cannot be listed, as systemReason says it
// ("permission refusée"); empty when they can, or when there is no such folder.
QString folderListingProblem(const QString& folder);

// The .jpg then .jpeg names only (roster creation takes no PNG). Not sorted in natural order.
QStringList listJpegFiles(const QString& folder);

} // namespace vizaro
