// `vizaro roster-from-photos DIR OUTPUT.csv` seen from outside: lines written, messages on
// stderr and exit statuses.
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vizaro::testing;

// gtest calls a PrintTo overload for a type when it prints the values of a failed comparison, so
// QString values show as quoted text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Runs the built program as runVizaro does, in `workingFolder`, and kills it when it has not
// ended after `deadlineMs`: exitCode is then -2 (-1 when it crashed).
RunResult runWithDeadline(const QStringList& args, const QString& workingFolder, int deadlineMs) {
    // The display variables are removed from the inherited environment, so the program does not
    // see the display of the session running the tests.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    // The fixture skips every test when VIZARO_BINARY is empty, so the binary path is set by the
    // time this runs.
    process.start(qEnvironmentVariable("VIZARO_BINARY"), args);
    // On timeout the process is killed and waited for again, with QProcess's default limit, so it
    // ends before QProcess is destroyed. Whatever it had printed is dropped.
    if (!process.waitForFinished(deadlineMs)) {
        process.kill();
        process.waitForFinished();
        return {-2, {}, {}};
    }
    // A crash yields -1, and a run past the deadline yields -2 above. Neither can be mistaken for
    // one of the command's own exit statuses 0 to 3 checked in these tests.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

class RosterFromPhotosCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        // Every output file is written beside this folder, in the test folder itself, so the
        // listings in OptionsAreNotFileNames see only photos and what the run wrote.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("photos")));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Each file holds the five bytes "photo", not an image. Passing tests therefore show the
    // roster here comes from the names and extensions alone.
    void addPhotos(const QStringList& names) {
        for (const QString& name : names) {
            QFile file(path(QStringLiteral("photos/") + name));
            // A fatal assertion in a helper returns only from the helper. The caller goes on with
            // the photos written so far.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("photo");
        }
    }

    // An unopenable or missing file reads as an empty array, so a comparison with expected bytes
    // fails rather than throwing.
    QByteArray readAll(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// Among the five files, skip.png has the wrong extension and gives no line. "photo (2).jpg" gives
// a line with both fields empty.
TEST_F(RosterFromPhotosCommand, WritesTheRosterAndSaysSo) {
    addPhotos({QStringLiteral("ELEVE 10.jpg"), QStringLiteral("ELEVE 2.jpg"),
               QStringLiteral("lefèvre élodie.jpg"), QStringLiteral("photo (2).jpg"),
               QStringLiteral("skip.png")});

    const RunResult run =
        runVizaro({QStringLiteral("roster-from-photos"), path(QStringLiteral("photos")),
                   path(QStringLiteral("classe.csv"))});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The expected lines are ordered with numbers by value, so ELEVE 2 comes before ELEVE 10. The
    // surname is in capitals, the first name is kept as given, and the fields are split by ';'.
    // Lines end with CRLF, text is UTF-8 bytes, and the empty line comes last.
    EXPECT_EQ(readAll(QStringLiteral("classe.csv")),
              QByteArray("ELEVE;2\r\nELEVE;10\r\nLEF\xC3\x88VRE;\xC3\xA9lodie\r\n;\r\n"));
    // The confirmation goes to stderr, so stdout is left for scripts.
    EXPECT_EQ(run.err, QStringLiteral("Le fichier a été créé.\n"));
}

// One refusal case: a label for the trace, photos to add first, arguments with "{dir}" replaced by
// the test folder, the exit status, and the text stderr must start with.
struct Refusal {
    const char* what;
    QStringList photos;
    QStringList args; // "{dir}" stands for the test folder
    int exitCode;
    const char* messageStart;
};

// The cases share one folder, so photos added by earlier cases remain for later ones. Exit status
// 1 means no JPG was found, 2 means bad arguments or a missing input folder, and 3 means the
// output could not be created.
TEST_F(RosterFromPhotosCommand, RefusesWithTheRightStatus) {
    const Refusal cases[] = {
        {"PNG only",
         {QStringLiteral("MARTIN Léa.png")},
         {QStringLiteral("{dir}/photos"), QStringLiteral("{dir}/classe.csv")},
         1,
         "Aucune image JPG n'a été trouvée."},
        {"one argument", {}, {QStringLiteral("{dir}/photos")}, 2, "vizaro roster-from-photos : "},
        {"no such folder",
         {},
         {QStringLiteral("{dir}/absent"), QStringLiteral("{dir}/x.csv")},
         2,
         "vizaro roster-from-photos : "},
        {"output in a missing folder",
         {QStringLiteral("MARTIN Léa.jpg")},
         {QStringLiteral("{dir}/photos"), QStringLiteral("{dir}/absent/classe.csv")},
         3,
         "Une erreur est survenue durant la création du fichier.\n\n"
         "Impossible de créer le fichier \""},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.what);
        addPhotos(refusal.photos);
        QStringList args = {QStringLiteral("roster-from-photos")};
        // Each argument is taken by value, so the replacement changes a copy and never the const
        // case.
        for (QString arg : refusal.args)
            args.append(arg.replace(QStringLiteral("{dir}"), dir.path()));

        const RunResult run = runVizaro(args);

        EXPECT_EQ(run.exitCode, refusal.exitCode);
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(refusal.messageStart)))
            << run.err.toStdString();
    }
    // None of the four cases may leave classe.csv behind, including the one that found no JPG.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("classe.csv"))));
}

// Arguments that look like options are options: an unknown one is a usage error, never the name
// of the file to write; a name starting with a dash is given after "--".
TEST_F(RosterFromPhotosCommand, OptionsAreNotFileNames) {
    // The runs use the test folder as working directory, so "photos", "out.csv" and the names
    // after "--" are relative to it.
    addPhotos({QStringLiteral("MARTIN Léa.jpg")});
    struct Case {
        QStringList args;
        int exitCode;
        const char* err;
        const char* written; // the file the run leaves in the test folder, or nullptr
    };
    const Case cases[] = {
        {{"photos", "--bogus"},
         2,
         "vizaro roster-from-photos : option inconnue : « --bogus ».\n"
         "Essayez « vizaro roster-from-photos --help ».\n",
         nullptr},
        {{"-x", "photos", "out.csv"},
         2,
         "vizaro roster-from-photos : option inconnue : « -x ».\n"
         "Essayez « vizaro roster-from-photos --help ».\n",
         nullptr},
        {{"photos", "--", "--bogus"}, 0, "Le fichier a été créé.\n", "--bogus"},
        {{"--", "photos", "-dash.csv"}, 0, "Le fichier a été créé.\n", "-dash.csv"},
    };
    for (const Case& c : cases) {
        const QString context = c.args.join(u' ');
        SCOPED_TRACE(context.toStdString());
        // A run that hangs is killed after 60 seconds and reports -2. The exit-status check then
        // fails instead of blocking the suite.
        const RunResult run = runWithDeadline(
            QStringList{QStringLiteral("roster-from-photos")} + c.args, dir.path(), 60'000);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.err, QString::fromUtf8(c.err));
        // After each run the folder must hold photos plus the expected file and nothing else. A
        // refused option never leaves a file, and each written file is removed before the next
        // case.
        QStringList expected = {QStringLiteral("photos")};
        if (c.written)
            expected.append(QString::fromUtf8(c.written));
        expected.sort();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  expected);
        if (c.written)
            QFile::remove(path(QString::fromUtf8(c.written)));
    }
}

// A roster is written into a regular file only: a named pipe as the output is refused at once
// (waiting for a reader would block the command for ever), and left as it was.
TEST_F(RosterFromPhotosCommand, APipeAsTheOutputIsRefusedWithoutWaiting) {
    addPhotos({QStringLiteral("MARTIN Léa.jpg")});
    const QString pipe = path(QStringLiteral("classe.csv"));
    // Opening a FIFO for writing blocks until a reader opens it, and none ever does here. A
    // command that opened it would hang until killed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const RunResult run = runWithDeadline(
        {QStringLiteral("roster-from-photos"), path(QStringLiteral("photos")), pipe}, dir.path(),
        20'000);

    // Exit status 3 is the same failure to create the file as an output in a missing folder.
    EXPECT_EQ(run.exitCode, 3) << "-2: still waiting for a reader after 20 s";
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Une erreur est survenue durant la création du "
                                                  "fichier.\n\nImpossible de créer le fichier")))
        << run.err.toStdString();
    struct stat info {};
    // lstat does not follow a symbolic link, so this checks the path itself is still the pipe and
    // was not replaced by a regular file or a link.
    ASSERT_EQ(::lstat(QFile::encodeName(pipe).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(RosterFromPhotosCommand, HelpIsInFrench) {
    const RunResult run =
        runVizaro({QStringLiteral("roster-from-photos"), QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    // The help is printed on stdout with status 0, unlike the usage errors, which go to stderr
    // with status 2.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Utilisation : vizaro roster-from-photos")));
}

} // namespace
