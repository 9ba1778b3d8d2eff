// `vizaro import` seen from outside: a phone's photos named after the roster in the order they
// were taken, nothing written when the counts differ, usage errors.
#include "app/commandline.h"
#include "board/imagecodecs.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/time.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

class ImportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        for (const char* folder : {"phone", "classe"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
        // Taken in the order IMG_0002, IMG_0001, IMG_0003 (their files' times).
        QImage picture(24, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        const struct {
            const char* name;
            qint64 time;
        } photos[] = {{"IMG_0001.jpg", 2'000'000'100},
                      {"IMG_0002.jpg", 2'000'000'000},
                      {"IMG_0003.png", 2'000'000'200}};
        for (const auto& photo : photos) {
            const QString path = dir.filePath(QStringLiteral("phone/") + photo.name);
            ASSERT_TRUE(photo.name[9] == 'p' ? encodePngFile(picture, path).ok()
                                             : encodeJpegFile(picture, path, 90).ok());
            const timeval times[2] = {{photo.time, 0}, {photo.time, 0}};
            ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
        }
        QFile roster(dir.filePath(QStringLiteral("classe.csv")));
        ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
        roster.write("MARTIN;Zoé\nDUPONT;Jean\nBERNARD;Léa\n");
    }
    RunResult import(const QStringList& more) {
        return runVizaro(QStringList{"import", "--to", dir.filePath("classe")} + more +
                         QStringList{dir.filePath("phone")});
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ImportCommand, NamesThePhotosAfterTheRosterInTheOrderTheyWereTaken) {
    const RunResult dry = import({"--roster", dir.filePath("classe.csv"), "--dry-run"});
    EXPECT_EQ(dry.exitCode, kExitDone) << dry.err.toStdString();
    EXPECT_EQ(dry.out,
              QStringLiteral("%1\t%4\n%2\t%5\n%3\t%6\n")
                  .arg(dir.filePath("phone/IMG_0002.jpg"), dir.filePath("phone/IMG_0001.jpg"),
                       dir.filePath("phone/IMG_0003.png"), dir.filePath("classe/BERNARD Léa.jpg"),
                       dir.filePath("classe/DUPONT Jean.jpg"),
                       dir.filePath("classe/MARTIN Zoé.png")));
    EXPECT_TRUE(QDir(dir.filePath("classe")).isEmpty());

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

    EXPECT_EQ(runVizaro({"import", dir.filePath("phone")}).exitCode, kExitUsage) << "no --to";
}
