#pragma once
// The image manager's list of photos: the .jpg, .jpeg and .png files of one folder (any case, no
// sub-folders; photofiles.h), in the program's natural order of names, with their thumbnails.
// The folder is read with the program's own native names, so that a photo whose name is not
// UTF-8 is listed, shown and edited under its very name. It follows the disk: a change in the
// folder, or the folder going away and coming back (a USB stick plugged back in), is listed
// again; rows that stay keep their place in the view's selection. Renaming an item renames its
// file with the image manager's extension rule, never over another file.
// User-interface thread only.
#include <QAbstractListModel>
#include <QCollator>
#include <QFileSystemWatcher>
#include <QImage>
#include <QTimer>
#include <vector>

namespace vizaro {

class ThumbnailCache;

class PhotoFolderModel : public QAbstractListModel {
    Q_OBJECT
public:
    PhotoFolderModel(ThumbnailCache& thumbnails, QObject* parent = nullptr);

    // Shows `folder` (read again even when it is the one shown). The view's root index: the
    // list is flat, so always the invalid index.
    QModelIndex setFolder(const QString& folder);
    // Reads the folder again now.
    void reload();
    QString folder() const { return m_folder; }
    // Number of photos listed now.
    int photoCount() const { return int(m_photos.size()); }

    QString filePath(const QModelIndex& index) const;
    QString fileName(const QModelIndex& index) const;
    QModelIndex indexOfPath(const QString& path) const;
    // Asks for the thumbnail of that file to be made again.
    void refreshThumbnail(const QString& path);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Photos are dragged out as files; nothing is dropped in.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::IgnoreAction; }
    bool canDropMimeData(const QMimeData*, Qt::DropAction, int, int,
                         const QModelIndex&) const override {
        return false;
    }

signals:
    // The list was (re)filled or changed: the count may differ.
    void contentChanged();
    // A rename was refused or failed; the French message to show.
    void renameFailed(const QString& message);
    // A file was renamed by the user; its item comes back under the new name.
    void renamed(const QString& newPath);

private:
    struct Photo {
        QString name; // native name (see nativenames.h)
        QCollatorSortKey key;
        qint64 size = 0;
        qint64 modified = 0; // ms since the epoch
    };
    static bool inOrder(const Photo& a, const Photo& b);
    std::vector<Photo> readFolder() const;
    void applyListing(std::vector<Photo> listing);
    void watchFolder();

    ThumbnailCache& m_thumbnails;
    QString m_folder;
    std::vector<Photo> m_photos;  // in natural order
    QFileSystemWatcher m_watcher; // the folder, or while it is missing the nearest folder above
    QTimer m_readAgain;           // a burst of changes on disk is read once
    QImage m_waitingIcon;
    QImage m_brokenIcon;
};

} // namespace vizaro
