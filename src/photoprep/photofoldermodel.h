#pragma once
// The image manager's list of photos: the .jpg, .jpeg and .png files of one folder (any case, no
// sub-folders), in the program's natural order of names, with their thumbnails. It sits over a
// QFileSystemModel, which reads the folder in the background and follows changes on disk.
// Renaming an item renames its file with the image manager's extension rule, never over another
// file. User-interface thread only.
#include <QAbstractFileIconProvider>
#include <QCollator>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QImage>
#include <QSortFilterProxyModel>

#include <unordered_map>

namespace vizaro {

class ThumbnailCache;

class PhotoFolderModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    PhotoFolderModel(ThumbnailCache& thumbnails, QObject* parent = nullptr);

    // Shows another folder; returns the index whose children are its photos (invalid while the
    // folder does not exist).
    QModelIndex setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    QModelIndex folderIndex() const;
    // Number of photos listed now.
    int photoCount() const;

    QString filePath(const QModelIndex& index) const;
    QString fileName(const QModelIndex& index) const;
    QModelIndex indexOfPath(const QString& path) const;
    // Asks for the thumbnail of that file to be made again.
    void refreshThumbnail(const QString& path);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }
    bool canDropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) const override {
        return false;
    }

signals:
    // The list was (re)filled or changed: the count may differ.
    void contentChanged();
    // A rename was refused or failed; the French message to show.
    void renameFailed(const QString& message);
    // A file was renamed by the user; its item comes back under the new name.
    void renamed(const QString& newPath);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void folderChangedOnDisk();

    // Names the type of every file without looking into it: the folder model asks for each
    // file's type and icon while it lists, and a content check of thousands of files stalls it.
    class PlainIconProvider : public QAbstractFileIconProvider {
    public:
        QIcon icon(const QFileInfo&) const override { return {}; }
        QString type(const QFileInfo& info) const override {
            return info.isDir() ? QStringLiteral("Dossier") : QStringLiteral("Fichier");
        }
    };

    ThumbnailCache& m_thumbnails;
    PlainIconProvider m_iconProvider; // before m_files, which uses it
    QFileSystemModel m_files;
    QFileSystemWatcher m_folderWatcher; // tells when the folder itself goes away
    QString m_folder;
    bool m_folderGone = false;
    // The names' collation keys, made once per name: sorting thousands of names compares each
    // many times.
    mutable std::unordered_map<QString, QCollatorSortKey> m_sortKeys;
    QImage m_waitingIcon;
    QImage m_brokenIcon;
};

} // namespace vizaro
