// Writing an edited photo back: beside, then renamed over; native names; the permissions kept
// but for the owner's write bit; a link followed; a failure leaves the photo and the folder as
// they were.
#include "photoedit/replacephoto.h"
#include "roster/nativenames.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizaro;

namespace {

using vizaro::testing::entriesOf;
using vizaro::testing::readNative;
using vizaro::testing::writeNative;

// Builds an encoder that writes fixed bytes to whatever device replacePhoto hands it, and fails if
// fewer bytes go out, so each test controls exactly what lands in the photo.
codec::DeviceEncoder writing(const QByteArray& bytes) {
    return [bytes](QIODevice& out) -> Result<void> {
        if (out.write(bytes) != bytes.size())
            return Failure{QStringLiteral("écriture"), {}};
        return {};
    };
}

// Keeps the permission bits together with setuid, setgid and sticky, and drops the file-type bits;
// the stat result goes unchecked, so a missing path reads as mode 0 from the zeroed struct.
mode_t modeOf(const QByteArray& path) {
    struct stat info {};
    ::stat(path.constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(ReplacePhoto, WritesTheNewPhotoUnderTheSameNameAndPermissions) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    struct Case {
        QByteArray name;
        mode_t before, after;
    };
    // Only the owner's write bit is added: 0444 becomes 0644 and 0400 becomes 0600, while 0644 and
    // 0640 stay as they were. The \xE9 name is not UTF-8, so fileNameFromNative must round-trip it
    // to the same bytes.
    const Case cases[] = {
        {"Dupont Jean.jpg", 0644, 0644},
        {"P\xE9pin Jean.jpg", 0640, 0640}, // Windows-1252: written back under those bytes
        {"protégée.png", 0444, 0644},      // write-protected: writable by its owner after
        {"privée.jpg", 0400, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toPercentEncoding().constData());
        writeNative(folder + c.name, "old", c.before);
        ASSERT_TRUE(replacePhoto(fileNameFromNative(folder + c.name), writing("new photo")).ok());
        EXPECT_EQ(readNative(folder + c.name), "new photo");
        EXPECT_EQ(modeOf(folder + c.name), c.after);
        // Exactly one entry with these very bytes, so the photo was not written back under a
        // converted name.
        EXPECT_EQ(entriesOf(folder).count(c.name), 1);
    }
    // One entry per case and nothing more, so no temporary file is left beside the photos.
    EXPECT_EQ(entriesOf(folder).size(), qsizetype(std::size(cases))) << "nothing else written";
}

TEST(ReplacePhoto, ALinkIsFollowedAndStaysALink) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    writeNative(folder + "target.jpg", "old");
    // A relative link in the same folder; writing must go through it to target.jpg.
    ASSERT_EQ(::symlink("target.jpg", (folder + "link.jpg").constData()), 0);
    ASSERT_TRUE(replacePhoto(fileNameFromNative(folder + "link.jpg"), writing("new")).ok());
    struct stat info {};
    // lstat looks at the link itself, so this checks that the link was not replaced by a regular
    // file holding the new bytes.
    ASSERT_EQ(::lstat((folder + "link.jpg").constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readNative(folder + "target.jpg"), "new");
}

TEST(ReplacePhoto, AFailureLeavesThePhotoAndTheFolderAsTheyWere) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // Read-only on purpose: a success would add the owner's write bit, so an unchanged 0444 after
    // the failure shows that nothing was applied.
    writeNative(folder + "photo.jpg", "old", 0444);
    const QString photo = fileNameFromNative(folder + "photo.jpg");

    // The encoder fails half-way.
    const Result<void> failed = replacePhoto(photo, [](QIODevice& out) -> Result<void> {
        out.write("half");
        return Failure{QStringLiteral("le codeur s'est arrêté"), {}};
    });
    ASSERT_FALSE(failed.ok());
    // The message names the full path between French guillemets and carries the encoder's own
    // reason.
    EXPECT_TRUE(failed.error().message.contains(QStringLiteral("« ") + dir.path() +
                                                QStringLiteral("/photo.jpg »")))
        << failed.error().message.toStdString();
    EXPECT_TRUE(failed.error().message.contains(QStringLiteral("le codeur s'est arrêté")));
    EXPECT_EQ(readNative(folder + "photo.jpg"), "old");
    EXPECT_EQ(modeOf(folder + "photo.jpg"), 0444u) << "its protection untouched";
    // The half-written bytes went to no file left in the folder.
    EXPECT_EQ(entriesOf(folder), QList<QByteArray>{"photo.jpg"}) << "nothing left beside it";

    // Not a photo at all.
    ASSERT_EQ(::mkdir((folder + "dossier.jpg").constData(), 0755), 0);
    // A folder with a photo's name is refused, and so is a missing file; neither call leaves
    // anything behind, as the next check shows.
    EXPECT_FALSE(replacePhoto(fileNameFromNative(folder + "dossier.jpg"), writing("x")).ok());
    EXPECT_FALSE(replacePhoto(fileNameFromNative(folder + "absente.jpg"), writing("x")).ok());
    EXPECT_EQ(entriesOf(folder), (QList<QByteArray>{"dossier.jpg", "photo.jpg"}));
}
