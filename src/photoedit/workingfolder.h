#pragma once
// The user's private temporary folder: the help file and other working files live there, never
// under a predictable name in the shared /tmp. Photo edits need no working copy: they read the
// photo's bytes once and write the new photo beside the old one (replacephoto.h). The folder is
// $XDG_RUNTIME_DIR/vizaro when the session has a runtime folder, ~/.cache/vizaro/tmp otherwise. Any
// thread.
#include "roster/result.h"

#include <QString>

namespace vizaro {

// The private folder's path (no trailing separator), or the empty text when the user has
// neither a runtime folder nor a home folder. Creates nothing.
QString privateTempFolderPath();

// True when `path` is a real folder (not a symbolic link) owned by this user and closed to
// everybody else (no group or other permission bits).
bool isPrivateFolder(const QString& path);

// Creates `path` (and its missing parents) when absent, closes it to other users when it is
// ours, then checks it with isPrivateFolder. False when it cannot be made private.
bool ensurePrivateFolder(const QString& path);

// Writes `bytes` to `path` only when nothing exists there yet (exclusive creation, which also
// refuses to follow a symbolic link). The failure says why: something exists there
// already, the file cannot be created, or writing it failed (a partly written file is removed).
Result<void> writeNewFile(const QString& path, const QByteArray& bytes);

// Removes the working folders that earlier versions made for each rotation ("rotation-XXXXXX",
// one photo's copy each) and left behind when they were killed. Nothing makes them any more, so
// every one found is a leftover. Returns how many were removed.
int removeLeftoverWorkingFolders();

} // namespace vizaro
