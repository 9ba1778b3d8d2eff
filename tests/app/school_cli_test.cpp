// `vizaro generate --group-by` seen from outside: a class that cannot be made is named and
// stops the whole run unless --keep-going, and a school's PDF holds a page per class.
#include "app/commandline.h"
#include "board/imagecodecs.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

// The photos of 5e1 and 5e2 are real JPEGs encoded from a plain picture. The roster's third field
// is the class, and 6e1 has no photo folder, so that class cannot be made.
class SchoolCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        for (const char* folder : {"photos/5e1", "photos/5e2", "out"})
            ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromLatin1(folder))));
        QImage picture(30, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        for (const char* photo : {"5e1/1.jpg", "5e1/2.jpg", "5e2/1.jpg"})
            ASSERT_TRUE(
                encodeJpegFile(picture, dir.filePath(QStringLiteral("photos/") + photo), 90).ok());
        QFile roster(dir.filePath(QStringLiteral("eleves.csv")));
        ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
        roster.write("DUPONT;Jean;5e1\nMARTIN;Zoé;5e1\nLEROY;Paul;5e2\nMOREL;Ana;6e1\n");
    }
    RunResult generate(const QStringList& more) {
        // Every run shares the roster, the photo root and grouping on the third field; each test
        // appends its own options.
        return runVizaro(QStringList{"generate", "--roster", dir.filePath("eleves.csv"), "--photos",
                                     dir.filePath("photos"), "--group-by", "3"} +
                         more);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SchoolCommand, AClassThatCannotBeMadeStopsTheRunUnlessKeepGoing) {
    const QString output = dir.filePath(QStringLiteral("out/école.pdf"));
    const RunResult stopped = generate({"--output", output});
    // One impossible class refuses the whole run, and nothing is written: the out folder stays
    // empty.
    EXPECT_EQ(stopped.exitCode, kExitRefused);
    EXPECT_TRUE(stopped.err.startsWith(QStringLiteral("Classe impossible à faire : 6e1 : ")))
        << stopped.err.toStdString();
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("Rien n'a été écrit")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).isEmpty());

    const RunResult kept = generate({"--output", output, "--keep-going", "--title", "Collège"});
    EXPECT_EQ(kept.exitCode, kExitRefused) << "a class is still missing";
    QFile pdf(output);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // With --keep-going, the two classes that can be made give a two-page PDF, while the exit
    // status still reports the missing class.
    EXPECT_TRUE(pdf.readAll().contains("/Count 2 >>"));

    const RunResult dry = generate({"--dry-run", "--keep-going"});
    // A dry run prints a "classe" line per class with its folder, then one tab-separated line per
    // photo, family name and first name.
    EXPECT_EQ(dry.out, QStringLiteral("classe : 5e1 (%1)\n1.jpg\tDUPONT\tJean\n2.jpg\tMARTIN\tZoé\n"
                                      "classe : 5e2 (%2)\n1.jpg\tLEROY\tPaul\n")
                           .arg(dir.filePath("photos/5e1"), dir.filePath("photos/5e2")));
    EXPECT_EQ(generate({"--check-names", "--output", output}).exitCode, kExitUsage);
    const QString print = dir.filePath(QStringLiteral("out/impression.pdf"));
    // With --print and --keep-going, the PDF is still written to the given path even though the
    // run ends refused.
    EXPECT_EQ(generate({"--keep-going", "--print", "--output", print}).exitCode, kExitRefused);
    EXPECT_TRUE(QFile::exists(print));
}
