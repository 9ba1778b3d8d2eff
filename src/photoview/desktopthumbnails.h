#pragma once
// The thumbnails the desktop shares between programs, kept the freedesktop.org way (as GNOME's
// and KDE's file managers keep them): PNG files in $XDG_CACHE_HOME/thumbnails
// (~/.cache/thumbnails), in a folder per size ("normal" 128 px, "large" 256, "x-large" 512,
// "xx-large" 1024), each named after the MD5 of its photo's file URI and holding that URI and the
// photo's modification time (Thumb::URI, Thumb::MTime). A folder the file manager has shown opens
// at once; thumbnails this program makes serve the file manager in turn. A cached thumbnail is
// taken only when its URI, its time and (when it says) the file's size are the photo's. Any thread:
// nothing is kept between calls; files are written under a unique name and renamed.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vizaro {

// The photo file a thumbnail is of, as listed.
struct DesktopThumbnailSource {
    QString path;
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch
};

// The file's URI as GLib writes it ("file://" and the absolute path's own bytes, escaped but
// for letters, digits and !$&'()*+,-./:=@_~), so that the MD5 names match the desktop's.
QByteArray desktopThumbnailUri(const QString& path);

// The size of the smallest shared thumbnail that covers `box` (128, 256, 512 or 1024); 0 when
// `box` is larger than any.
int desktopThumbnailPixels(QSize box);

// The cached thumbnail of `source` that covers `box`, upright, as the desktop or this program
// left it; a null picture when there is none that is sound and up to date.
QImage readDesktopThumbnail(const DesktopThumbnailSource& source, QSize box);

// Leaves `picture` (the photo upright, at least desktopThumbnailPixels(box) on its longer side
// unless the photo is smaller) as the shared thumbnail of that size. Nothing is written for a
// photo changed within the last two seconds (it may still be being written), for a photo in the
// thumbnail folders themselves, or when the folder cannot be written. True when it was written.
bool writeDesktopThumbnail(const DesktopThumbnailSource& source, QSize box, const QImage& picture);

// Removes the shared thumbnails of every size of the photo at `path` (it was just changed by
// this program, possibly within the second its old thumbnail names).
void forgetDesktopThumbnails(const QString& path);

} // namespace vizaro
