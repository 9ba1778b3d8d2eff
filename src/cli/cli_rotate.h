#pragma once
// `vizaro rotate --right|--left FILE...`: turns photos a quarter turn in place, one after the
// other. `args` holds the arguments after the sub-command's name. Returns the exit status:
// 0 every photo turned, 1 one or more could not be (named on stderr, left untouched),
// 2 usage error.
#include <QStringList>

namespace vizaro {
int runRotateCommand(const QStringList& args);
}
