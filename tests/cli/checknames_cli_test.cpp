// `vizaro generate --check-names` seen from outside: the built program is run (VIZARO_BINARY)
// without any display on a roster and photos written by the test; what it prints on stdout and
// stderr, its exit status and the board it writes are checked.
#include "board/imagecodecs.h"
#include "cli/commandline.h"
#include "roster/nativenames.h"
#include "support/runvizaro.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

// Three people, sorted ascending: DUPONT, DURAND, MARTIN. The photos, in natural order:
// «DUPONT Jean.jpg», «IMG_0042.jpg», «MARTIN Léa.jpg». In ascending order every named photo
// goes to its own person; in descending order both named photos go to the other one.
class CheckNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("photos")));
        writeRoster(QStringLiteral("MARTIN;Léa\r\nDUPONT;Jean\r\nDURAND;Dan\r\n"));
        for (const char* name : {"DUPONT Jean.jpg", "IMG_0042.jpg", "MARTIN Léa.jpg"})
            writePhoto(QString::fromUtf8(name));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void writeRoster(const QString& text) {
        QFile file(path(QStringLiteral("roster.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // A small JPEG under `name` (which may hold escaped bytes) in the photo folder.
    void writePhoto(const QString& name) {
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer jpeg;
        ASSERT_TRUE(jpeg.open(QIODevice::WriteOnly));
        ASSERT_TRUE(encodeJpeg(image, jpeg, 90).ok());
        const QByteArray native = toNativePath(path(QStringLiteral("photos/") + name));
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << native.toStdString();
        const QByteArray bytes = jpeg.data();
        const bool written = ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
        ::close(fd);
        ASSERT_TRUE(written);
    }

    RunResult generate(const QStringList& more) {
        return runVizaro(
            QStringList{"generate", "--roster", path("roster.csv"), "--photos", path("photos")} +
            more);
    }

    static QByteArray contents(const QString& file) {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

const QString kSwappedPairs = QStringLiteral("DUPONT Jean.jpg\tMARTIN\tLéa\n"
                                             "MARTIN Léa.jpg\tDUPONT\tJean\n");
const QString kSwappedWarnings =
    QStringLiteral("vizaro generate : la photo « DUPONT Jean.jpg » semble ne pas correspondre "
                   "à « MARTIN Léa »\n"
                   "vizaro generate : la photo « MARTIN Léa.jpg » semble ne pas correspondre "
                   "à « DUPONT Jean »\n");

} // namespace

// Alone, the check writes nothing, lists the suspect pairs on stdout and says by its status
// whether there is one.
TEST_F(CheckNamesTest, AloneListsSuspectPairsAndExitsWithFourWhenThereIsOne) {
    const QString refused = QStringLiteral("Nombre d'images attendues : 2\nNombre d'images "
                                           "trouvées : 3\n\nCorrigez le problème puis "
                                           "recommencez.\n");
    const struct {
        QStringList options;
        int exitCode;
        QString out;
        QString err;
    } cases[] = {
        {{"--check-names"}, kExitDone, QString(), QString()},
        {{"--check-names", "--descending"}, kExitSuspectPairs, kSwappedPairs, QString()},
        {{"--descending", "--check-names", "--ignore-first-name"},
         kExitSuspectPairs,
         QStringLiteral("DUPONT Jean.jpg\tMARTIN\t\nMARTIN Léa.jpg\tDUPONT\t\n"),
         QString()},
        // Two rows for three photos: refused before any pairing, as generation refuses.
        {{"--check-names", "--descending", "--rows", "2-3"}, kExitRefused, QString(), refused},
        {{"--check-names", "--no-sort"},
         kExitSuspectPairs,
         QStringLiteral("DUPONT Jean.jpg\tMARTIN\tLéa\nMARTIN Léa.jpg\tDURAND\tDan\n"),
         QString()},
    };
    for (const auto& c : cases) {
        const RunResult run = generate(c.options);
        const std::string context = c.options.join(u' ').toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << context << "\n" << run.err.toStdString();
        EXPECT_EQ(run.out, c.out) << context;
        EXPECT_EQ(run.err, c.err) << context;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"roster.csv"});
    EXPECT_EQ(QDir(path("photos")).entryList(QDir::Files).size(), 3);
}

// Beside a dry run or a real output, the check only adds warnings on stderr: stdout, the status
// and the board are those of the same run without it.
TEST_F(CheckNamesTest, BesideAnotherRunItOnlyAddsWarnings) {
    const struct {
        QStringList options;
        QString err;
    } cases[] = {
        {{"--dry-run"}, QString()},
        {{"--dry-run", "--descending"}, kSwappedWarnings},
        {{"--output", "board.png", "--descending"}, kSwappedWarnings},
        {{"--output", "board.png"}, QString()},
        {{"--output", "board.pdf", "--descending", "--dry-run"}, kSwappedWarnings},
    };
    for (const auto& c : cases) {
        QStringList options = c.options;
        const qsizetype output = options.indexOf(QStringLiteral("--output"));
        if (output >= 0)
            options[output + 1] = path(options[output + 1]);
        const std::string context = c.options.join(u' ').toStdString();

        const RunResult plain = generate(options);
        const QByteArray plainBoard = output >= 0 ? contents(options[output + 1]) : QByteArray();
        if (output >= 0)
            QFile::remove(options[output + 1]);
        const RunResult checked = generate(options + QStringList{"--check-names"});
        const QByteArray checkedBoard = output >= 0 ? contents(options[output + 1]) : QByteArray();

        EXPECT_EQ(plain.exitCode, kExitDone) << context << plain.err.toStdString();
        EXPECT_EQ(plain.err, QString()) << context;
        EXPECT_EQ(checked.exitCode, plain.exitCode) << context;
        EXPECT_EQ(checked.out, plain.out) << context;
        EXPECT_EQ(checked.err, c.err) << context;
        EXPECT_EQ(checkedBoard, plainBoard) << context;
        if (output >= 0 && !options.contains(QStringLiteral("--dry-run"))) {
            EXPECT_FALSE(checkedBoard.isEmpty()) << context;
        }
    }
}

// A photo named in Windows-1252 is compared, and shown, by the letters its bytes stand for.
TEST_F(CheckNamesTest, NamesThatAreNotUtf8AreReadAsTheirLetters) {
    for (const char* name : {"DUPONT Jean.jpg", "IMG_0042.jpg", "MARTIN Léa.jpg"})
        ASSERT_TRUE(QFile::remove(path(QStringLiteral("photos/") + QString::fromUtf8(name))));
    writePhoto(fileNameFromNative("P\xC9PIN Louis.jpg"));
    const struct {
        const char* roster;
        int exitCode;
        const char* out;
    } cases[] = {
        {"PÉPIN;Louis\n", kExitDone, ""},
        {"Pepin;Louis\n", kExitDone, ""},
        {"PAPIN;Louis\n", kExitSuspectPairs, "PÉPIN Louis.jpg\tPAPIN\tLouis\n"},
    };
    for (const auto& c : cases) {
        writeRoster(QString::fromUtf8(c.roster));
        const RunResult run = generate({"--check-names"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.roster << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromUtf8(c.out)) << c.roster;
    }
}

TEST_F(CheckNamesTest, HelpTellsTheOptionAndItsExitStatus) {
    const RunResult command = runVizaro({"generate", "--help"});
    EXPECT_EQ(command.exitCode, 0);
    EXPECT_TRUE(command.out.contains(QStringLiteral("\n  --check-names  ")));
    EXPECT_TRUE(command.out.contains(QStringLiteral("\n  4  --check-names seul")));
    const RunResult general = runVizaro({"--help"});
    EXPECT_EQ(general.exitCode, 0);
    EXPECT_TRUE(general.out.contains(QStringLiteral("--check-names")));
    EXPECT_TRUE(general.out.contains(QStringLiteral("4 associations douteuses")));
}

// Paired by name, the order of the list no longer matters: each name finds its photo, the person
// without one and the photo without a person are named on stderr, and the board is made though
// the counts agree by chance only.
TEST_F(CheckNamesTest, PairedByNameEveryNameFindsItsPhotoInAnyOrder) {
    const QString pairs = QStringLiteral("MARTIN Léa.jpg\tMARTIN\tLéa\n"
                                         "-\tDURAND\tDan\n"
                                         "DUPONT Jean.jpg\tDUPONT\tJean\n");
    const QString leftOver = QStringLiteral("Sans photo : DURAND Dan\n"
                                            "Photo sans personne : IMG_0042.jpg\n");
    const RunResult dry = generate({"--descending", "--pair-by-name", "--dry-run"});
    EXPECT_EQ(dry.exitCode, kExitDone);
    EXPECT_TRUE(dry.out.startsWith(pairs)) << dry.out.toStdString();
    EXPECT_EQ(dry.err, leftOver);

    writeRoster(QStringLiteral("MARTIN;Léa\r\nDUPONT;Jean\r\nDURAND;Dan\r\nBERNARD;Paul\r\n"));
    const RunResult run =
        generate({"--pair-by-name", "--check-names", "--output", path("board.png")});
    EXPECT_EQ(run.exitCode, kExitDone) << run.err.toStdString();
    EXPECT_EQ(run.err, QStringLiteral("Sans photo : BERNARD Paul\n") + leftOver);
    EXPECT_FALSE(contents(path("board.png")).isEmpty());
}
