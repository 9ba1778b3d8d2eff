// `vizaro import` seen from outside: a phone's photos named after the roster in the order they
// were taken, nothing written when the counts differ, usage errors.
#include "board/imagecodecs.h"
#include "cli/commandline.h"
#include "support/files.h"
#include "support/phonephotos.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <sys/time.h>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

void setModified(const QString& path, qint64 seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

QImage solid(QRgb colour) {
    QImage picture(24, 32, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A picture no encoder can make small: a lossless WebP of it is larger than a file's head.
QImage noise(int width, int height) {
    std::mt19937 random(7);
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, random() | 0xFF000000u);
    return picture;
}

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

// A name that is not UTF-8 (Windows-1252, from an old archive) is imported under its very bytes,
// from a folder given or as a file of the folder; a --to folder that does not exist is made.
TEST_F(ImportCommand, PhotosNamedInWindows1252AreImportedUnderTheirOwnName) {
    const QByteArray phone = QFile::encodeName(dir.filePath("phone")) + '/';
    const QByteArray jpeg = readAll(dir.filePath("phone/IMG_0002.jpg"));
    writeNative(phone + "P\xE9pin.jpg", jpeg);
    const timeval last[2] = {{2'000'000'300, 0}, {2'000'000'300, 0}};
    ASSERT_EQ(::utimes((phone + "P\xE9pin.jpg").constData(), last), 0);
    const QString target = dir.filePath("nouvelle/classe");
    const RunResult dry = runVizaro({"import", "--dry-run", "--to", target, dir.filePath("phone")});
    EXPECT_EQ(dry.exitCode, kExitDone) << dry.err.toStdString();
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
    writeAll(dir.filePath("phone/vide.jpg"), {});
    writeAll(dir.filePath("phone/casse.heic"), QByteArray("\0\0\0\x18"
                                                          "ftypheic\0\0\0\0mif1heic",
                                                          24) +
                                                   QByteArray(200, '\x7f'));
    const RunResult run = import({});
    EXPECT_EQ(run.exitCode, kExitRefused) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("vide.jpg"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("casse.heic"))) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath("classe")).entryList(QDir::Files, QDir::Name),
              (QStringList{"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.png"}));

    writeAll(dir.filePath("fichier"), "pas un dossier");
    const RunResult blocked = runVizaro(
        {"import", "--to", dir.filePath("fichier/classe"), dir.filePath("phone/IMG_0001.jpg")});
    EXPECT_EQ(blocked.exitCode, kExitCannotWrite);
    EXPECT_TRUE(blocked.err.contains(QStringLiteral("n'est pas un dossier")))
        << blocked.err.toStdString();

    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QDir(dir.path()).mkdir("fermee");
    QFile::setPermissions(dir.filePath("fermee"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const RunResult locked =
        runVizaro({"import", "--to", dir.filePath("fermee"), dir.filePath("phone/IMG_0001.jpg")});
    EXPECT_EQ(locked.exitCode, kExitCannotWrite);
    EXPECT_TRUE(locked.err.contains(QStringLiteral("permission refusée")))
        << locked.err.toStdString();
}

// A phone's HEIC and WebP photos are taken in the order of the dates in their EXIF blocks, not in
// the order of their names nor of their files' times: the k-th photo taken is the k-th pupil.
// The date of a WebP lies after its picture, here further than the first 256 KB of the file.
TEST_F(ImportCommand, PhonePhotosAreTakenInTheOrderOfTheirExifDates) {
    const QString phone = dir.filePath("phone");
    QDir(phone).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(phone));
    const QByteArray heic = heicBytes(solid(qRgb(200, 40, 40)));
    if (heic.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 modified;
    } photos[] = {
        // Taken in the order IMG_0004, IMG_0001, IMG_0003, IMG_0002; their files' times say the
        // reverse, their names another order still.
        {"IMG_0001.webp",
         webpBytes(noise(400, 400), tiffTakenAt("2026:09:02 08:31:00"), /*lossless=*/true),
         2'000'000'300},
        {"IMG_0002.heic", heicBytes(solid(qRgb(40, 200, 40)), tiffTakenAt("2026:09:02 08:33:00")),
         2'000'000'100},
        {"IMG_0003.webp", webpBytes(solid(qRgb(40, 40, 200)), tiffTakenAt("2026:09:02 08:32:00")),
         2'000'000'200},
        {"IMG_0004.heic", heicBytes(solid(qRgb(200, 200, 40)), tiffTakenAt("2026:09:02 08:30:00")),
         2'000'000'400},
    };
    ASSERT_GT(photos[0].bytes.size(), 256 * 1024);
    for (const auto& photo : photos) {
        const QString path = QDir(phone).filePath(QString::fromLatin1(photo.name));
        ASSERT_FALSE(photo.bytes.isEmpty()) << photo.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photo.bytes);
        file.close();
        setModified(path, photo.modified);
    }
    QFile roster(dir.filePath(QStringLiteral("quatre.csv")));
    ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
    roster.write("ARNAUD;Léo\nBLANC;Inès\nCOLIN;Hugo\nDAVID;Nina\n");
    roster.close();

    const auto source = [&](const char* name) {
        return QDir(phone).filePath(QString::fromLatin1(name));
    };
    const auto target = [&](const char* name) {
        return dir.filePath(QStringLiteral("classe/") + QString::fromUtf8(name));
    };
    const RunResult dry = import({"--roster", roster.fileName(), "--dry-run"});
    EXPECT_EQ(dry.exitCode, kExitDone) << dry.err.toStdString();
    EXPECT_EQ(dry.out, source("IMG_0004.heic") + u'\t' + target("ARNAUD Léo.jpg") + u'\n' +
                           source("IMG_0001.webp") + u'\t' + target("BLANC Inès.jpg") + u'\n' +
                           source("IMG_0003.webp") + u'\t' + target("COLIN Hugo.jpg") + u'\n' +
                           source("IMG_0002.heic") + u'\t' + target("DAVID Nina.jpg") + u'\n');

    // Written: each pupil's photo is the one taken in their turn.
    const RunResult run = import({"--roster", roster.fileName()});
    EXPECT_EQ(run.exitCode, kExitDone) << run.err.toStdString();
    const struct {
        const char* name;
        QRgb colour; // 0: the noise
    } imported[] = {{"ARNAUD Léo.jpg", qRgb(200, 200, 40)},
                    {"BLANC Inès.jpg", 0},
                    {"COLIN Hugo.jpg", qRgb(40, 40, 200)},
                    {"DAVID Nina.jpg", qRgb(40, 200, 40)}};
    for (const auto& photo : imported) {
        SCOPED_TRACE(photo.name);
        const Result<QImage> picture = decodePhotoFile(target(photo.name));
        ASSERT_TRUE(picture.ok());
        if (photo.colour == 0) {
            EXPECT_EQ(picture->size(), QSize(400, 400));
            continue;
        }
        EXPECT_EQ(picture->size(), QSize(24, 32));
        const QRgb middle = picture->pixel(12, 16);
        EXPECT_NEAR(qRed(middle), qRed(photo.colour), 12);
        EXPECT_NEAR(qGreen(middle), qGreen(photo.colour), 12);
        EXPECT_NEAR(qBlue(middle), qBlue(photo.colour), 12);
    }
}

// Names that differ only in case are one name to the desktop's file systems (a memory card, a
// shared folder): two photos of such names never get names that differ only in case.
TEST_F(ImportCommand, NamesThatDifferOnlyInCaseAreNumbered) {
    const QString phone = dir.filePath("phone");
    QDir(phone).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(phone));
    const struct {
        const char* name;
        qint64 modified;
    } photos[] = {{"Dupont.jpg", 2'000'000'000},
                  {"DUPONT.JPG", 2'000'000'100},
                  {"dupont.jpeg", 2'000'000'200}};
    for (const auto& photo : photos) {
        const QString path = QDir(phone).filePath(QString::fromLatin1(photo.name));
        ASSERT_TRUE(encodeJpegFile(solid(qRgb(90, 90, 90)), path, 90).ok());
        setModified(path, photo.modified);
    }
    const RunResult dry = import({"--dry-run"});
    EXPECT_EQ(dry.exitCode, kExitDone) << dry.err.toStdString();
    EXPECT_EQ(dry.out,
              QStringLiteral("%1\t%2\n%3\t%4\n%5\t%6\n")
                  .arg(QDir(phone).filePath("Dupont.jpg"), dir.filePath("classe/Dupont.jpg"),
                       QDir(phone).filePath("DUPONT.JPG"), dir.filePath("classe/DUPONT (2).jpg"),
                       QDir(phone).filePath("dupont.jpeg"), dir.filePath("classe/dupont (3).jpg")));
    const RunResult run = import({});
    EXPECT_EQ(run.exitCode, kExitDone) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.filePath("classe")).entryList(QDir::Files, QDir::Name),
              (QStringList{"DUPONT (2).jpg", "Dupont.jpg", "dupont (3).jpg"}));

    // Nor does a photo get the name of one already in the folder but for its case.
    const RunResult again = runVizaro({"import", "--dry-run", "--to", dir.filePath("classe"),
                                       QDir(phone).filePath("DUPONT.JPG")});
    EXPECT_EQ(again.out,
              QStringLiteral("%1\t%2\n")
                  .arg(QDir(phone).filePath("DUPONT.JPG"), dir.filePath("classe/DUPONT (4).jpg")))
        << "DUPONT.jpg is taken by Dupont.jpg, DUPONT (3).jpg by dupont (3).jpg";
}
