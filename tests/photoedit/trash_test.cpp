// Moving photos to the trash by the freedesktop.org layout: created where missing, private, one
// .trashinfo per file, names that clash numbered, names that are not UTF-8 kept as they are.
#include "photoedit/trash.h"
#include "roster/nativenames.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizaro;

namespace {

// Sets an environment variable for one scope and undoes it on destruction: the old value is put
// back if the variable was set before, even if it was empty, and otherwise the variable is unset.
// Only the name pointer is kept, so the name must outlive the object, as the string literals used
// here do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// lstat, so a link counts as present even when it dangles; true whenever anything at all sits at
// the path.
bool nativeExists(const QByteArray& path) {
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0;
}

using vizaro::testing::readNative;
using vizaro::testing::writeNative;

} // namespace

TEST(MoveToTrash, CreatesTheTrashAndRecordsWhereEachPhotoCameFrom) {
    QTemporaryDir photos, data;
    // A fresh account: no data folder yet.
    const QByteArray dataHome = QFile::encodeName(data.path()) + "/new/share";
    const ScopedEnv env("XDG_DATA_HOME", dataHome);
    const QByteArray folder = QFile::encodeName(photos.path());

    struct Case {
        QByteArray name;        // native bytes
        QByteArray trashedName; // in Trash/files
    };
    // The third case's name is already in the trash, so the file becomes "Dupont Jean.2.jpg", with
    // the number before the extension; the fourth, the same path written again, gets .3. The \xE9
    // name is trashed under the same bytes.
    const Case cases[] = {
        {"Dupont Jean.jpg", "Dupont Jean.jpg"},
        {"P\xE9pin Jean.jpg", "P\xE9pin Jean.jpg"},   // Windows-1252, not UTF-8
        {"sub/Dupont Jean.jpg", "Dupont Jean.2.jpg"}, // the same name again
        {"sub/Dupont Jean.jpg", "Dupont Jean.3.jpg"},
        {"sans extension", "sans extension"},
    };
    QDir(photos.path()).mkdir(QStringLiteral("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.constData());
        const QByteArray path = folder + '/' + c.name;
        writeNative(path, "photo " + c.name);
        const Result<void> moved = moveToTrash(fileNameFromNative(path));
        ASSERT_TRUE(moved.ok()) << moved.error().message.toStdString();
        EXPECT_FALSE(nativeExists(path));
        EXPECT_EQ(readNative(dataHome + "/Trash/files/" + c.trashedName), "photo " + c.name);
        const QByteArray info =
            readNative(dataHome + "/Trash/info/" + c.trashedName + ".trashinfo");
        // Path is the absolute path percent-encoded with only '/' left as it is, so a space
        // becomes %20 and the byte \xE9 becomes %E9.
        EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + path.toPercentEncoding("/") +
                                    "\nDeletionDate="))
            << info.constData();
        // DeletionDate is a local date and time to the second with no zone, followed by one
        // newline that ends the file.
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"))
                        .match(QString::fromLatin1(info))
                        .hasMatch())
            << info.constData();
    }
    // Each folder the move had to create is private to the user, mode 0700.
    for (const QByteArray& made : {QByteArray("/new"), QByteArray("/new/share/Trash"),
                                   QByteArray("/new/share/Trash/files")}) {
        struct stat info {};
        ASSERT_EQ(::stat((QFile::encodeName(data.path()) + made).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made.constData();
    }
}

TEST(MoveToTrash, WithoutADataFolderTheTrashIsUnderHome) {
    QTemporaryDir photos, home;
    // A relative XDG_DATA_HOME is ignored, so the trash falls back to HOME/.local/share/Trash.
    const ScopedEnv noDataHome("XDG_DATA_HOME", "relative/is/ignored");
    const ScopedEnv env("HOME", QFile::encodeName(home.path()));
    const QString photo = QDir(photos.path()).filePath(QStringLiteral("a.png"));
    writeNative(QFile::encodeName(photo), "png");
    ASSERT_TRUE(moveToTrash(photo));
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral(".local/share/Trash/files/a.png"))));
    EXPECT_TRUE(
        QFile::exists(home.filePath(QStringLiteral(".local/share/Trash/info/a.png.trashinfo"))));
}

TEST(MoveToTrash, AMissingPhotoIsRefusedInFrench) {
    QTemporaryDir photos, data;
    const ScopedEnv env("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const Result<void> moved =
        moveToTrash(QDir(photos.path()).filePath(QStringLiteral("absente.jpg")));
    // Result tests false on failure, the same as ok() returning false.
    ASSERT_FALSE(moved);
    EXPECT_TRUE(moved.error().message.startsWith(QStringLiteral("L'image « ")))
        << moved.error().message.toStdString();
    // Nothing in the trash for a photo that was refused.
    EXPECT_FALSE(QDir(data.path()).exists(QStringLiteral("Trash/files/absente.jpg")));
}

// The trash at the top of another disk: the administrator's shared .Trash (a real folder with
// the sticky bit) holds a folder per user; without one that can be trusted, the user's own
// .Trash-<uid>. Either is made with its files/ and info/, private to the user.
TEST(DiskTrash, IsTheSharedTrashsUserFolderOrTheUsersOwn) {
    // The uid in decimal, as it appears in the folder names.
    const QByteArray uid = QByteArray::number(uint(::getuid()));
    struct Case {
        const char* what;
        const char* sharedTrash; // what .Trash is: "" none, "sticky", "plain", "link", "file"
        QByteArray trash;        // expected, under the top
    };
    // Only a real folder carrying the sticky bit counts as the shared trash; one without the bit,
    // a link (even to a sticky folder) or a file all lead to the user's own .Trash-uid.
    const Case cases[] = {
        {"no shared trash", "", "/.Trash-" + uid},
        {"a shared trash", "sticky", "/.Trash/" + uid},
        {"a shared trash without the sticky bit", "plain", "/.Trash-" + uid},
        {"a link to a shared trash", "link", "/.Trash-" + uid},
        {"a file named .Trash", "file", "/.Trash-" + uid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir disk, elsewhere;
        const QByteArray top = QFile::encodeName(disk.path());
        const QByteArray shared = top + "/.Trash";
        const QByteArray kind = c.sharedTrash;
        if (kind == "sticky" || kind == "plain") {
            // mkdir's mode passes through the umask, so chmod then sets the exact bits each case
            // needs.
            ASSERT_EQ(::mkdir(shared.constData(), 0777), 0);
            ASSERT_EQ(::chmod(shared.constData(), kind == "sticky" ? 01777 : 0777), 0);
        } else if (kind == "link") {
            const QByteArray target = QFile::encodeName(elsewhere.path()) + "/Trash";
            ASSERT_EQ(::mkdir(target.constData(), 0777), 0);
            ASSERT_EQ(::chmod(target.constData(), 01777), 0);
            // The target is itself a sticky folder, so only its being a link is what rules it out.
            ASSERT_EQ(::symlink(target.constData(), shared.constData()), 0);
        } else if (kind == "file") {
            writeNative(shared, "not a folder");
        }

        const QByteArray trash = diskTrashFolder(top);
        EXPECT_EQ(trash, top + c.trash);
        // lstat, so each of the three must be a real folder rather than a link, with exactly mode
        // 0700.
        for (const QByteArray& made : {trash, trash + "/files", trash + "/info"}) {
            struct stat info {};
            ASSERT_EQ(::lstat(made.constData(), &info), 0) << made.constData();
            EXPECT_TRUE(S_ISDIR(info.st_mode)) << made.constData();
            EXPECT_EQ(info.st_mode & 07777, 0700u) << made.constData();
        }
        // Asked again, the same trash, as it is.
        EXPECT_EQ(diskTrashFolder(top), trash);
        // The folder behind the link stays empty, so nothing was created by following it.
        if (kind == "link")
            EXPECT_TRUE(QDir(elsewhere.filePath(QStringLiteral("Trash"))).isEmpty())
                << "nothing made through the link";
    }
}
