#pragma once
// Moving a photo to the desktop's trash, as file managers do (the freedesktop.org trash layout):
// the file goes into Trash/files of the user's data folder ($XDG_DATA_HOME, ~/.local/share by
// default) when it is on the same disk, else into the trash at the top of its own disk
// (.Trash/<uid> or .Trash-<uid>); Trash/info gets a .trashinfo naming where it came from and
// when. Folders missing on the way are created, private to the user. Native names throughout,
// so a photo whose name is not UTF-8 goes to the trash under that very name. Any thread.
#include "roster/result.h"

#include <QByteArray>
#include <QString>

namespace vizaro {

// Moves the regular file (or link) at `path` to the trash. On success the file is no longer at
// `path` and is checked to be in the trash; on failure it is where it was, and the message
// says why.
Result<void> moveToTrash(const QString& path);

// The home trash folder ($XDG_DATA_HOME/Trash, or ~/.local/share/Trash), as native bytes; empty
// when the user has neither an absolute $XDG_DATA_HOME nor a home folder.
QByteArray homeTrashFolder();

// The trash of the disk whose top folder (mount point) is `top`, as native bytes: $top/.Trash/$uid
// when the administrator made $top/.Trash (a real folder with the sticky bit), else
// $top/.Trash-$uid; its files/ and info/ created, private to the user, when missing. Empty when
// neither can be used.
QByteArray diskTrashFolder(const QByteArray& top);

} // namespace vizaro
