// `vizaro import` seen from outside: a phone's photos named after the roster in the order they
// were taken, nothing written when the counts differ, usage errors.
#include "app/commandline.h"
#include "board/imagecodecs.h"
#include "support/files.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

// Each test gets a fresh temporary folder with three small photos in "phone", an empty "classe"
// folder and a three-row roster. import() then runs the built program on that folder.
class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests run the binary named by VIZARO_BINARY through runVizaro, so without it there
        // is nothing to run and the suite is skipped rather than failed.
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        // The tests check that "classe" is still empty after a dry run or a refusal, so it must
        // exist before any run.
        for (const char* folder : {"phone", "classe"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
        // Taken in the order IMG_0002, IMG_0001, IMG_0003 (their files' times).
        QImage picture(24, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        // Times are seconds since the epoch: IMG_0002 at 2 000 000 000 is earliest, IMG_0001 comes
        // 100 s later and IMG_0003 another 100 s after that.
        const struct {
            const char* name;
            qint64 time;
        } photos[] = {{"IMG_0001.jpg", 2'000'000'100},
                      {"IMG_0002.jpg", 2'000'000'000},
                      {"IMG_0003.png", 2'000'000'200}};
        for (const auto& photo : photos) {
            const QString path = dir.filePath(QStringLiteral("phone/") + photo.name);
            // Index 9 is the first letter of the extension in these eleven-character names
            // ("IMG_0003.png"), so 'p' picks the PNG encoder and the two .jpg names get JPEG at
            // quality 90.
            ASSERT_TRUE(photo.name[9] == 'p' ? encodePngFile(picture, path).ok()
                                             : encodeJpegFile(picture, path, 90).ok());
            // Access and modification times are set to the same value, the one the import orders
            // the photos by.
            const timeval times[2] = {{photo.time, 0}, {photo.time, 0}};
            ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
        }
        QFile roster(dir.filePath(QStringLiteral("classe.csv")));
        ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
        // Three rows for three photos. Sorted by family name they run BERNARD, DUPONT, MARTIN, the
        // order the targets below are given in.
        roster.write("MARTIN;Zoé\nDUPONT;Jean\nBERNARD;Léa\n");
    }
    // `more` goes between the target folder and the phone folder, so options such as --roster or
    // --dry-run always come before the source.
    RunResult import(const QStringList& more) {
        return runVizaro(QStringList{"import", "--to", dir.filePath("classe")} + more +
                         QStringList{dir.filePath("phone")});
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportCommand, NamesThePhotosAfterTheRosterInTheOrderTheyWereTaken) {
    // The dry run prints one tab-separated line per photo, source then target, and must leave
    // "classe" empty.
    const RunResult dry = import({"--roster", dir.filePath("classe.csv"), "--dry-run"});
    EXPECT_EQ(dry.exitCode, kExitDone) << dry.err.toStdString();
    // Traced: the earliest photo IMG_0002 goes to BERNARD Léa, IMG_0001 to DUPONT Jean, and
    // IMG_0003 keeps its .png extension under MARTIN Zoé.
    EXPECT_EQ(dry.out,
              QStringLiteral("%1\t%4\n%2\t%5\n%3\t%6\n")
                  .arg(dir.filePath("phone/IMG_0002.jpg"), dir.filePath("phone/IMG_0001.jpg"),
                       dir.filePath("phone/IMG_0003.png"), dir.filePath("classe/BERNARD Léa.jpg"),
                       dir.filePath("classe/DUPONT Jean.jpg"),
                       dir.filePath("classe/MARTIN Zoé.png")));
    EXPECT_TRUE(QDir(dir.filePath("classe")).isEmpty());

    // Rows 1-2 give two names for three photos, so the run is refused with the expected count.
    const RunResult refused = import({"--roster", dir.filePath("classe.csv"), "--rows", "1-2"});
    EXPECT_EQ(refused.exitCode, kExitRefused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Nombre d'images attendues : 2")));
    EXPECT_TRUE(QDir(dir.filePath("classe")).isEmpty()) << "nothing written";

    const RunResult run = import({"--roster", dir.filePath("classe.csv")});
    EXPECT_EQ(run.exitCode, kExitDone) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath("classe")).entryList(QDir::Files, QDir::Name),
              (QStringList{"BERNARD Léa.jpg", "DUPONT Jean.jpg", "MARTIN Zoé.png"}));

    // The board takes the class folder as it is: everyone paired with their photo by name.
    const RunResult board = runVizaro({"generate", "--roster", dir.filePath("classe.csv"),
                                       "--photos", dir.filePath("classe"), "--output",
                                       dir.filePath("classe.pdf"), "--pair-by-name", "--dry-run"});
    EXPECT_EQ(board.exitCode, kExitDone) << board.err.toStdString();
    EXPECT_TRUE(board.err.isEmpty()) << board.err.toStdString();
    EXPECT_TRUE(board.out.contains(QStringLiteral("MARTIN Zoé.png"))) << board.out.toStdString();

    // With --to left out, even a valid photo folder gives a usage error.
    EXPECT_EQ(runVizaro({"import", dir.filePath("phone")}).exitCode, kExitUsage) << "no --to";
}

// A name that is not UTF-8 (Windows-1252, from an old archive) is imported under its very bytes,
// from a folder given or as a file of the folder; a --to folder that does not exist is made.
TEST_F(ImportCommand, PhotosNamedInWindows1252AreImportedUnderTheirOwnName) {
    // The path is kept as bytes from encodeName, so the non-UTF-8 byte in the name reaches the
    // file system as it stands rather than re-encoded.
    const QByteArray phone = QFile::encodeName(dir.filePath("phone")) + '/';
    const QByteArray jpeg = readAll(dir.filePath("phone/IMG_0002.jpg"));
    writeNative(phone + "P\xE9pin.jpg", jpeg);
    // This time is 100 s after IMG_0003, so this file is taken last and its line ends the dry-run
    // output.
    const timeval last[2] = {{2'000'000'300, 0}, {2'000'000'300, 0}};
    ASSERT_EQ(::utimes((phone + "P\xE9pin.jpg").constData(), last), 0);
    const QString target = dir.filePath("nouvelle/classe");
    // Without --roster the photos keep their own names. The target sits inside a folder that does
    // not exist yet.
    const RunResult dry = runVizaro({"import", "--dry-run", "--to", target, dir.filePath("phone")});
    EXPECT_EQ(dry.exitCode, kExitDone) << dry.err.toStdString();
    // The dry run prints the name readably, while the file written below is checked under its raw
    // bytes.
    EXPECT_TRUE(dry.out.endsWith(QStringLiteral("/phone/Pépin.jpg\t%1/Pépin.jpg\n").arg(target)))
        << "taken last: " << dry.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target)) << "a dry run makes no folder";

    const RunResult run = runVizaro({"import", "--to", target, dir.filePath("phone")});
    EXPECT_EQ(run.exitCode, kExitDone) << run.err.toStdString();
    const QByteArray made = QFile::encodeName(target) + '/';
    EXPECT_EQ(entriesOf(made),
              (QList<QByteArray>{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.png", "P\xE9pin.jpg"}));
    EXPECT_EQ(readNative(made + "P\xE9pin.jpg"), jpeg.left(4096));
}

// A photo that cannot be read is refused (1) and named; the others are imported. A folder that
// cannot be made or written is the output's fault (3), said in French.
TEST_F(ImportCommand, UnreadablePhotosAreRefusedUnwritableFoldersCannotBeWritten) {
    // An empty .jpg and a file holding only an HEIC header followed by filler bytes: neither can
    // be decoded.
    writeAll(dir.filePath("phone/vide.jpg"), {});
    writeAll(dir.filePath("phone/casse.heic"), QByteArray("\0\0\0\x18"
                                                          "ftypheic\0\0\0\0mif1heic",
                                                          24) +
                                                   QByteArray(200, '\x7f'));
    const RunResult run = import({});
    // The run is refused for the two unreadable files, yet the three good photos are still copied
    // under their own names since no roster is given.
    EXPECT_EQ(run.exitCode, kExitRefused) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("vide.jpg"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("casse.heic"))) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath("classe")).entryList(QDir::Files, QDir::Name),
              (QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.png"}));

    // A plain file where a folder is needed makes "fichier/classe" impossible to create, which
    // counts as an output error.
    writeAll(dir.filePath("fichier"), "pas un dossier");
    const RunResult blocked = runVizaro(
        {"import", "--to", dir.filePath("fichier/classe"), dir.filePath("phone/IMG_0001.jpg")});
    EXPECT_EQ(blocked.exitCode, kExitCannotWrite);
    EXPECT_TRUE(blocked.err.contains(QStringLiteral("n'est pas un dossier")))
        << blocked.err.toStdString();

    // Root writes despite missing permissions, so the last check could not fail and is skipped
    // instead.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QDir(dir.path()).mkdir("fermee");
    // The owner may read and enter the folder but not write in it.
    QFile::setPermissions(dir.filePath("fermee"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const RunResult locked =
        runVizaro({"import", "--to", dir.filePath("fermee"), dir.filePath("phone/IMG_0001.jpg")});
    EXPECT_EQ(locked.exitCode, kExitCannotWrite);
    EXPECT_TRUE(locked.err.contains(QStringLiteral("permission refusée")))
        << locked.err.toStdString();
}
