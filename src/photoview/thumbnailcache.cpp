#include "photoview/thumbnailcache.h"

#include "board/codecfile.h"
#include "board/exifthumbnail.h"
#include "board/imagecodecs.h"
#include "photoview/desktopthumbnails.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(ThumbnailCache)
};

// Caps the waiting requests; past the cap the oldest are dropped. The cache budget below is in
// kilobytes, the same unit costOf uses, giving 96 MiB.
constexpr qsizetype kMaxWaiting = 256;
constexpr int kCacheKilobytes = 96 * 1024;

int costOf(const Thumbnail& thumbnail) {
    // The +1 keeps every entry's cost above zero: a 128×128 image at 32 bits is 65536 bytes, so
    // its cost is 65, and a null image costs 1.
    return int(thumbnail.image.sizeInBytes() / 1024) + 1;
}

// `picture` fitted into `box` (never enlarged), its transparent parts as asked.
Thumbnail fitted(QImage picture, QSize box, ThumbnailTransparency transparency,
                 const QString& path) {
    if (transparency == ThumbnailTransparency::OverWhite)
        picture = flattenOnto(std::move(picture), Qt::white);
    if (picture.width() > box.width() || picture.height() > box.height())
        picture = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A null result, from an empty picture or a failed scale, is reported as broken with the
    // out-of-memory message.
    if (picture.isNull())
        return {QImage(), true,
                Text::tr("Mémoire insuffisante pour réduire l'image « %1 ».").arg(path)};
    return {picture, false, {}};
}

// True when `picture`, fitted into `box`, would not need enlarging.
bool fills(QSize picture, QSize box) {
    // One side reaching the box is enough: a 160×120 picture fills a 160×160 box, but not a
    // 256×256 one, where it would need enlarging.
    return picture.width() >= box.width() || picture.height() >= box.height();
}

} // namespace

size_t qHash(const ThumbnailKey& key, size_t seed) {
    // All three fields are combined, so the same path with another size or time hashes as a
    // different key.
    return qHashMulti(seed, key.path, key.size, key.modified);
}

Thumbnail decodeThumbnail(const QString& path, QSize box, ThumbnailTransparency transparency) {
    // Always a full decode; the shared and embedded thumbnails are not consulted.
    Result<QImage> decoded = decodePhotoFile(path, box);
    if (!decoded)
        return {QImage(), true, decoded.error().message};
    return fitted(std::move(*decoded), box, transparency, path);
}

Thumbnail makeThumbnail(const ThumbnailKey& key, QSize box, ThumbnailTransparency transparency,
                        bool standIn) {
    const DesktopThumbnailSource source{key.path, key.size, key.modified};
    if (QImage shared = readDesktopThumbnail(source, box); !shared.isNull())
        return fitted(std::move(shared), box, transparency, key.path);

    QByteArray head(kEmbeddedThumbnailHead, Qt::Uninitialized);
    const qint64 got = codec::readFileHead(key.path, head.data(), head.size());
    // A failed read returns a negative count, which leaves an empty head rather than a negative
    // size.
    head.truncate(std::max<qint64>(got, 0));
    // The desktop's size of thumbnail for this box: kept for the desktop when what was read
    // covers it.
    const int shareable = desktopThumbnailPixels(box);
    // For a 256-pixel box, shareable is 256, so a 400×300 decode is written to the "large" folder
    // while a 200×150 picture is not; boxes larger than 1024 share nothing.
    const auto covers = [shareable](QSize picture) {
        return shareable != 0 && std::max(picture.width(), picture.height()) >= shareable;
    };
    QImage embedded = embeddedThumbnail(head);
    if (!embedded.isNull() && fills(embedded.size(), box)) {
        if (covers(embedded.size()))
            writeDesktopThumbnail(source, box, embedded);
        return fitted(std::move(embedded), box, transparency, key.path);
    }
    if (!embedded.isNull() && standIn) {
        Thumbnail shown = fitted(std::move(embedded), box, transparency, key.path);
        shown.provisional = !shown.broken;
        return shown;
    }

    Result<QImage> decoded = decodePhotoFile(key.path, box);
    if (!decoded)
        return {QImage(), true, decoded.error().message};
    if (covers(decoded->size()))
        writeDesktopThumbnail(source, box, *decoded);
    return fitted(std::move(*decoded), box, transparency, key.path);
}

ThumbnailCache::ThumbnailCache(QSize box, QObject* parent, ThumbnailTransparency transparency)
    : QObject(parent), m_box(box), m_transparency(transparency), m_ready(kCacheKilobytes) {}

ThumbnailCache::~ThumbnailCache() {
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_waiting.clear();
    }
    m_runner.dropWaiting();
    m_runner.waitForDone();
}

const Thumbnail* ThumbnailCache::thumbnail(const ThumbnailKey& key) {
    if (const Thumbnail* ready = m_ready.object(key)) {
        // A stand-in whose replacement was dropped with the waiting requests: asked again.
        if (ready->provisional && !m_queued.contains(key))
            refineLater(key);
        return ready;
    }
    if (m_queued.contains(key)) {
        // Asked again: it moves to the front, as the view is showing it now.
        QMutexLocker lock(&m_mutex);
        const auto it = std::find(m_waiting.begin(), m_waiting.end(), key);
        if (it != m_waiting.end() && it != m_waiting.begin()) {
            m_waiting.erase(it);
            m_waiting.push_front(key);
        }
        return nullptr;
    }
    m_queued.insert(key);
    {
        QMutexLocker lock(&m_mutex);
        m_waiting.push_front(key);
        // New requests go to the front and the queue is trimmed at the back: with 256 already
        // waiting, the oldest request leaves both the queue and m_queued, so it is asked for again
        // if it is shown later.
        while (qsizetype(m_waiting.size()) > kMaxWaiting) {
            m_queued.remove(m_waiting.back());
            m_waiting.pop_back();
        }
    }
    m_runner.post([this] { decodeNext(); });
    return nullptr;
}

void ThumbnailCache::forget(const QString& path) {
    forgetDesktopThumbnails(path);
    // Works on a copy of the keys because entries are removed during the loop; every size and time
    // stored under the path goes.
    const QList<ThumbnailKey> keys = m_ready.keys();
    for (const ThumbnailKey& key : keys) {
        if (key.path == path)
            m_ready.remove(key);
    }
}

void ThumbnailCache::dropWaiting() {
    QMutexLocker lock(&m_mutex);
    for (const ThumbnailKey& key : m_waiting)
        m_queued.remove(key);
    m_waiting.clear();
    // Refinements are dropped too; keys already taken by a run stay in m_queued until deliver
    // clears them.
    for (const ThumbnailKey& key : m_toRefine) {
        m_queued.remove(key);
        m_refining.remove(key);
    }
    m_toRefine.clear();
}

int ThumbnailCache::pendingCount() const {
    return int(m_queued.size() - m_refining.size());
}

void ThumbnailCache::refineLater(const ThumbnailKey& key) {
    m_queued.insert(key);
    m_refining.insert(key);
    {
        QMutexLocker lock(&m_mutex);
        m_toRefine.push_back(key);
    }
    m_runner.post([this] { decodeNext(); });
}

// Pool thread: takes the most recent request, else the oldest stand-in to replace, if any is
// left (each request starts one run, but a run may find its request dropped or already taken).
void ThumbnailCache::decodeNext() {
    ThumbnailKey key;
    bool standIn = false;
    {
        QMutexLocker lock(&m_mutex);
        if (m_stopping)
            return;
        if (!m_waiting.empty()) {
            key = m_waiting.front();
            m_waiting.pop_front();
            standIn = m_showsStandIns;
        } else if (!m_toRefine.empty()) {
            key = m_toRefine.front();
            m_toRefine.pop_front();
        } else {
            return;
        }
    }
    // Built outside the lock; the key and thumbnail are captured by value for the queued call,
    // which runs deliver on the object's thread.
    const Thumbnail thumbnail = makeThumbnail(key, m_box, m_transparency, standIn);
    QMetaObject::invokeMethod(
        this, [this, key, thumbnail] { deliver(key, thumbnail); }, Qt::QueuedConnection);
}

void ThumbnailCache::deliver(const ThumbnailKey& key, const Thumbnail& thumbnail) {
    // QCache takes ownership of the new Thumbnail and deletes it at once if its cost alone exceeds
    // the budget.
    m_ready.insert(key, new Thumbnail(thumbnail), costOf(thumbnail));
    if (thumbnail.provisional) {
        // Replaced when still wanted; a request dropped meanwhile is refined if asked again.
        if (m_queued.contains(key))
            refineLater(key);
    } else {
        m_queued.remove(key);
        m_refining.remove(key);
    }
    emit thumbnailReady(key.path);
}

} // namespace vizaro
