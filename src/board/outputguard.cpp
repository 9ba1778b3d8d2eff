#include "board/outputguard.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <utility>

#include <sys/stat.h>

namespace vizaro {

namespace {

// The device and inode of the file a path leads to (links followed); nullopt when none.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair{info.st_dev, info.st_ino};
}

} // namespace

bool outputReplacesPhoto(const QString& outputPath, const QString& photoFolder,
                         const QStringList& photoFiles) {
    const auto output = fileIdentity(outputPath);
    if (!output)
        return false;
    const QDir folder(photoFolder);
    for (const QString& name : photoFiles) {
        if (fileIdentity(folder.filePath(name)) == output)
            return true;
    }
    return false;
}

} // namespace vizaro
