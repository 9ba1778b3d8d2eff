#pragma once
// The one way the program puts a file it makes in place: the content is written to a new file
// beside the target under a hidden name, then that file is renamed into place, so that whoever
// reads the target meets the old file or the new one, complete, never part of one. Names are
// native bytes (nativenames.h): a name that is not UTF-8 is written under that very name.
// Any thread.
#include "roster/result.h"

#include <QFile>
#include <QString>
#include <functional>
#include <sys/types.h>

namespace vizaro {

struct WriteBesideOptions {
    // Renamed over a file that has the target's name; false: the target's name must be free
    // (checked by the rename itself, so that two writers never take the same name).
    bool replace = true;
    // The new file is flushed to the disk before it is renamed: where a photo is replaced, so
    // that a power cut never leaves an empty photo where the old one was.
    bool flushToDisk = false;
    // A link at the target is followed and its target replaced, rather than the link itself.
    bool followLink = false;
    // The permissions of a new file, less the process's umask.
    mode_t mode = 0666;
    // Replacing a file, the new one takes its permissions (and, for root, its owner and group)
    // instead of `mode`, made writable by its owner when `ownerMayWrite`.
    bool keepReplacedPermissions = false;
    bool ownerMayWrite = false;
    // The hidden files that processes killed half-way left in the target's folder are removed
    // first (a folder of photos; not the desktop's thumbnails, thousands of files).
    bool removeLeftovers = false;
};

// Why a write failed, and at which step.
struct WriteBesideFailure : Failure {
    enum class Step {
        Target, // the target is not a regular file, or cannot be looked at
        Create, // the new file could not be made beside it
        Fill,   // `fill` failed (its own message), or a byte did not reach the file
        Place,  // flushing or renaming failed (the name is taken, with replace false)
    };
    Step step = Step::Create;
};

// Writes the file `target` with what `fill` writes to the file it is given (open for writing;
// its handle() is the descriptor, for copies made by the kernel), as said above.
// The hidden file is ".vizaro-<pid>-<name>-XXXXXX" beside the target. On failure nothing is left
// beside the target and the target is what it was. The message is the reason alone
// (systemReason), or fill's own message; callers put it in their sentence.
Result<void, WriteBesideFailure>
writeBesideThenRename(const QString& target, const std::function<Result<void>(QFile& out)>& fill,
                      const WriteBesideOptions& options = {});

// The same, the content being given whole.
Result<void, WriteBesideFailure> writeBytesBesideThenRename(const QString& target,
                                                            const QByteArray& bytes,
                                                            const WriteBesideOptions& options = {});

// rename() of native names that fails (EEXIST) instead of replacing a file of the new name; 0,
// or -1 with errno, as rename().
int renameWithoutReplacing(const QByteArray& from, const QByteArray& to);

} // namespace vizaro
