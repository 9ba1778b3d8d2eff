#pragma once
// `vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...`: frames each portrait
// from its face (facefinder.h, portraitframe.h), in place, one after the other. `args` holds the
// arguments after the sub-command's name. Returns the exit status: 0 every photo framed or left
// as it was because already framed, 1 one or more had no face or could not be read (named on
// stderr), 2 usage error, 3 one or more could not be written back (left intact).
#include <QStringList>

namespace vizaro {
int runFrameCommand(const QStringList& args);
}
