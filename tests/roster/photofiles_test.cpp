// Listing and counting the photo files of a folder.
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizaro;

namespace {

void touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// A folder holding photos of every extension's case, files that only look like photos, a
// hidden photo and a sub-folder full of photos.
void makeFixture(const QTemporaryDir& dir) {
    for (const char* name :
         {"a.JPG", "b.jpeg", "c.png", "d.gif", ".e.jpg", "x.jpgx", "jpg", "notes.txt", "y.png.bak"})
        touch(dir.filePath(name));
    ASSERT_TRUE(QDir(dir.path()).mkdir("sous-dossier"));
    for (const char* name : {"f.jpg", "g.jpeg", "h.png"})
        touch(dir.filePath(QStringLiteral("sous-dossier/") + name));
}

// Files with raw byte names, removed at the end (QTemporaryDir cannot remove names that are
// not UTF-8).
class RawNamedFiles {
public:
    explicit RawNamedFiles(const QTemporaryDir& dir)
        : m_root(QFile::encodeName(dir.path()) + '/') {}
    ~RawNamedFiles() {
        for (const QByteArray& name : m_names)
            ::unlink(m_root + name);
    }
    // Creates the file `name` holding its own name as content.
    bool create(const QByteArray& name) {
        const int fd = ::open(m_root + name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        m_names.append(name);
        const bool written = ::write(fd, name.constData(), name.size()) == name.size();
        ::close(fd);
        return written;
    }

private:
    QByteArray m_root;
    QList<QByteArray> m_names;
};

QSet<QString> asSet(const QStringList& names) {
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace

TEST(PhotoFiles, CountsTheFolderOwnPhotosHiddenOnesIncluded) {
    QTemporaryDir dir;
    makeFixture(dir);
    EXPECT_EQ(CountPhotoFiles(dir.path()), 4);

    // Scan order: the .jpg names, then .jpeg, then .png.
    const QStringList photos = ListPhotoFiles(dir.path());
    ASSERT_EQ(photos.size(), 4);
    EXPECT_EQ(asSet(photos.mid(0, 2)), (QSet<QString>{"a.JPG", ".e.jpg"}));
    EXPECT_EQ(photos.mid(2), (QStringList{"b.jpeg", "c.png"}));

    EXPECT_EQ(asSet(listJpegFiles(dir.path())), (QSet<QString>{"a.JPG", ".e.jpg", "b.jpeg"}));
}

TEST(PhotoFiles, OnlyRegularFilesAndLinksToThemArePhotos) {
    QTemporaryDir dir;
    touch(dir.filePath("a.jpg"));
    touch(dir.filePath("cible.bin"));
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    ASSERT_TRUE(QDir(dir.path()).mkdir("zz.jpg"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("album.PNG"));
    ASSERT_EQ(::mkfifo(root + "tube.jpeg", 0600), 0);
    ASSERT_EQ(::symlink("cible.bin", root + "lien.jpg"), 0);
    ASSERT_EQ(::symlink("zz.jpg", root + "lien-dossier.png"), 0);
    ASSERT_EQ(::symlink("absent.bin", root + "lien-mort.jpg"), 0);
    ASSERT_EQ(::symlink("/dev/null", root + "appareil.jpg"), 0);

    EXPECT_EQ(ListPhotoFiles(dir.path()), (QStringList{"a.jpg", "lien.jpg"}));
    EXPECT_EQ(CountPhotoFiles(dir.path()), 2);
    EXPECT_EQ(listJpegFiles(dir.path()), (QStringList{"a.jpg", "lien.jpg"}));
}

TEST(PhotoFiles, NamesThatAreNotUtf8AreListedAndOpenTheirFile) {
    QTemporaryDir dir;
    RawNamedFiles raw(dir);
    // Names as an old Windows archive gives them (Windows-1252), beside ordinary ones.
    const struct {
        QByteArray native;
        const char* shown;
    } files[] = {
        {"P\xE9pin.jpg", "Pépin.jpg"}, {"\xC9LODIE Zo\xE9.JPEG", "ÉLODIE Zoé.JPEG"},
        {"Paul.jpg", "Paul.jpg"},      {"Pierre.png", "Pierre.png"},
        {"\x80uro.png", "€uro.png"},
    };
    for (const auto& file : files)
        ASSERT_TRUE(raw.create(file.native)) << file.shown;

    const QStringList photos = ListPhotoFiles(dir.path());
    EXPECT_EQ(CountPhotoFiles(dir.path()), 5);
    ASSERT_EQ(photos.size(), 5);
    QStringList shown;
    for (const QString& name : photos) {
        shown.append(displayName(name));
        // The name opens the file it came from: its content is its own raw name.
        QFile file;
        const int fd = ::open(toNativePath(dir.path() + u'/' + name).constData(), O_RDONLY);
        ASSERT_GE(fd, 0) << qPrintable(displayName(name));
        ASSERT_TRUE(file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(toNativePath(name), file.readAll());
    }
    EXPECT_EQ(shown,
              (QStringList{"Paul.jpg", "Pépin.jpg", "ÉLODIE Zoé.JPEG", "Pierre.png", "€uro.png"}));
    EXPECT_EQ(listJpegFiles(dir.path()).size(), 3);

    // They take their place in the natural order by the letters they show.
    QStringList sorted = photos;
    sortNatural(sorted);
    for (QString& name : sorted)
        name = displayName(name);
    EXPECT_EQ(sorted,
              (QStringList{"€uro.png", "ÉLODIE Zoé.JPEG", "Paul.jpg", "Pépin.jpg", "Pierre.png"}));
}

TEST(PhotoFiles, AbsentOrUnnamedFolderHoldsNothing) {
    QTemporaryDir dir;
    const QString absent = dir.filePath("absent");
    EXPECT_TRUE(ListPhotoFiles(absent).isEmpty());
    EXPECT_EQ(CountPhotoFiles(absent), 0);

    // The empty name must not fall back to the current folder.
    touch(dir.filePath("here.jpg"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_EQ(CountPhotoFiles(QString()), 0);
    EXPECT_TRUE(listJpegFiles(QString()).isEmpty());
    QDir::setCurrent(previous);
}
