/*
 * Decides whether an output path is one of the run's photos by comparing stat's device and inode
 * pairs: PhotoFileSet gathers the pairs of the photos it can find, and contains stats the
 * candidate path and looks up its pair.
 */
#include "board/outputguard.h"

#include "roster/nativenames.h"

#include <QDir>
#include <optional>
#include <sys/stat.h>

namespace vizaro {

namespace {

// The device and inode of the file a path leads to (links followed); nullopt when none.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QString& path) {
    struct stat info {};
    if (::stat(toNativePath(path).constData(), &info) != 0)
        return std::nullopt;
    return std::pair<quint64, quint64>{info.st_dev, info.st_ino};
}

} // namespace

PhotoFileSet::PhotoFileSet(const QString& photoFolder, const QStringList& photoFiles) {
    const QDir folder(photoFolder);
    for (const QString& name : photoFiles) {
        // A photo that stat fails on adds no pair, so no output path can match it.
        if (const auto identity = fileIdentity(folder.filePath(name)))
            m_files.insert(*identity);
    }
}

bool PhotoFileSet::contains(const QString& path) const {
    const auto identity = fileIdentity(path);
    return identity && m_files.contains(*identity);
}

bool outputReplacesPhoto(const QString& outputPath, const QString& photoFolder,
                         const QStringList& photoFiles) {
    return PhotoFileSet(photoFolder, photoFiles).contains(outputPath);
}

} // namespace vizaro
