// Starting the window face: a lone roster file argument opens the window with that roster, as a
// desktop's "Open with" does; the first folders of an installed copy.
#include "app/windowapp.h"
#include "app/windowtestfixture.h"
#include "roster/rosterfile.h"

#include <QComboBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <optional>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

using OpenAtStart = WindowTest;

const QByteArray kClass = "DUPONT;Jean\nMARTIN;Léa\nBERNARD;Hugo\n";

// A single argument is a roster file when it looks like a path; command names, options and
// other bare words stay with the command line.
TEST(RosterFileArgument, PathsAreRosterFilesWordsAndOptionsAreNot) {
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    const QString here = QDir::current().absolutePath();

    struct Case {
        const char* argument;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"classe.csv", here + "/classe.csv"},
        {"./liste", here + "/liste"},
        {"listes/5e3", here + "/listes/5e3"},
        {"/srv/listes/../classe 5e3.txt", QStringLiteral("/srv/classe 5e3.txt")},
        {"/home/prof/Élèves.CSV", QStringLiteral("/home/prof/Élèves.CSV")},
        {".csv", here + "/.csv"},
        {"generate", std::nullopt},
        {"roster-from-photos", std::nullopt},
        {"rotate", std::nullopt},
        {"help", std::nullopt},
        {"frobnicate", std::nullopt},
        {"--version", std::nullopt},
        {"-h", std::nullopt},
        {"-classe.csv", std::nullopt},
        {"--roster=classe.csv", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QString> found = rosterFileArgument(QString::fromUtf8(c.argument));
        EXPECT_EQ(found, c.expected) << c.argument;
    }
    QDir::setCurrent(saved);
}

TEST(InitialProgramFolder, AnInstalledCopyStartsFromHome) {
    struct Case {
        const char* programFolder;
        const char* expected;
    };
    const Case cases[] = {
        {"/usr/bin", "/home/prof"},
        {"/usr/local/bin/", "/home/prof"},
        {"/opt/vizaro/bin", "/home/prof"},
        {"/home/prof/vizaro/build", "/home/prof/vizaro/build"},
        {"/home/prof/binaires", "/home/prof/binaires"},
        {"/home/prof/Vizaro", "/home/prof/Vizaro"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(initialProgramFolder(QString::fromUtf8(c.programFolder), "/home/prof"),
                  QString::fromUtf8(c.expected))
            << c.programFolder;
}

// The roster is read once the window is up, and then counts as chosen in the roster dialog.
TEST_F(OpenAtStart, TheRosterIsLoadedOnceTheWindowRunsAndTheDialogReopensOnIt) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    MainWindow& mainWindow = openShown();
    openRosterWhenShown(mainWindow, path);
    EXPECT_EQ(mainWindow.roster().rowCount(), 0);
    QTRY_COMPARE(mainWindow.roster().rowCount(), 3);
    EXPECT_EQ(text("FichierCSV"), path);
    EXPECT_EQ(find<QComboBox>("ChampNom")->count(), 2);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());

    find<QAbstractButton>("FichierCSV_Bouton")->click(); // cancelled: the roster goes
    const QList<PromptCall> dialogs = prompts.callsOf(PromptCall::Kind::OpenFile);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].options.fileName, path);
    EXPECT_EQ(QDir::cleanPath(dialogs[0].options.directory), QDir::cleanPath(programDir.path()));
}

// A path the window cannot read gets the window's own handling: the read error in a box and an
// empty name for a folder, the name kept and an empty list for a missing file.
TEST_F(OpenAtStart, UnreadableAndMissingPathsGetTheWindowsOwnHandling) {
    const QString folder = programDir.filePath(QStringLiteral("dossier.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString missing = programDir.filePath(QStringLiteral("absent.csv"));
    const auto readError = readRosterFile(folder, u';');
    ASSERT_FALSE(readError.ok());

    struct Case {
        QString path;
        QStringList errors;
        QString nameShown;
    };
    const Case cases[] = {
        {folder,
         {readError.error().message +
          QStringLiteral("\r« %1 » : ce n'est pas un fichier.").arg(folder)},
         QString()},
        {missing, {}, missing},
    };
    for (const Case& c : cases) {
        prompts.calls.clear();
        MainWindow& mainWindow = openShown();
        openRosterWhenShown(mainWindow, c.path);
        // The opening is queued for the event loop: run it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QStringList errors;
        for (const PromptCall& call : prompts.callsOf(PromptCall::Kind::Error))
            errors.append(call.text);
        EXPECT_EQ(errors, c.errors) << c.path.toStdString();
        EXPECT_EQ(text("FichierCSV"), c.nameShown) << c.path.toStdString();
        EXPECT_EQ(mainWindow.roster().rowCount(), 0);
        EXPECT_TRUE(mainWindow.isVisible());
    }
}

// The built program given a roster file opens its window (it keeps running) instead of taking
// the file for an unknown command.
TEST(OpenAtStartProgram, ARosterArgumentOpensTheWindow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("classe.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kClass);
    file.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("VIZARO_BINARY"), {path});
    ASSERT_TRUE(process.waitForStarted());
    const bool ended = process.waitForFinished(1500);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_FALSE(ended) << "exit " << process.exitCode() << ": " << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("commande"))) << err.toStdString();
    process.kill();
    process.waitForFinished();
}

} // namespace
