#pragma once
// Writing an edited photo back in place of the old one: every edit (a quarter turn, a crop...)
// goes through here. The new photo is written to a new file beside the old one, flushed to the
// disk, checked, then renamed over it: at every instant the photo is either the old one or the
// new one, complete. The new file is hidden and named after the process that writes it
// (".vizaro-<pid>-<name>-XXXXXX"), so that one left by a program killed half-way is removed by
// the next edit in that folder. Names are native bytes (a name that is not UTF-8 is written back
// under that very name). Any thread.
#include "board/codecfile.h"
#include "roster/result.h"

#include <QString>

namespace vizaro {

// Replaces the photo at `path` by what `encode` writes. The new file takes the old one's
// permissions, made writable by its owner (a write-protected photo the user chose to change
// loses its protection, as it did when written over); a link is followed and its target
// replaced. On failure the photo is byte for byte what it was, nothing is left beside it, and
// the message names it.
Result<void> replacePhoto(const QString& path, const codec::DeviceEncoder& encode);
// The same with the new photo's bytes already made (a JPEG turned or cut without loss).
Result<void> replacePhotoBytes(const QString& path, const QByteArray& bytes);

} // namespace vizaro
