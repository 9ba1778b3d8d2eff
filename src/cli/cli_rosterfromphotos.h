#pragma once
// `vizaro roster-from-photos DIR OUTPUT.csv`: writes a roster from the JPEG names of a folder.
// `args` holds the arguments after the sub-command's name. Returns the exit status:
// 0 done, 1 no JPEG found, 2 usage error, 3 the output cannot be written.
#include <QStringList>

namespace vizaro {
int runRosterFromPhotosCommand(const QStringList& args);
}
