#include "roster/photofiles.h"

#include "roster/nativenames.h"
#include "roster/systemreason.h"
#include "roster/textrules.h"

#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace vizaro {

namespace {

// An open folder listing, closed on every path.
class FolderListing {
public:
    explicit FolderListing(const QByteArray& nativePath)
        : m_dir(::opendir(nativePath.constData())) {}
    ~FolderListing() {
        if (m_dir)
            ::closedir(m_dir);
    }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    DIR* handle() const { return m_dir; }

private:
    DIR* m_dir;
};

// True when the entry is a regular file, or a link that leads to one.
bool isRegularFile(DIR* dir, const dirent* entry) {
    switch (entry->d_type) {
    case DT_REG:
        return true;
    case DT_LNK:
    case DT_UNKNOWN: { // a link, or a file system that does not tell the kind in the listing
        struct stat status {};
        return ::fstatat(::dirfd(dir), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
    }
    default:
        return false;
    }
}

// The raw names of the folder's own regular files (hidden ones included), in byte order.
// Empty for a folder that does not exist or cannot be read.
QList<QByteArray> regularFileNames(const QString& folder) {
    if (folder.isEmpty())
        return {}; // not the current folder
    const FolderListing listing(toNativePath(folder));
    if (!listing.handle())
        return {};
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(listing.handle())) {
        if (isRegularFile(listing.handle(), entry))
            names.append(QByteArray(entry->d_name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// One scan per extension, in the given order, each keeping the files with that extension.
QStringList scanByExtensions(const QString& folder, std::initializer_list<QStringView> extensions) {
    const QStringList entries = listRegularFiles(folder);
    QStringList found;
    for (QStringView extension : extensions) {
        for (const QString& name : std::as_const(entries)) {
            if (extensionOf(name).compare(extension, Qt::CaseInsensitive) == 0)
                found.append(name);
        }
    }
    return found;
}

} // namespace

QStringList listRegularFiles(const QString& folder) {
    QStringList names;
    for (const QByteArray& native : regularFileNames(folder))
        names.append(fileNameFromNative(native));
    return names;
}

QString folderListingProblem(const QString& folder) {
    if (folder.isEmpty())
        return {};
    const QByteArray native = toNativePath(folder);
    struct stat status {};
    if (::stat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return {}; // no such folder: nothing to list, rather than a folder that cannot be read
    const FolderListing listing(native);
    return listing.handle() ? QString() : systemReason(errno);
}

QStringList ListPhotoFiles(const QString& folder) {
    return scanByExtensions(folder, {u".jpg", u".jpeg", u".png"});
}

int CountPhotoFiles(const QString& folder) {
    return int(ListPhotoFiles(folder).size());
}

QStringList listJpegFiles(const QString& folder) {
    return scanByExtensions(folder, {u".jpg", u".jpeg"});
}

} // namespace vizaro
