/*
 * Writes an edited photo over an existing one through the writebeside helpers, with one set of
 * options for every edit, and turns a write failure into a message that names the photo.
 * replacePhoto streams the new photo from an encoder, while replacePhotoBytes writes bytes already
 * made.
 */
#include "photoedit/replacephoto.h"

#include "photoedit/editmessages.h"
#include "roster/nativenames.h"
#include "roster/systemreason.h"
#include "roster/writebeside.h"

#include <QCoreApplication>
#include <cerrno>
#include <sys/stat.h>

namespace vizaro {

namespace {

// Declares tr() under the ReplacePhoto context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(ReplacePhoto)
};

// The reason appears both inside the message and as the Failure's cause.
Failure notWritten(const QString& path, const QString& reason) {
    return Failure{Text::tr("Impossible d'écrire le fichier %1 : %2").arg(quotedPath(path), reason),
                   reason};
}

// Its owner keeps being able to change it; the rest of the permissions stay the old ones.
constexpr WriteBesideOptions kReplacingAPhoto{.replace = true,
                                              .flushToDisk = true,
                                              .followLink = true,
                                              .keepReplacedPermissions = true,
                                              .ownerMayWrite = true,
                                              .removeLeftovers = true};

} // namespace

Result<void> replacePhoto(const QString& path, const codec::DeviceEncoder& encode) {
    // Only a photo that is there is replaced.
    struct stat old {};
    // stat is given the native path bytes and follows links, so a missing photo or a link to a
    // missing file fails here. errno is read straight after the failed call.
    if (::stat(toNativePath(path).constData(), &old) != 0)
        return notWritten(path, systemReason(errno));
    const Result<void, WriteBesideFailure> written = writeBesideThenRename(
        path, [&encode](QFile& out) { return encode(out); }, kReplacingAPhoto);
    if (!written)
        return notWritten(path, written.error().message);
    return {};
}

// Unlike replacePhoto this does not stat the photo first; a missing file is left to
// writeBytesBesideThenRename, with the same options.
Result<void> replacePhotoBytes(const QString& path, const QByteArray& bytes) {
    const Result<void, WriteBesideFailure> written =
        writeBytesBesideThenRename(path, bytes, kReplacingAPhoto);
    if (!written)
        return notWritten(path, written.error().message);
    return {};
}

} // namespace vizaro
