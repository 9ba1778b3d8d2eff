#include "photoprep/photofoldermodel.h"

#include "photoedit/photofolderrules.h"
#include "photoview/thumbnailcache.h"
#include "roster/interfacelanguage.h"
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <sys/stat.h>

namespace vizaro {

namespace {

// A grey frame while the thumbnail is being made.
QImage waitingIcon(QSize box) {
    QImage image(box.width(), box.height() * 3 / 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(160, 160, 160), 1, Qt::DashLine));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// A torn picture for a file that cannot be decoded.
QImage brokenIcon(QSize box) {
    QImage image(box.width(), box.height() * 3 / 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF paper = QRectF(image.rect()).adjusted(16, 10, -16, -10);
    painter.setPen(QPen(QColor(120, 120, 120), 2));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRect(paper);
    painter.setPen(QPen(QColor(200, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = paper.center();
    painter.drawLine(centre + QPointF(-14, -14), centre + QPointF(14, 14));
    painter.drawLine(centre + QPointF(-14, 14), centre + QPointF(14, -14));
    return image;
}

QString typeOf(const QString& name) {
    return name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)
               ? PhotoFolderModel::tr("Image PNG")
               : PhotoFolderModel::tr("Image JPEG");
}

} // namespace

PhotoFolderModel::PhotoFolderModel(ThumbnailCache& thumbnails, QObject* parent)
    : QAbstractListModel(parent), m_thumbnails(thumbnails),
      m_waitingIcon(waitingIcon(thumbnails.box())), m_brokenIcon(brokenIcon(thumbnails.box())) {
    connect(&m_thumbnails, &ThumbnailCache::thumbnailReady, this, [this](const QString& path) {
        const QModelIndex index = indexOfPath(path);
        if (index.isValid())
            emit dataChanged(index, index, {Qt::DecorationRole});
    });
    m_readAgain.setSingleShot(true);
    m_readAgain.setInterval(100);
    connect(&m_readAgain, &QTimer::timeout, this, &PhotoFolderModel::reload);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { m_readAgain.start(); });
}

QModelIndex PhotoFolderModel::setFolder(const QString& folder) {
    const QString cleaned = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    if (cleaned != m_folder) {
        m_thumbnails.dropWaiting();
        beginResetModel();
        m_folder = cleaned;
        m_photos.clear();
        endResetModel();
    }
    reload();
    return {};
}

void PhotoFolderModel::reload() {
    m_readAgain.stop();
    watchFolder();
    applyListing(readFolder());
    emit contentChanged();
}

bool PhotoFolderModel::inOrder(const Photo& a, const Photo& b) {
    const int order = a.key.compare(b.key);
    return order != 0 ? order < 0 : a.name < b.name; // names equal but for case: a fixed order
}

std::vector<PhotoFolderModel::Photo> PhotoFolderModel::readFolder() const {
    std::vector<Photo> listing;
    if (m_folder.isEmpty())
        return listing;
    const QByteArray folder = toNativePath(m_folder) + '/';
    for (const QString& name : ListPhotoFiles(m_folder)) {
        struct stat info {};
        if (::stat((folder + toNativePath(name)).constData(), &info) != 0)
            continue;
        listing.push_back({name, naturalSortKey(name), qint64(info.st_size),
                           qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000});
    }
    std::sort(listing.begin(), listing.end(), inOrder);
    return listing;
}

// Brings the rows to `listing` (both in order) row by row, so that the rows that stay keep their
// selection: a row before the next new one that is not the same name is gone; a new one that
// is not a row yet is inserted there.
void PhotoFolderModel::applyListing(std::vector<Photo> listing) {
    size_t row = 0;
    for (Photo& photo : listing) {
        while (row < m_photos.size() && m_photos[row].name != photo.name &&
               inOrder(m_photos[row], photo)) {
            beginRemoveRows({}, int(row), int(row));
            m_photos.erase(m_photos.begin() + qsizetype(row));
            endRemoveRows();
        }
        if (row < m_photos.size() && m_photos[row].name == photo.name) {
            const bool changed =
                m_photos[row].size != photo.size || m_photos[row].modified != photo.modified;
            m_photos[row] = std::move(photo);
            if (changed)
                emit dataChanged(index(int(row)), index(int(row)));
        } else {
            beginInsertRows({}, int(row), int(row));
            m_photos.insert(m_photos.begin() + qsizetype(row), std::move(photo));
            endInsertRows();
        }
        ++row;
    }
    if (row < m_photos.size()) {
        beginRemoveRows({}, int(row), int(m_photos.size()) - 1);
        m_photos.erase(m_photos.begin() + qsizetype(row), m_photos.end());
        endRemoveRows();
    }
}

void PhotoFolderModel::watchFolder() {
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (m_folder.isEmpty())
        return;
    // The folder for its photos; the folder above it tells when the folder itself is moved or
    // removed, and, while it is missing, when it comes back.
    QStringList watched;
    if (QFileInfo(m_folder).isDir())
        watched.append(m_folder);
    QString above = QFileInfo(m_folder).path();
    while (!QFileInfo(above).isDir() && QFileInfo(above).path() != above)
        above = QFileInfo(above).path();
    if (above != m_folder && QFileInfo(above).isDir())
        watched.append(above);
    if (!watched.isEmpty())
        m_watcher.addPaths(watched);
}

QString PhotoFolderModel::filePath(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(m_photos.size()))
        return {};
    return QDir(m_folder).filePath(m_photos[size_t(index.row())].name);
}

QString PhotoFolderModel::fileName(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= int(m_photos.size()))
        return {};
    return m_photos[size_t(index.row())].name;
}

QModelIndex PhotoFolderModel::indexOfPath(const QString& path) const {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || QDir::cleanPath(path.left(slash)) != m_folder)
        return {};
    const QString name = path.mid(slash + 1);
    for (size_t row = 0; row < m_photos.size(); ++row)
        if (m_photos[row].name == name)
            return index(int(row));
    return {};
}

void PhotoFolderModel::refreshThumbnail(const QString& path) {
    m_thumbnails.forget(path);
    const QModelIndex index = indexOfPath(path);
    if (!index.isValid())
        return;
    // The file may have been rewritten since the folder was read: its size and time again, so
    // that the thumbnail asked for is the new one's.
    Photo& photo = m_photos[size_t(index.row())];
    struct stat info {};
    if (::stat(toNativePath(path).constData(), &info) == 0) {
        photo.size = qint64(info.st_size);
        photo.modified = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1'000'000;
    }
    emit dataChanged(index, index, {Qt::DecorationRole});
}

int PhotoFolderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_photos.size());
}

QVariant PhotoFolderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_photos.size()))
        return {};
    const Photo& photo = m_photos[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return displayName(photo.name);
    case Qt::EditRole:
        return photo.name;
    case Qt::DecorationRole: {
        const ThumbnailKey key{filePath(index), photo.size, photo.modified};
        const Thumbnail* thumbnail = const_cast<ThumbnailCache&>(m_thumbnails).thumbnail(key);
        if (!thumbnail)
            return m_waitingIcon;
        return thumbnail->broken ? m_brokenIcon : thumbnail->image;
    }
    case Qt::ToolTipRole: {
        // Sizes and dates as the interface's language writes them ("fr" or "en").
        const QLocale locale(installedLanguageCode());
        QString tip =
            tr("%1\nType : %2\nTaille : %3\nModifiée le : %4")
                .arg(displayName(photo.name), typeOf(photo.name),
                     locale.formattedDataSize(photo.size, 1, QLocale::DataSizeTraditionalFormat),
                     locale.toString(QDateTime::fromMSecsSinceEpoch(photo.modified),
                                     QLocale::ShortFormat));
        // A torn thumbnail says why the photo could not be read.
        const ThumbnailKey key{filePath(index), photo.size, photo.modified};
        if (m_thumbnails.isReady(key)) {
            const Thumbnail* thumbnail = const_cast<ThumbnailCache&>(m_thumbnails).thumbnail(key);
            if (thumbnail->broken && !thumbnail->error.isEmpty())
                tip += u'\n' + thumbnail->error;
        }
        return tip;
    }
    default:
        return {};
    }
}

bool PhotoFolderModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.row() >= int(m_photos.size()))
        return false;
    const QString oldName = fileName(index);
    const QString typed = value.toString();
    if (typed.isEmpty() || typed == oldName)
        return false;
    const QString newName = renamedPhotoName(oldName, typed);
    const Result<QString> renamed = renamePhotoFile(m_folder, oldName, newName);
    if (!renamed) {
        emit renameFailed(renamed.error().message);
        return false;
    }
    // Listed again once the view has closed its name editor: the row under edit must still be
    // there when it does, or the editor goes without the view and takes the keyboard with it.
    emit this->renamed(*renamed);
    QTimer::singleShot(0, this, &PhotoFolderModel::reload);
    return true;
}

Qt::ItemFlags PhotoFolderModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList PhotoFolderModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

QMimeData* PhotoFolderModel::mimeData(const QModelIndexList& indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes) {
        // The file's own bytes in the address, so that a name that is not UTF-8 is found.
        const QByteArray native = toNativePath(QFileInfo(filePath(index)).absoluteFilePath());
        urls.append(QUrl::fromEncoded("file://" + native.toPercentEncoding("/")));
    }
    auto* mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

} // namespace vizaro
