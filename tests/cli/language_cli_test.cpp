// The command line in the interface's language, from outside as a script runs it: French for a
// French locale and for the C locale, word for word as it has always been, English otherwise.
#include "support/files.h"
#include "support/frenchtext.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vizaro::testing {
namespace {

using Locale = QList<std::pair<const char*, const char*>>;

// Each Locale is a list of environment variable names and values handed to runVizaro. kC sets
// LC_ALL, which under POSIX takes precedence over LANG and the other LC_ variables, so that run
// sees the C locale whatever the test's own environment holds.
const Locale kEnglish = {{"LANG", "en_US.UTF-8"}};
const Locale kFrench = {{"LANG", "fr_FR.UTF-8"}};
const Locale kC = {{"LC_ALL", "C"}};

// Each test gets a fresh folder holding a photos folder with one photo, for SMITH John, and a
// two-line semicolon roster naming SMITH John and BROWN Mary. So the generate run that pairs by
// name finds one person, BROWN Mary, with no photo, which gives the warning case in commands().
class CommandLanguage : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no command runs
    // without the folder, the photo and the roster.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        photos = dir.filePath(QStringLiteral("photos"));
        ASSERT_TRUE(QDir().mkpath(photos));
        // Qt picks the JPEG format from the .jpg suffix when saving. The file name gives the
        // surname and first name that the roster's first line pairs with.
        QImage photo(90, 120, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ASSERT_TRUE(photo.save(photos + QStringLiteral("/SMITH John.jpg")));
        ASSERT_TRUE(writeAll(dir.filePath(QStringLiteral("team.csv")), "SMITH;John\nBROWN;Mary\n"));
    }

    // What a person reads from each command, from its help to its errors and warnings.
    QList<QStringList> commands() const {
        // Several commands name files that are never created (missing.csv, missing.jpg,
        // missing.heic and the empty folder), so their error paths are covered alongside the help
        // pages and usage errors.
        const QString roster = dir.filePath(QStringLiteral("team.csv"));
        return {
            {QStringLiteral("--help")},
            {QStringLiteral("generate"), QStringLiteral("--help")},
            {QStringLiteral("rotate"), QStringLiteral("--help")},
            {QStringLiteral("frame"), QStringLiteral("--help")},
            {QStringLiteral("import"), QStringLiteral("--help")},
            {QStringLiteral("cards"), QStringLiteral("--help")},
            {QStringLiteral("session"), QStringLiteral("--help")},
            {QStringLiteral("session"), QStringLiteral("--roster"), roster, QStringLiteral("--to"),
             photos},
            {QStringLiteral("cards"), QStringLiteral("--roster"), roster, QStringLiteral("--sheet"),
             QStringLiteral("a6")},
            {QStringLiteral("nothing")},
            {QStringLiteral("generate"), QStringLiteral("--bogus")},
            {QStringLiteral("generate"), QStringLiteral("--roster"), dir.filePath("missing.csv"),
             QStringLiteral("--photos"), photos, QStringLiteral("--output"),
             dir.filePath(QStringLiteral("board.pdf"))},
            // A board made with a warning: a person without a photo.
            {QStringLiteral("generate"), QStringLiteral("--roster"), roster,
             QStringLiteral("--photos"), photos, QStringLiteral("--pair-by-name"),
             QStringLiteral("--output"), dir.filePath(QStringLiteral("board.png"))},
            {QStringLiteral("rotate"), QStringLiteral("--right"), dir.filePath("missing.jpg")},
            {QStringLiteral("import"), QStringLiteral("--to"), dir.filePath("imported"),
             dir.filePath("missing.heic")},
            {QStringLiteral("roster-from-photos"), dir.filePath("empty"), dir.filePath("out.csv")},
        };
    }

    // QTemporaryDir deletes its folder when the fixture is destroyed, so nothing one test writes
    // is seen by the next.
    QTemporaryDir dir;
    QString photos;
};

// Three environments should all give English: plain English, German, and a French LANG overridden
// by LANGUAGE=en. Each command must exit with the same status as under French, print something,
// and carry no mark that frenchMarkIn finds on either stream.
TEST_F(CommandLanguage, EnglishLocalesReadNoFrench) {
    for (const Locale& locale : {kEnglish, Locale{{"LANG", "de_DE.UTF-8"}},
                                 Locale{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "en"}}}) {
        for (const QStringList& command : commands()) {
            // The trace shows the first variable's value, for example "--help with de_DE.UTF-8".
            // For the third locale it shows fr_FR.UTF-8, because the LANGUAGE pair comes second.
            SCOPED_TRACE(command.join(u' ').toStdString() + " with " + locale.first().second);
            const RunResult english = runVizaro(command, locale);
            // The French run is the reference for the exit status, so a translation that changed
            // an exit code would fail here.
            const RunResult french = runVizaro(command, kFrench);
            EXPECT_EQ(english.exitCode, french.exitCode);
            EXPECT_FALSE((english.out + english.err).trimmed().isEmpty());
            // `session`'s output keyword "SANS PHOTO" is a fixed word scripts read, in every
            // language; its help names it.
            const QString out = QString(english.out).remove(QStringLiteral("SANS PHOTO"));
            EXPECT_EQ(frenchMarkIn(out), QString()) << english.out.toStdString();
            EXPECT_EQ(frenchMarkIn(english.err), QString()) << english.err.toStdString();
        }
    }
}

// The French and C locales must give the same exit status and the same stdout and stderr,
// character for character. The output must also contain French, so two identical English outputs
// would not pass.
TEST_F(CommandLanguage, FrenchAndCLocalesReadTheSameFrench) {
    for (const QStringList& command : commands()) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const RunResult french = runVizaro(command, kFrench);
        const RunResult c = runVizaro(command, kC);
        EXPECT_EQ(french.exitCode, c.exitCode);
        EXPECT_EQ(french.out, c.out);
        EXPECT_EQ(french.err, c.err);
        EXPECT_NE(frenchMarkIn(french.out + french.err), QString())
            << (french.out + french.err).toStdString();
    }
    // These two prefixes pin the exact opening of the top-level help in each language, not just
    // the absence or presence of French.
    EXPECT_TRUE(runVizaro({QStringLiteral("--help")}, kC)
                    .out.startsWith(QStringLiteral("Utilisation : vizaro")));
    EXPECT_TRUE(runVizaro({QStringLiteral("--help")}, kEnglish)
                    .out.startsWith(QStringLiteral("Usage: vizaro")));
}

} // namespace
} // namespace vizaro::testing
