#include "roster/photofiles.h"

#include <QDir>
#include <QStringView>
#include <array>

namespace vizaro {

namespace {

// The names of the folder's own entries, whatever they are (files, sub-folders, links, hidden
// or system entries); sub-folders are not entered. Empty for a folder that does not exist.
QStringList folderEntries(const QString& folder) {
    if (folder.isEmpty())
        return {}; // QDir would take the empty path as the current folder
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name);
}

// The extension of a name: the part from its last dot, empty without a dot.
QStringView extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : QStringView(name).mid(dot);
}

// One scan per extension, in the given order, each keeping the entries with that extension.
QStringList scanByExtensions(const QString& folder, std::initializer_list<QStringView> extensions) {
    const QStringList entries = folderEntries(folder);
    QStringList found;
    for (QStringView extension : extensions) {
        for (const QString& name : entries) {
            if (extensionOf(name).compare(extension, Qt::CaseInsensitive) == 0)
                found.append(name);
        }
    }
    return found;
}

} // namespace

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
