#include "board/namedcopies.h"

#include "roster/nativenames.h"

#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

const QString kCopiesFolderName = QStringLiteral("Copies");

// A copy name stays inside the "Copies" folder: no path separator, not "." or "..", and no NUL
// (which would cut the name short at the system call).
bool staysInFolder(const QString& leaf) {
    return !leaf.isEmpty() && !leaf.contains(u'/') && !leaf.contains(u'\\') &&
           !leaf.contains(QChar(0)) && leaf != u"." && leaf != u"..";
}

// Copies one photo under its named-copy name, replacing an existing copy. False when skipped.
// The photo is opened by the bytes of its name (which need not be UTF-8), without blocking, and
// copied only when it is a regular file: a pipe named like a photo would block the copy for
// ever, and a device such as /dev/zero would never end it.
bool copyPhoto(const QString& source, const QDir& copiesFolder, const QString& leaf,
               const PhotoFileSet& photos) {
    if (!staysInFolder(leaf))
        return false;
    const int fd =
        ::open(toNativePath(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;

    const QString target = copiesFolder.filePath(leaf);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        // A photo of this run (this one, or another not drawn yet) already carries the copy's
        // name: replacing it would lose that photo.
        if (photos.contains(target))
            return false;
        QFile::remove(target);
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 got = 0;
    while ((got = in.read(buffer.data(), buffer.size())) > 0) {
        if (out.write(buffer.constData(), got) != got)
            break;
    }
    out.close();
    if (got != 0 || out.error() != QFileDevice::NoError) {
        out.remove(); // no half copy
        return false;
    }
    return true;
}

} // namespace

NamedCopies::NamedCopies(const QString& outputPath, bool enabled, const PhotoFileSet& runPhotos)
    : NamedCopies(QDir(QFileInfo(outputPath).absoluteDir().filePath(kCopiesFolderName)), enabled,
                  runPhotos) {}

NamedCopies::NamedCopies(const QDir& folder, bool enabled, const PhotoFileSet& runPhotos)
    : m_enabled(enabled), m_folder(folder), m_runPhotos(runPhotos) {
    if (m_enabled)
        m_folder.mkpath(QStringLiteral("."));
}

void NamedCopies::copy(const QString& source, const QString& copyName) {
    if (!m_enabled)
        return;
    if (copyPhoto(source, m_folder, copyName, m_runPhotos))
        ++m_written;
    else
        ++m_skipped;
}

} // namespace vizaro
