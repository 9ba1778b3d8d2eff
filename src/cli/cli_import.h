#pragma once
// `vizaro import --to DIR [--dry-run] PHOTO_OR_FOLDER...`: the photos of a phone or camera made
// into a class folder (photoimport.h), in the order they were taken. `args` holds the arguments
// after the sub-command's name. Returns the exit status: 0 every photo imported, 2 usage error,
// 3 one or more could not be written (named on stderr; nothing of them is left in DIR).
#include <QStringList>

namespace vizaro {
int runImportCommand(const QStringList& args);
}
