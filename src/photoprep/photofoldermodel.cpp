#include "photoprep/photofoldermodel.h"

#include "photoprep/photofolderrules.h"
#include "photoprep/thumbnailcache.h"
#include "roster/naturalorder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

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
    return name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? QStringLiteral("Image PNG")
                                                                       : QStringLiteral("Image JPEG");
}

} // namespace

PhotoFolderModel::PhotoFolderModel(ThumbnailCache& thumbnails, QObject* parent)
    : QSortFilterProxyModel(parent), m_thumbnails(thumbnails),
      m_waitingIcon(waitingIcon(thumbnails.box())), m_brokenIcon(brokenIcon(thumbnails.box())) {
    m_files.setIconProvider(&m_iconProvider);
    m_files.setReadOnly(true); // renames go through setData below
    m_files.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    m_files.setResolveSymlinks(false);
    setSourceModel(&m_files);
    setDynamicSortFilter(true);
    sort(0, Qt::AscendingOrder);

    connect(&m_thumbnails, &ThumbnailCache::thumbnailReady, this, [this](const QString& path) {
        const QModelIndex index = indexOfPath(path);
        if (index.isValid())
            emit dataChanged(index, index, {Qt::DecorationRole});
    });
    connect(&m_files, &QFileSystemModel::directoryLoaded, this, &PhotoFolderModel::contentChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, &PhotoFolderModel::contentChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &PhotoFolderModel::contentChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &PhotoFolderModel::contentChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &PhotoFolderModel::contentChanged);
    connect(&m_folderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &PhotoFolderModel::folderChangedOnDisk);
}

QModelIndex PhotoFolderModel::setFolder(const QString& folder) {
    if (!m_folderWatcher.directories().isEmpty())
        m_folderWatcher.removePaths(m_folderWatcher.directories());
    m_thumbnails.dropWaiting();
    m_sortKeys.clear();
    m_folder = QDir::cleanPath(folder);
    m_folderGone = folder.isEmpty() || !QFileInfo(m_folder).isDir();
    if (!m_folderGone)
        m_folderWatcher.addPath(m_folder);
    m_files.setRootPath(m_folderGone ? QString() : m_folder);
    invalidateFilter();
    emit contentChanged();
    return folderIndex();
}

QModelIndex PhotoFolderModel::folderIndex() const {
    if (m_folderGone)
        return {};
    return mapFromSource(m_files.index(m_folder));
}

int PhotoFolderModel::photoCount() const {
    const QModelIndex root = folderIndex();
    return root.isValid() ? rowCount(root) : 0;
}

QString PhotoFolderModel::filePath(const QModelIndex& index) const {
    return m_files.filePath(mapToSource(index));
}

QString PhotoFolderModel::fileName(const QModelIndex& index) const {
    return m_files.fileName(mapToSource(index));
}

QModelIndex PhotoFolderModel::indexOfPath(const QString& path) const {
    if (m_folderGone || QFileInfo(path).path() != m_folder)
        return {};
    return mapFromSource(m_files.index(path));
}

void PhotoFolderModel::refreshThumbnail(const QString& path) {
    m_thumbnails.forget(path);
    const QModelIndex index = indexOfPath(path);
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DecorationRole});
}

QVariant PhotoFolderModel::data(const QModelIndex& index, int role) const {
    if (index.column() != 0 || index.parent() != folderIndex() || !index.isValid())
        return QSortFilterProxyModel::data(index, role);
    switch (role) {
    case Qt::DecorationRole: {
        const QFileInfo info = m_files.fileInfo(mapToSource(index));
        const ThumbnailKey key{info.filePath(), info.size(),
                               info.lastModified().toMSecsSinceEpoch()};
        const Thumbnail* thumbnail = const_cast<ThumbnailCache&>(m_thumbnails).thumbnail(key);
        if (!thumbnail)
            return m_waitingIcon;
        return thumbnail->broken ? m_brokenIcon : thumbnail->image;
    }
    case Qt::ToolTipRole: {
        const QFileInfo info = m_files.fileInfo(mapToSource(index));
        const QLocale french(QLocale::French, QLocale::France);
        return QStringLiteral("%1\nType : %2\nTaille : %3\nModifiée le : %4")
            .arg(info.fileName(), typeOf(info.fileName()),
                 french.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat),
                 french.toString(info.lastModified(), QLocale::ShortFormat));
    }
    case Qt::EditRole:
        return fileName(index);
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

bool PhotoFolderModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != 0 || index.parent() != folderIndex())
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
    emit this->renamed(*renamed);
    return true;
}

Qt::ItemFlags PhotoFolderModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index) & ~Qt::ItemIsDropEnabled;
    if (index.isValid() && index.column() == 0 && index.parent() == folderIndex())
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    return flags;
}

bool PhotoFolderModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_folderGone)
        return false;
    const QModelIndex source = m_files.index(sourceRow, 0, sourceParent);
    const QString path = m_files.filePath(source);
    if (m_files.filePath(sourceParent) != m_folder) {
        // Above the folder: only the folders leading to it, so that it has an index.
        return m_folder == path || m_folder.startsWith(path.endsWith(u'/') ? path : path + u'/');
    }
    return !m_files.isDir(source) && isManagedPhotoName(m_files.fileName(source));
}

bool PhotoFolderModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto keyOf = [this](const QString& name) -> const QCollatorSortKey& {
        auto it = m_sortKeys.find(name);
        if (it == m_sortKeys.end())
            it = m_sortKeys.emplace(name, naturalSortKey(name)).first;
        return it->second;
    };
    const QString leftName = m_files.fileName(left);
    const QString rightName = m_files.fileName(right);
    if (leftName.isEmpty() || rightName.isEmpty())
        return naturalCompare(leftName, rightName) < 0;
    return keyOf(leftName).compare(keyOf(rightName)) < 0;
}

void PhotoFolderModel::folderChangedOnDisk() {
    if (m_folderGone || QFileInfo(m_folder).isDir())
        return;
    // The folder was removed or renamed: nothing is listed any more.
    m_folderGone = true;
    m_thumbnails.dropWaiting();
    invalidateFilter();
    emit contentChanged();
}

} // namespace vizaro
