// Thumbnails without decoding the photo: the desktop's shared thumbnails (read when they are of
// the file as it is now, written for the desktop in turn, named as GLib names them) and the
// small picture a camera stores in the photo's EXIF block.
#include "board/exiffixtures.h"
#include "board/imagecodecs.h"
#include "photoview/desktopthumbnails.h"
#include "photoview/thumbnailcache.h"
#include "support/files.h"
#include "support/jpegbytes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

using namespace vizaro;

namespace {

constexpr QSize kBox(120, 100);
constexpr QRgb kPhotoColour = qRgb(40, 160, 60);  // green
constexpr QRgb kOtherColour = qRgb(200, 30, 200); // what a thumbnail shows instead

QByteArray jpegOf(QSize size, QRgb colour) {
    return vizaro::testing::solidJpegBytes(size, colour);
}

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

// The desktop's thumbnails go to a folder of the test's own.
class SharedThumbnails : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cache.isValid() && photos.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    }

    // Writes a photo and dates it an hour back (a file changed just now is not shared).
    ThumbnailKey photo(const QString& name, const QByteArray& bytes) {
        const QString path = photos.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        const qint64 when = QDateTime::currentSecsSinceEpoch() - 3600;
        const timeval times[2] = {{when, 0}, {when, 0}};
        EXPECT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
        return {path, bytes.size(), when * 1000};
    }

    QString sharedFile(const ThumbnailKey& key, const char* size = "normal") const {
        const QByteArray md5 =
            QCryptographicHash::hash(desktopThumbnailUri(key.path), QCryptographicHash::Md5)
                .toHex();
        return cache.filePath(
            QStringLiteral("thumbnails/%1/%2.png").arg(QLatin1String(size), QLatin1String(md5)));
    }

    // Leaves a shared thumbnail of one colour for `key`, as a file manager would, with the
    // file's size in it when `fileSize` is given.
    void leaveShared(const ThumbnailKey& key, QRgb colour, qint64 mtimeSeconds,
                     const QString& fileSize = {}) {
        QDir().mkpath(QFileInfo(sharedFile(key)).path());
        QImage picture(128, 96, QImage::Format_RGB32);
        picture.fill(colour);
        picture.setText(QStringLiteral("Thumb::URI"),
                        QString::fromLatin1(desktopThumbnailUri(key.path)));
        picture.setText(QStringLiteral("Thumb::MTime"), QString::number(mtimeSeconds));
        if (!fileSize.isEmpty())
            picture.setText(QStringLiteral("Thumb::Size"), fileSize);
        ASSERT_TRUE(picture.save(sharedFile(key), "png"));
    }

    QTemporaryDir cache;
    QTemporaryDir photos;
};

TEST(DesktopThumbnailUri, IsEscapedAsGlibEscapesIt) {
    struct Case {
        QString path;
        QByteArray uri;
    };
    const Case cases[] = {
        {QStringLiteral("/home/jens/photos/me.png"), "file:///home/jens/photos/me.png"},
        {QStringLiteral("/tmp/Élève 1 #2%.jpg"), "file:///tmp/%C3%89l%C3%A8ve%201%20%232%25.jpg"},
        {QStringLiteral("/a/!$&'()*+,-.:=@_~.jpg"), "file:///a/!$&'()*+,-.:=@_~.jpg"},
        {QStringLiteral("/a/[x]{y}^`|\"<>?;.jpg"),
         "file:///a/%5Bx%5D%7By%7D%5E%60%7C%22%3C%3E%3F%3B.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopThumbnailUri(c.path), c.uri) << c.path.toStdString();
    // The name freedesktop.org gives as its example, which file managers find.
    EXPECT_EQ(
        QCryptographicHash::hash(desktopThumbnailUri(QStringLiteral("/home/jens/photos/me.png")),
                                 QCryptographicHash::Md5)
            .toHex(),
        "c6ee772d9e49320e97ec29a7eb5b1697");
    // Sizes: the smallest that covers the box.
    EXPECT_EQ(desktopThumbnailPixels(kBox), 128);
    EXPECT_EQ(desktopThumbnailPixels({300, 200}), 512);
    EXPECT_EQ(desktopThumbnailPixels({2000, 2000}), 0);
}

TEST_F(SharedThumbnails, AThumbnailMadeIsLeftForTheDesktopAndTakenBackWithoutDecoding) {
    const ThumbnailKey key = photo(QStringLiteral("élève.jpg"), jpegOf({800, 600}, kPhotoColour));
    const Thumbnail made = makeThumbnail(key, kBox);
    ASSERT_FALSE(made.broken);
    EXPECT_EQ(made.image.size(), QSize(120, 90));

    const QImage shared(sharedFile(key), "png");
    ASSERT_FALSE(shared.isNull()) << "no shared thumbnail at " << sharedFile(key).toStdString();
    EXPECT_EQ(shared.size(), QSize(128, 96));
    EXPECT_EQ(shared.text(QStringLiteral("Thumb::URI")).toLatin1(), desktopThumbnailUri(key.path));
    EXPECT_EQ(shared.text(QStringLiteral("Thumb::MTime")), QString::number(key.modified / 1000));
    EXPECT_EQ(shared.text(QStringLiteral("Thumb::Size")), QString::number(key.size));
    EXPECT_EQ(QFileInfo(sharedFile(key)).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Taken back as it is: a thumbnail of another colour is what is shown, the photo unread.
    leaveShared(key, kOtherColour, key.modified / 1000);
    EXPECT_TRUE(near(makeThumbnail(key, kBox).image.pixel(60, 45), kOtherColour));
    // Not when it is of another time of the file (the photo was changed since).
    leaveShared(key, kOtherColour, key.modified / 1000 - 1);
    EXPECT_TRUE(near(makeThumbnail(key, kBox).image.pixel(60, 45), kPhotoColour));
    // Nor after the program changed the photo itself.
    leaveShared(key, kOtherColour, key.modified / 1000);
    forgetDesktopThumbnails(key.path);
    EXPECT_FALSE(QFile::exists(sharedFile(key)));
}

// A file rewritten within the second its thumbnail names keeps its time; its size, when the
// thumbnail records it, tells the thumbnail is of another content.
TEST_F(SharedThumbnails, AThumbnailOfAnotherFileSizeIsNotTaken) {
    const ThumbnailKey key = photo(QStringLiteral("p.jpg"), jpegOf({800, 600}, kPhotoColour));
    const struct {
        const char* what;
        QString size;
        QRgb shown;
    } cases[] = {
        {"no size recorded", QString(), kOtherColour},
        {"the file's size", QString::number(key.size), kOtherColour},
        {"one byte more", QString::number(key.size + 1), kPhotoColour},
        {"one byte less", QString::number(key.size - 1), kPhotoColour},
        {"not a number", QStringLiteral("grand"), kPhotoColour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        leaveShared(key, kOtherColour, key.modified / 1000, c.size);
        const Thumbnail made = makeThumbnail(key, kBox);
        ASSERT_FALSE(made.broken);
        EXPECT_TRUE(near(made.image.pixel(60, 45), c.shown));
    }
}

TEST_F(SharedThumbnails, AFileChangedJustNowOrUnreadableLeavesNothing) {
    const QString path = photos.filePath(QStringLiteral("now.jpg"));
    const QByteArray bytes = jpegOf({800, 600}, kPhotoColour);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    const ThumbnailKey now{path, bytes.size(), QDateTime::currentMSecsSinceEpoch()};
    EXPECT_FALSE(makeThumbnail(now, kBox).broken);
    EXPECT_FALSE(QFile::exists(sharedFile(now)));

    const ThumbnailKey broken = photo(QStringLiteral("cassée.jpg"), QByteArray(2000, 'x'));
    EXPECT_TRUE(makeThumbnail(broken, kBox).broken);
    EXPECT_FALSE(QFile::exists(sharedFile(broken)));
}

TEST_F(SharedThumbnails, ThePhotosOwnSmallPictureIsShownWhenItFillsTheBox) {
    // The EXIF thumbnail is of another colour than the photo, so that what is shown tells which.
    const auto withThumbnail = [](QSize photo, QSize small) {
        return exiffixtures::withJpegExif(
            jpegOf(photo, kPhotoColour),
            exiffixtures::tiffWithThumbnail(1, jpegOf(small, kOtherColour)));
    };
    struct Case {
        const char* what;
        QSize photo, small, box;
        QRgb shown;
    };
    const Case cases[] = {
        {"160 x 120 fills the manager's box", {1600, 1200}, {160, 120}, kBox, kOtherColour},
        {"too small for a larger box", {1600, 1200}, {160, 120}, {240, 240}, kPhotoColour},
        {"stale: the photo was cut square since", {1200, 1200}, {160, 120}, kBox, kPhotoColour},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ThumbnailKey key =
            photo(QStringLiteral("p%1.jpg").arg(++n), withThumbnail(c.photo, c.small));
        const Thumbnail made = makeThumbnail(key, c.box);
        ASSERT_FALSE(made.broken);
        EXPECT_TRUE(
            near(made.image.pixel(made.image.width() / 2, made.image.height() / 2), c.shown));
    }
}

// Where the box is larger than the photo's own small picture (the preview's cells), that
// picture stands in first and the decoded photo follows; both times the view is told.
TEST_F(SharedThumbnails, AStandInFirstThenTheDecodedPhoto) {
    const ThumbnailKey key =
        photo(QStringLiteral("phone.jpg"),
              exiffixtures::withJpegExif(
                  jpegOf({1600, 1200}, kPhotoColour),
                  exiffixtures::tiffWithThumbnail(1, jpegOf({160, 120}, kOtherColour))));
    ThumbnailCache cache(QSize(240, 240));
    cache.setShowsStandIns(true);
    struct Seen {
        bool provisional;
        QRgb middle;
    };
    QList<Seen> seen;
    QObject::connect(&cache, &ThumbnailCache::thumbnailReady, [&](const QString&) {
        const Thumbnail* shown = cache.thumbnail(key);
        ASSERT_NE(shown, nullptr);
        seen.append({shown->provisional,
                     shown->image.pixel(shown->image.width() / 2, shown->image.height() / 2)});
    });
    EXPECT_EQ(cache.thumbnail(key), nullptr);
    EXPECT_EQ(cache.pendingCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }, 10000));
    EXPECT_TRUE(seen[0].provisional);
    EXPECT_TRUE(near(seen[0].middle, kOtherColour));
    EXPECT_FALSE(seen[1].provisional);
    EXPECT_TRUE(near(seen[1].middle, kPhotoColour));
    EXPECT_EQ(cache.pendingCount(), 0);
    EXPECT_EQ(cache.thumbnail(key)->image.size(), QSize(240, 180));

    // Without stand-ins (the image manager's own cache), the photo is decoded at once.
    ThumbnailCache plain(QSize(240, 240));
    const ThumbnailKey twin = photo(QStringLiteral("twin.jpg"), vizaro::testing::readAll(key.path));
    plain.thumbnail(twin);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plain.isReady(twin); }, 10000));
    EXPECT_FALSE(plain.thumbnail(twin)->provisional);
}

} // namespace
