#pragma once
// Thumbnails of photo files, decoded off the window thread and kept in memory.
//
// A thumbnail is asked for with the file's path, size and modification time, so that a file
// changed on disk is decoded again. A request not yet answered is queued and decoded by the
// cache's own threads, the most recent request first: the pictures the user looks at now come
// before those scrolled past. Only the latest requests are kept waiting; older ones are dropped
// and asked for again when they come back into view. JPEGs are decoded at the smallest DCT
// scaling that still covers the thumbnail.
//
// Why a batch runner of its own (roster/batchrunner.h, one worker per core) rather than the
// background-job helper (ui/backgroundjob.h): thumbnails are a stream of small decodes, hundreds
// at a time, several at once, reordered as the user scrolls; the helper runs one piece of work
// at a time, in the order it was started. Each task the runner is given decodes whichever
// request is the most recent when it starts.
//
// Thread contract: every member function is called on the thread that owns the cache (the
// window thread); `thumbnailReady` is emitted on it. The destructor stops the decoding and waits
// for the pictures being decoded.
#include "roster/batchrunner.h"

#include <QCache>
#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSize>
#include <deque>

namespace vizaro {

struct ThumbnailKey {
    QString path;
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch

    friend bool operator==(const ThumbnailKey&, const ThumbnailKey&) = default;
};
size_t qHash(const ThumbnailKey& key, size_t seed = 0);

struct Thumbnail {
    QImage image;        // fits the cache's box, keeping the photo's proportions; null when broken
    bool broken = false; // the file could not be decoded
    QString error;       // when broken: why, as the decoding said it
    // A stand-in smaller than the box (the photo's EXIF thumbnail), shown until the decoded
    // photo replaces it (ThumbnailCache::setShowsStandIns).
    bool provisional = false;
};

// How a thumbnail shows a photo's transparent parts.
enum class ThumbnailTransparency {
    OverWhite, // blended over white, as a file browser shows them
    Kept,      // kept (Format_ARGB32), for a caller that draws the photo over its own background
};

// Decodes one thumbnail of at most `box`, keeping proportions. Any thread.
Thumbnail decodeThumbnail(const QString& path, QSize box,
                          ThumbnailTransparency transparency = ThumbnailTransparency::OverWhite);

// The thumbnail of the photo `key` names, made the quickest way that shows it whole: the one
// the desktop keeps for it (desktopthumbnails.h), else the one its EXIF block holds when that
// fills `box` (exifthumbnail.h), else the photo decoded, which is then left to the desktop.
// Any thread.
// With `standIn`, a photo whose EXIF thumbnail is smaller than the box gives that thumbnail,
// marked provisional, rather than being decoded.
Thumbnail makeThumbnail(const ThumbnailKey& key, QSize box,
                        ThumbnailTransparency transparency = ThumbnailTransparency::OverWhite,
                        bool standIn = false);

class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailCache(QSize box, QObject* parent = nullptr,
                            ThumbnailTransparency transparency = ThumbnailTransparency::OverWhite);
    ~ThumbnailCache() override;

    QSize box() const { return m_box; }
    // Stand-ins first: a photo whose EXIF thumbnail is smaller than the box is first given as
    // that thumbnail (provisional), then, once every waiting request has had its stand-in or
    // its thumbnail, decoded and given again. thumbnailReady is emitted both times.
    void setShowsStandIns(bool shows) { m_showsStandIns = shows; }

    // The thumbnail when it is ready; otherwise queues its decoding and returns nothing.
    const Thumbnail* thumbnail(const ThumbnailKey& key);
    // True when the thumbnail is ready (asks for nothing).
    bool isReady(const ThumbnailKey& key) const { return m_ready.contains(key); }
    // Drops what is kept of a path (every version of it, and the desktop's shared thumbnails of
    // it), so that it is made again: the program has just changed the file.
    void forget(const QString& path);
    // Drops the requests still waiting (another folder is shown).
    void dropWaiting();
    // Requests waiting or being decoded, but for those whose stand-in is shown.
    int pendingCount() const;

signals:
    void thumbnailReady(const QString& path);

private:
    void decodeNext();
    void deliver(const ThumbnailKey& key, const Thumbnail& thumbnail);
    void refineLater(const ThumbnailKey& key);

    const QSize m_box;
    const ThumbnailTransparency m_transparency;
    QCache<ThumbnailKey, Thumbnail> m_ready;
    QSet<ThumbnailKey> m_queued;         // waiting or being decoded
    QSet<ThumbnailKey> m_refining;       // of those, the ones whose stand-in is ready
    mutable QMutex m_mutex;              // guards m_waiting, m_toRefine and m_stopping
    std::deque<ThumbnailKey> m_waiting;  // front = most recent request
    std::deque<ThumbnailKey> m_toRefine; // stand-ins to replace, oldest first
    bool m_stopping = false;
    bool m_showsStandIns = false;
    BatchRunner m_runner; // last: its tasks are waited for before the rest goes
};

} // namespace vizaro
