// Writing a file beside its target and renaming it into place: replacing or never replacing,
// the permissions, links, failures that leave everything as it was, and leftovers of processes
// killed half-way.
#include "roster/writebeside.h"
#include "support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vizaro;

namespace {

// A missing or unreadable file reads as "<absent>", so it never equals any content a test expects,
// the empty one included.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// ASSERT_TRUE only leaves this helper on failure; the test itself goes on, and its later content
// checks report the missing file.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

mode_t modeOf(const QString& path) {
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    // Masking with 07777 keeps the permission bits and the setuid, setgid and sticky bits and
    // drops the file type; a failed stat leaves 0.
    return status.st_mode & 07777;
}

// Everything in the folder, hidden names too.
QStringList namesIn(const QString& folder) {
    // Hidden is needed because the files written beside a target start with a dot, as the leftover
    // names in the last test do.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

TEST(WriteBeside, ReplacesOrRefusesAsAskedAndLeavesNothingBeside) {
    struct Case {
        const char* name;
        bool present;
        bool replace;
        bool written;
    };
    // Only a present target with replace off is refused: it keeps "old" and fails at the Place
    // step with its message, while each other case ends holding "new".
    for (const Case& c :
         {Case{"new, replace", false, true, true}, Case{"new, never replace", false, false, true},
          Case{"present, replace", true, true, true},
          Case{"present, never replace", true, false, false}}) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("Pépin Jean.jpg"));
        if (c.present)
            write(target, "old");
        WriteBesideOptions options;
        options.replace = c.replace;
        const auto outcome = writeBytesBesideThenRename(target, "new", options);
        EXPECT_EQ(outcome.ok(), c.written) << c.name;
        EXPECT_EQ(contentOf(target), c.written ? QByteArray("new") : QByteArray("old")) << c.name;
        if (!c.written) {
            EXPECT_EQ(outcome.error().step, WriteBesideFailure::Step::Place) << c.name;
            EXPECT_EQ(outcome.error().message, QStringLiteral("le fichier existe déjà")) << c.name;
        }
        // Written or refused, the folder holds the target alone: nothing is left beside it.
        EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Pépin Jean.jpg")}) << c.name;
    }
}

TEST(WriteBeside, PermissionsOfANewFileOrOfTheReplacedOne) {
    QTemporaryDir dir;
    // A known umask of 022 keeps the runner's own umask from clearing bits of the expected 0644;
    // the old umask is put back at the end.
    const mode_t umask = ::umask(022);
    const QString fresh = dir.filePath(QStringLiteral("neuf.jpg"));
    ASSERT_TRUE(writeBytesBesideThenRename(fresh, "x", WriteBesideOptions{.mode = 0644}));
    EXPECT_EQ(modeOf(fresh), mode_t(0644));

    const QString locked = dir.filePath(QStringLiteral("protégée.jpg"));
    write(locked, "old");
    ::chmod(QFile::encodeName(locked).constData(), 0440);
    // keepReplacedPermissions copies the replaced file's mode, and ownerMayWrite adds the owner's
    // write bit to it: 0440 becomes 0640.
    ASSERT_TRUE(writeBytesBesideThenRename(
        locked, "new", WriteBesideOptions{.keepReplacedPermissions = true, .ownerMayWrite = true}));
    EXPECT_EQ(modeOf(locked), mode_t(0640)) << "the old permissions, writable by the owner";

    const QString kept = dir.filePath(QStringLiteral("gardée.jpg"));
    write(kept, "old");
    ::chmod(QFile::encodeName(kept).constData(), 0604);
    // Without ownerMayWrite the replaced file's mode 0604 is kept exactly.
    ASSERT_TRUE(writeBytesBesideThenRename(kept, "new",
                                           WriteBesideOptions{.keepReplacedPermissions = true}));
    EXPECT_EQ(modeOf(kept), mode_t(0604));
    ::umask(umask);
}

TEST(WriteBeside, ALinkIsFollowedOnlyWhenAsked) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    const QString link = dir.filePath(QStringLiteral("lien.jpg"));
    write(photo, "old");
    ASSERT_TRUE(QFile::link(photo, link));
    // With followLink the link's target is written and the link stays a link; by default the link
    // itself is replaced by a regular file and the photo keeps its content.
    ASSERT_TRUE(
        writeBytesBesideThenRename(link, "followed", WriteBesideOptions{.followLink = true}));
    EXPECT_EQ(contentOf(photo), QByteArray("followed"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    ASSERT_TRUE(writeBytesBesideThenRename(link, "replaced"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentOf(link), QByteArray("replaced"));
    EXPECT_EQ(contentOf(photo), QByteArray("followed"));
}

TEST(WriteBeside, FailuresLeaveTheTargetAsItWasAndNothingBeside) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("photo.jpg"));
    write(target, "old");

    // The content cannot be made: fill's own message.
    const auto refused = writeBesideThenRename(target, [](QFile& out) -> Result<void> {
        out.write("half");
        return Failure{QStringLiteral("encodage impossible"), {}};
    });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().step, WriteBesideFailure::Step::Fill);
    EXPECT_EQ(refused.error().message, QStringLiteral("encodage impossible"));

    // The disk refuses a byte half-way.
    {
        // Files are limited to 4 bytes while limit lives, so writing 100 fails as a Fill failure;
        // the limit ends with this block, before the next cases.
        const vizaro::testing::FileSizeLimit limit(4);
        const auto cut = writeBytesBesideThenRename(target, QByteArray(100, 'x'));
        ASSERT_FALSE(cut);
        EXPECT_EQ(cut.error().step, WriteBesideFailure::Step::Fill);
    }

    // A folder where the target should be.
    const QString folder = dir.filePath(QStringLiteral("dossier"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // A folder in the target's place fails at the Target step.
    const auto notAFile = writeBytesBesideThenRename(folder, "x");
    ASSERT_FALSE(notAFile);
    EXPECT_EQ(notAFile.error().step, WriteBesideFailure::Step::Target);

    // No folder to write in.
    const auto nowhere = writeBytesBesideThenRename(dir.filePath("absent/photo.jpg"), "x");
    ASSERT_FALSE(nowhere);
    EXPECT_EQ(nowhere.error().message, QStringLiteral("fichier ou dossier introuvable"));

    // After all four failures the target still holds "old" and nothing was left beside it.
    EXPECT_EQ(contentOf(target), QByteArray("old"));
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("photo.jpg")});
}

TEST(WriteBeside, RemovesWhatKilledProcessesLeftButNotWhatRunningOnesWrite) {
    QTemporaryDir dir;
    // A process that has ended: fork one and wait for it.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ::waitpid(gone, &status, 0);
    // Leftover names carry the pid of the process that wrote them: one that has ended, this one
    // and its parent. Only the ended one's file is removed, and only with removeLeftovers.
    const QString abandoned = dir.filePath(QStringLiteral(".vizaro-%1-photo.jpg-abc").arg(gone));
    const QString ours = dir.filePath(QStringLiteral(".vizaro-%1-autre.jpg-abc").arg(::getpid()));
    const QString parents =
        dir.filePath(QStringLiteral(".vizaro-%1-autre.jpg-abc").arg(::getppid()));
    for (const QString& leftover : {abandoned, ours, parents})
        write(leftover, "x");
    ASSERT_TRUE(writeBytesBesideThenRename(dir.filePath("photo.jpg"), "new"));
    EXPECT_TRUE(QFile::exists(abandoned)) << "only when asked";
    ASSERT_TRUE(writeBytesBesideThenRename(dir.filePath("photo.jpg"), "new",
                                           WriteBesideOptions{.removeLeftovers = true}));
    EXPECT_FALSE(QFile::exists(abandoned));
    EXPECT_TRUE(QFile::exists(ours));
    EXPECT_TRUE(QFile::exists(parents));
}

} // namespace
