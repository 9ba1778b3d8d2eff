// Photos whose file names are not UTF-8 (Windows-1252 names from an old archive): they are read,
// drawn and copied like any other photo.
#include "board/boardgeneration.h"
#include "board/imagecodecs.h"
#include "roster/nativenames.h"
#include "roster/photofiles.h"
#include "support/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vizaro;

namespace {

// Files with raw byte names in one folder, removed at the end (QTemporaryDir cannot remove
// names that are not UTF-8).
class RawNamedFiles {
public:
    // The folder is turned into file-system bytes once, and each name is appended as raw bytes, so
    // names that are not UTF-8 reach open and unlink unchanged.
    explicit RawNamedFiles(const QString& folder) : m_root(QFile::encodeName(folder) + '/') {}
    // Removes every name that create managed to open, including files whose write came up short.
    ~RawNamedFiles() {
        for (const QByteArray& name : m_names)
            ::unlink(m_root + name);
    }
    bool create(const QByteArray& name, const QByteArray& content) {
        // O_EXCL makes create fail on an existing name, so a file this object did not make is
        // never recorded or unlinked.
        const int fd = ::open(m_root + name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        // The name is recorded before writing, so the destructor still removes a file whose write
        // failed.
        m_names.append(name);
        // A single write must take every byte; a short write counts as failure.
        const bool written = ::write(fd, content.constData(), content.size()) == content.size();
        ::close(fd);
        return written;
    }

private:
    QByteArray m_root;
    QList<QByteArray> m_names;
};

QByteArray encodedPhoto(bool png, QColor colour) {
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // JPEG is encoded at quality 95. A failed encoding is reported but does not stop the test, and
    // the buffer is returned anyway.
    const bool done = png ? encodePng(image, buffer).ok() : encodeJpeg(image, buffer, 95).ok();
    EXPECT_TRUE(done);
    return buffer.data();
}

using vizaro::testing::readAll;

} // namespace

TEST(PhotoNames, PhotosNamedInWindows1252AreDecodedDrawnAndCopied) {
    QTemporaryDir dir;
    const QString photos = dir.filePath(QStringLiteral("photos"));
    ASSERT_TRUE(QDir().mkdir(photos));
    RawNamedFiles raw(photos);
    const QByteArray jpeg = encodedPhoto(false, Qt::green);
    const QByteArray png = encodedPhoto(true, Qt::blue);
    ASSERT_TRUE(raw.create("P\xE9pin Jean.jpg", jpeg));
    ASSERT_TRUE(raw.create("\xC9lise.png", png));

    // Each listed QString must lead back to its raw-byte file when joined to the folder path, or
    // the decoding below fails.
    const QStringList names = ListPhotoFiles(photos);
    ASSERT_EQ(names.size(), 2);
    for (const QString& name : names) {
        const QString path = photos + u'/' + name;
        EXPECT_EQ(IsPngFile(path), name.endsWith(u".png")) << qPrintable(displayName(name));
        EXPECT_TRUE(decodePhotoFile(path).ok()) << qPrintable(displayName(name));
    }

    BoardSettings settings;
    settings.PhotoFolder = photos;
    settings.NameColumn = 0;
    settings.FirstNameColumn = 1;
    // Natural order of the photos: «Élise.png», then «Pépin Jean.jpg».
    const QList<QStringList> rows = {{"MARTIN", "Élise"}, {"PÉPIN", "Jean"}};
    const QString output = dir.filePath(QStringLiteral("board.png"));
    // With copies on, each photo is copied into Copies, named from its row's name and first name
    // with its own extension, and its bytes are kept exactly.
    const GenerationResult result = runGeneration(settings, rows, output, /*copies=*/true);
    ASSERT_TRUE(result.ok()) << qPrintable(result.error().message + result.error().detail);
    EXPECT_EQ(result->copiesWritten, 2);
    EXPECT_EQ(result->copiesSkipped, 0);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Copies/PÉPIN.Jean.jpg"))), jpeg);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Copies/MARTIN.Élise.png"))), png);
}
