// `vizaro generate` seen from outside: the built program is run (VIZARO_BINARY) without any
// display, on a roster and photos written by the test; its output, messages, exit statuses and
// the files it writes are checked.
#include "board/imagecodecs.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

// Gives each test its own temporary folder with an empty photos subfolder; every test is skipped
// when VIZARO_BINARY is unset.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("photos"));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Written as UTF-8 so that accented names such as "Cléa" survive; each call replaces any
    // earlier roster.
    void writeRoster(const QString& text) {
        QFile file(path(QStringLiteral("roster.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    void writePhotos(const QStringList& names) {
        // Each photo is a plain 30 x 40 JPEG at quality 90; only the names and the count matter to
        // these tests.
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        for (const QString& name : names)
            ASSERT_TRUE(encodeJpegFile(image, path(QStringLiteral("photos/") + name), 90));
    }

    // generate with the roster and the photo folder, then `more`.
    RunResult generate(const QStringList& more) {
        // The `more` options follow the roster and photo options, so a test can add any flag or
        // repeat one.
        return runVizaro(
            QStringList{"generate", "--roster", path("roster.csv"), "--photos", path("photos")} +
            more);
    }

    QTemporaryDir dir;
};

// Three people, sorted ascending by column 1: albert, Caron, DURAND (natural order ignores
// case); column 3 holds another order; two photos, p9 before p10.
class SmallClassTest : public CommandLineTest {
protected:
    // The base setup may skip; returning then keeps a skipped test from writing files.
    void SetUp() override {
        CommandLineTest::SetUp();
        if (IsSkipped())
            return;
        // In file order the rows are DURAND (1), albert (3) and Caron (2); " Ali " has spaces
        // around it, and the expected outputs show them trimmed.
        writeRoster(QStringLiteral("DURAND;Dan;1\nalbert; Ali ;3\nCaron;Cléa;2\n"));
        writePhotos({"p10.jpg", "p9.jpg"});
    }
};

TEST_F(CommandLineTest, DryRunPairsPhotosInNaturalOrderWithTheSortedRoster) {
    QString roster;
    QStringList photos;
    // Names run from NOM12 down to NOM01, zero-padded and with CRLF line ends, so sorting must
    // bring NOM01 first.
    for (int i = 12; i >= 1; --i) // the file lists the people backwards
        roster += QStringLiteral("NOM%1;Prénom%2\r\n").arg(i, 2, 10, QChar(u'0')).arg(i);
    // photo1 to photo12: natural order puts photo2 before photo10, unlike plain text order.
    for (int i = 1; i <= 12; ++i)
        photos << QStringLiteral("photo%1.jpg").arg(i);
    writeRoster(roster);
    writePhotos(photos);

    const RunResult run = generate({"--dry-run", "--ratio", "1"});

    QString expected;
    for (int i = 1; i <= 12; ++i)
        expected +=
            QStringLiteral("photo%1.jpg\tNOM%2\tPrénom%1\n").arg(i).arg(i, 2, 10, QChar(u'0'));
    // Twelve pictures at ratio 1 give a grid of 4 x 3 with square cells of 326 x 326.
    expected += QStringLiteral("grille : 4 x 3, case 326 x 326\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
    // Only the twelve written photos remain, so the dry run wrote nothing there.
    EXPECT_EQ(QDir(path("photos")).entryList(QDir::Files).size(), 12); // nothing written
}

TEST_F(SmallClassTest, RosterOptionsChooseSortRowsAndColumns) {
    struct Case {
        QStringList options;
        QString lines; // the pairs, without the grid line
    };
    // --rows picks positions in the sorted list, in any order or as a range; with --no-sort,
    // positions follow the file. Descending on column 1 gives DURAND then Caron, and sorting on
    // column 3 (values 1, 3, 2) gives DURAND then Caron as well.
    const Case cases[] = {
        {{"--rows", "1,3"}, "p9.jpg\talbert\tAli\np10.jpg\tDURAND\tDan\n"},
        {{"--rows", "3, 1"}, "p9.jpg\talbert\tAli\np10.jpg\tDURAND\tDan\n"},
        {{"--rows=2-3"}, "p9.jpg\tCaron\tCléa\np10.jpg\tDURAND\tDan\n"},
        {{"--no-sort", "--rows", "1-2"}, "p9.jpg\tDURAND\tDan\np10.jpg\talbert\tAli\n"},
        {{"--descending", "--rows", "1-2"}, "p9.jpg\tDURAND\tDan\np10.jpg\tCaron\tCléa\n"},
        {{"--sort-column", "3", "--rows", "1-2"}, "p9.jpg\tDURAND\tDan\np10.jpg\tCaron\tCléa\n"},
        {{"--name-column", "2", "--first-name-column", "1", "--rows", "1-2"},
         "p9.jpg\tAli\talbert\np10.jpg\tCléa\tCaron\n"},
        {{"--ignore-first-name", "--rows", "1-2"}, "p9.jpg\talbert\t\np10.jpg\tCaron\t\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = generate(QStringList{"--dry-run"} + c.options);
        const QString context = c.options.join(u' ');
        EXPECT_EQ(run.exitCode, 0) << context.toStdString() << run.err.toStdString();
        // Only the start is compared, and the next line must be the grid line, so no extra pairs
        // slip in.
        EXPECT_TRUE(run.out.startsWith(c.lines)) << context.toStdString() << "\n"
                                                 << run.out.toStdString();
        EXPECT_TRUE(run.out.mid(c.lines.size()).startsWith(QStringLiteral("grille : ")));
    }
}

TEST_F(SmallClassTest, RefusalsExitWithOneAndTheWindowsMessage) {
    struct Case {
        QStringList options;
        QString message;
    };
    // Both "5,01" and "0.19" lie outside 0.2 to 5 and are refused with exit 1 rather than treated
    // as usage errors, so comma and dot decimals are both read as numbers.
    const QString ratio = QStringLiteral("Le rapport largeur/hauteur doit être compris entre "
                                         "0,2 et 5 !\n");
    // The first case uses all three rows with only two photos, so the count mismatch is refused.
    const Case cases[] = {
        {{"--output", path("board.pdf")},
         "Nombre d'images attendues : 3\nNombre d'images trouvées : 2\n\nCorrigez le problème "
         "puis recommencez.\n"},
        {{"--rows", "1-2", "--ratio", "5,01", "--output", path("board.pdf")}, ratio},
        {{"--rows", "1-2", "--ratio", "0.19", "--dry-run"}, ratio},
    };
    for (const Case& c : cases) {
        const RunResult run = generate(c.options);
        EXPECT_EQ(run.exitCode, 1) << c.options.join(u' ').toStdString();
        EXPECT_EQ(run.err, c.message);
    }
    // None of the refused runs created the output file.
    EXPECT_FALSE(QFile::exists(path("board.pdf")));
}

TEST_F(SmallClassTest, UsageErrorsExitWithTwo) {
    // Each case is a misuse: row 0 or a row beyond 3, a name column outside 1 to 3, an unknown
    // separator, both sort options together, no output without a dry run, or --ratio with no
    // value.
    const QStringList cases[] = {
        {"--bogus"},
        {"--rows", "0-1", "--dry-run"},
        {"--rows", "2-4", "--dry-run"},
        {"--rows", "a", "--dry-run"},
        {"--name-column", "4", "--dry-run"},
        {"--name-column", "0", "--dry-run"},
        {"--separator", "|", "--dry-run"},
        {"--background", "pas une couleur", "--dry-run"},
        {"--no-sort", "--descending", "--dry-run"},
        {"--rows", "1-2"}, // no output and no dry run
        {"--dry-run", "--ratio"},
    };
    for (const QStringList& options : cases) {
        const RunResult run = generate(options);
        EXPECT_EQ(run.exitCode, 2) << options.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("vizaro generate --help")));
    }
    EXPECT_EQ(runVizaro({"generate"}).exitCode, 2);
    EXPECT_EQ(runVizaro({"frobnicate"}).exitCode, 2);
    // A missing roster file is also a usage error (2), not a refusal (1).
    const RunResult missing = runVizaro(
        {"generate", "--roster", path("absent.csv"), "--photos", path("photos"), "--dry-run"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("introuvable")));
}

TEST_F(SmallClassTest, AnOutputThatCannotBeWrittenExitsWithThree) {
    const QStringList base = {"--rows", "1-2", "--output"};
    // Exit 3 covers a missing folder, a folder standing where the output should go, and a folder
    // without write permission.
    EXPECT_EQ(generate(base + QStringList{path("no/such/folder/board.pdf")}).exitCode, 3);
    QDir().mkpath(path("folder.pdf"));
    EXPECT_EQ(generate(base + QStringList{path("folder.pdf")}).exitCode, 3);
    if (geteuid() != 0) { // root writes anywhere
        QDir().mkpath(path("locked"));
        QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(generate(base + QStringList{path("locked/board.pdf")}).exitCode, 3);
        // Write permission is given back so that the temporary folder can be removed.
        QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }
}

TEST_F(SmallClassTest, WritesAPdfThatAnOutsideReaderAcceptsAndTheNamedCopies) {
    const RunResult run = generate({"--rows", "1-2", "--title", "Classe de 5e3", "--subtitle",
                                    "Année 2026-2027", "--portrait", "--background", "#ffe0a0",
                                    "--copies", "--output", path("board.PDF")});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A successful run prints nothing on standard output.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << "no progress when stderr is not a terminal";
    const QString board = path("board.PDF");
    QFile pdf(board);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The file starts with a PDF 1.2 header; the uppercase .PDF name is kept as given.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-1.2\n"));
    // Copies go in a Copies folder beside the output, named name.first-name.jpg; albert's copy is
    // "albert.Ali", with the spaces of " Ali " trimmed.
    EXPECT_TRUE(QFile::exists(path("Copies/albert.Ali.jpg")));
    EXPECT_TRUE(QFile::exists(path("Copies/Caron.Cléa.jpg")));

    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    // Without qpdf the test is skipped here; the checks above have already run.
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    QProcess check;
    check.start(qpdf, {"--check", board});
    // Waits up to one minute for qpdf.
    ASSERT_TRUE(check.waitForFinished(60'000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

TEST_F(CommandLineTest, HelpIsInFrench) {
    const RunResult general = runVizaro({"--help"});
    EXPECT_EQ(general.exitCode, 0);
    // The general help names both the generate command and roster-from-photos.
    EXPECT_TRUE(general.out.contains(QStringLiteral("vizaro generate")));
    EXPECT_TRUE(general.out.contains(QStringLiteral("roster-from-photos")));
    const RunResult generate = runVizaro({"generate", "--help"});
    EXPECT_EQ(generate.exitCode, 0);
    // Every option name and the exit-code section heading must appear in generate's help.
    for (const char* word :
         {"--roster", "--photos", "--output", "--separator", "--name-column", "--first-name-column",
          "--ignore-first-name", "--sort-column", "--no-sort", "--descending", "--rows", "--title",
          "--subtitle", "--ratio", "--portrait", "--background", "--copies", "--dry-run",
          "Codes de sortie"})
        EXPECT_TRUE(generate.out.contains(QString::fromUtf8(word))) << word;
}

} // namespace
