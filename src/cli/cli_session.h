#pragma once
// `vizaro session`: a picture day. Each photo that arrives in a watched folder is filed under the
// name of the pupil in front of the camera; a pupil's card (typed by a scanner on stdin, or
// photographed) says who that is. Exit status: 0 ended; 2 usage error; 3 the class folder or
// the session's journal cannot be written.
#include <QStringList>

namespace vizaro {

// Runs `vizaro session` with the arguments after the sub-command's name, until "fin" or the end
// of stdin. Returns the exit status.
int runSessionCommand(const QStringList& args);

} // namespace vizaro
