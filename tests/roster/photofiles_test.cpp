// Listing and counting the photo files of a folder.
#include "roster/photofiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

TEST(PhotoFiles, ASubFolderNamedLikeAPhotoIsListedAndCounted) {
    QTemporaryDir dir;
    touch(dir.filePath("a.jpg"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("album.PNG"));
    EXPECT_EQ(ListPhotoFiles(dir.path()), (QStringList{"a.jpg", "album.PNG"}));
    EXPECT_EQ(CountPhotoFiles(dir.path()), 2);
    EXPECT_EQ(listJpegFiles(dir.path()), (QStringList{"a.jpg"}));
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
