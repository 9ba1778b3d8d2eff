#pragma once
// The photo files of one folder: the folder's own entries (sub-folders are not entered, hidden
// files count) whose extension, from the last dot, is ".jpg", ".jpeg" or ".png", ignoring case.
#include <QString>
#include <QStringList>

namespace vizaro {

// File names without folder, in scan order: first the .jpg, then the .jpeg, then the .png names.
// A folder that does not exist gives an empty list. Not sorted.
QStringList ListPhotoFiles(const QString& folder);

// The number of names ListPhotoFiles gives.
int CountPhotoFiles(const QString& folder);

// The .jpg then .jpeg names only (roster creation takes no PNG). Not sorted.
QStringList listJpegFiles(const QString& folder);

} // namespace vizaro
