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
        EXPECT_TRUE(info.startsWith("[Trash Info]\nPath=" + path.toPercentEncoding("/") +
                                    "\nDeletionDate="))
            << info.constData();
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"))
                        .match(QString::fromLatin1(info))
                        .hasMatch())
            << info.constData();
    }
    for (const QByteArray& made : {QByteArray("/new"), QByteArray("/new/share/Trash"),
                                   QByteArray("/new/share/Trash/files")}) {
        struct stat info {};
        ASSERT_EQ(::stat((QFile::encodeName(data.path()) + made).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made.constData();
    }
}

TEST(MoveToTrash, WithoutADataFolderTheTrashIsUnderHome) {
    QTemporaryDir photos, home;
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
    ASSERT_FALSE(moved);
    EXPECT_TRUE(moved.error().message.startsWith(QStringLiteral("L'image « ")))
        << moved.error().message.toStdString();
    EXPECT_FALSE(QDir(data.path()).exists(QStringLiteral("Trash/files/absente.jpg")));
}
