// `vizaro roster-from-photos DIR OUTPUT.csv` seen from outside: lines written, messages on
// stderr and exit statuses.
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro::testing;

namespace {

// Runs the program from outside. Each test is skipped when VIZARO_BINARY is empty, and every test
// gets a fresh temporary folder with an empty photos subfolder.
class RosterFromPhotosCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("photos")));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void addPhotos(const QStringList& names) {
        for (const QString& name : names) {
            // The file content is a placeholder, not an image: the roster is built from file names
            // only.
            QFile file(path(QStringLiteral("photos/") + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("photo");
        }
    }

    QByteArray readAll(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(RosterFromPhotosCommand, WritesTheRosterAndSaysSo) {
    addPhotos({QStringLiteral("ELEVE 10.jpg"), QStringLiteral("ELEVE 2.jpg"),
               QStringLiteral("lefèvre élodie.jpg"), QStringLiteral("photo (2).jpg"),
               QStringLiteral("skip.png")});

    const RunResult run =
        runVizaro({QStringLiteral("roster-from-photos"), path(QStringLiteral("photos")),
                   path(QStringLiteral("classe.csv"))});

    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Lines end in CRLF. The names come out in natural order, "2" before "10". The lower-case
    // family name is upper-cased to LEFÈVRE while the first name is kept as written. "photo
    // (2).jpg", which is not in "NOM Prénom" form, gives the empty line ";" written last, and
    // skip.png gives nothing.
    EXPECT_EQ(readAll(QStringLiteral("classe.csv")),
              QByteArray("ELEVE;2\r\nELEVE;10\r\nLEF\xC3\x88VRE;\xC3\xA9lodie\r\n;\r\n"));
    // The success message goes to stderr, not stdout.
    EXPECT_EQ(run.err, QStringLiteral("Le fichier a été créé.\n"));
}

struct Refusal {
    const char* what;
    QStringList photos;
    QStringList args; // "{dir}" stands for the test folder
    // 1 when no JPEG is found, 2 for usage errors (a missing argument, a folder that does not
    // exist), 3 when the output file cannot be created.
    int exitCode;
    const char* messageStart;
};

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
    // Photos pile up in the shared folder from one case to the next, so the order matters: the
    // PNG-only case must run before any JPEG is added.
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.what);
        addPhotos(refusal.photos);
        QStringList args = {QStringLiteral("roster-from-photos")};
        // arg is a copy, so replace() rewrites the copy and leaves the table untouched.
        for (QString arg : refusal.args)
            args.append(arg.replace(QStringLiteral("{dir}"), dir.path()));

        const RunResult run = runVizaro(args);

        EXPECT_EQ(run.exitCode, refusal.exitCode);
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(refusal.messageStart)))
            << run.err.toStdString();
    }
    // The PNG-only case names classe.csv at the top level, yet no refusal may leave that file
    // behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("classe.csv"))));
}

TEST_F(RosterFromPhotosCommand, HelpIsInFrench) {
    const RunResult run =
        runVizaro({QStringLiteral("roster-from-photos"), QStringLiteral("--help")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Utilisation : vizaro roster-from-photos")));
}

} // namespace
