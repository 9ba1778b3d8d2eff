// `vizaro generate --group-by` seen from outside: a class that cannot be made is named and
// stops the whole run unless --keep-going, and a school's PDF holds a page per class.
#include "board/imagecodecs.h"
#include "cli/commandline.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

// Runs the program with its standard error on a terminal of its own (a pseudo-terminal), as in
// a terminal window: `err` is what that terminal received.
RunResult runOnTerminal(const QStringList& args) {
    // openpty gives a connected pair: the child writes its errors to `terminal` and the test reads
    // them from `controller`. If no pair can be had, an empty RunResult comes back.
    int controller = -1;
    int terminal = -1;
    if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0)
        return {};
    ::fcntl(controller, F_SETFD, FD_CLOEXEC);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The display variables are dropped so the child inherits no display from the shell that runs
    // the tests.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    // This runs in the child after the fork and before the program starts. The terminal becomes
    // its standard error, while standard output stays the pipe that QProcess reads.
    process.setChildProcessModifier([terminal] {
        ::dup2(terminal, STDERR_FILENO);
        ::close(terminal);
    });
    // Right after the start, the parent closes its own copy of the terminal side. If that copy
    // stayed open, the controller would never report the end, and the loop below would wait out
    // its whole limit.
    process.start(qEnvironmentVariable("VIZARO_BINARY"), args);
    ::close(terminal);
    // Read until the last holder of the terminal is gone (the read then fails).
    QByteArray received;
    // `waited` grows only on quiet 100 ms polls. The 120 s limit therefore counts silence, not the
    // time spent reading from a program that keeps writing.
    for (int waited = 0; waited < 120'000;) {
        pollfd ready{controller, POLLIN, 0};
        if (::poll(&ready, 1, 100) == 0) {
            waited += 100;
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::read(controller, buffer, sizeof buffer);
        // Once every holder of the terminal side has closed it, read returns 0 or fails, and the
        // loop ends. A read that fails for any other reason ends it the same way.
        if (got <= 0)
            break;
        received.append(buffer, got);
    }
    ::close(controller);
    // A program still running 10 s after the read loop ends, or one that did not exit normally,
    // gives an empty RunResult.
    if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // Standard output comes from QProcess's pipe and standard error from the terminal, so `err`
    // keeps the terminal's line endings, which the bar test relies on.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(received)};
}

// Each test gets a fresh folder: photos for class 5e1 (two) and 5e2 (one), an empty out folder,
// and a roster whose fourth pupil is in 6e1, a class with no photo folder.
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
        // Each line holds name, first name and class, separated by semicolons; the class is the
        // third column, which --group-by 3 picks below.
        roster.write("DUPONT;Jean;5e1\nMARTIN;Zoé;5e1\nLEROY;Paul;5e2\nMOREL;Ana;6e1\n");
    }
    RunResult generate(const QStringList& more) {
        return runVizaro(QStringList{"generate", "--roster", dir.filePath("eleves.csv"), "--photos",
                                     dir.filePath("photos"), "--group-by", "3"} +
                         more);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SchoolCommand, AClassThatCannotBeMadeStopsTheRunUnlessKeepGoing) {
    const QString output = dir.filePath(QStringLiteral("out/école.pdf"));
    // Without --keep-going, the missing class stops everything: the exit is refused, the class's
    // name leads the error, and out is left empty.
    const RunResult stopped = generate({"--output", output});
    EXPECT_EQ(stopped.exitCode, kExitRefused);
    EXPECT_TRUE(stopped.err.startsWith(QStringLiteral("Classe impossible à faire : 6e1 : ")))
        << stopped.err.toStdString();
    EXPECT_TRUE(stopped.err.contains(QStringLiteral("Rien n'a été écrit")));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).isEmpty());

    // With --keep-going, the two classes that can be made are written one page each (the PDF's
    // page count is 2), and the exit still says refused.
    const RunResult kept = generate({"--output", output, "--keep-going", "--title", "Collège"});
    EXPECT_EQ(kept.exitCode, kExitRefused) << "a class is still missing";
    QFile pdf(output);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("/Count 2 >>"));

    // A dry run prints, for each class, a header with its photo folder and then one photo-to-pupil
    // line per pupil; 6e1 does not appear.
    const RunResult dry = generate({"--dry-run", "--keep-going"});
    EXPECT_EQ(dry.out, QStringLiteral("classe : 5e1 (%1)\n1.jpg\tDUPONT\tJean\n2.jpg\tMARTIN\tZoé\n"
                                      "classe : 5e2 (%2)\n1.jpg\tLEROY\tPaul\n")
                           .arg(dir.filePath("photos/5e1"), dir.filePath("photos/5e2")));
    // --check-names together with --output is a usage error.
    EXPECT_EQ(generate({"--check-names", "--output", output}).exitCode, kExitUsage);
    const QString print = dir.filePath(QStringLiteral("out/impression.pdf"));
    // The print PDF is written under --keep-going even though the exit is refused.
    EXPECT_EQ(generate({"--keep-going", "--print", "--output", print}).exitCode, kExitRefused);
    EXPECT_TRUE(QFile::exists(print));
}

// On a terminal, a school's run shows one bar for the whole school: the cells of every class
// counted one after the other, never going back, up to all of them; without a terminal, no bar.
TEST_F(SchoolCommand, TheProgressBarCountsTheWholeSchool) {
    // This roster holds only the two classes that can be made, so each run here ends with
    // kExitDone.
    QFile roster(dir.filePath(QStringLiteral("deux.csv")));
    ASSERT_TRUE(roster.open(QIODevice::WriteOnly));
    roster.write("DUPONT;Jean;5e1\nMARTIN;Zoé;5e1\nLEROY;Paul;5e2\n");
    roster.close();
    // The page images of a PDF, an image file per class, the print PDF.
    const QStringList outputs[] = {{"--output", dir.filePath("out/école.pdf")},
                                   {"--output", dir.filePath("out/école.png")},
                                   {"--print", "--output", dir.filePath("out/impression.pdf")}};
    for (const QStringList& output : outputs) {
        SCOPED_TRACE(output.join(u' ').toStdString());
        const QStringList args =
            QStringList{
                "generate",   "--roster", roster.fileName(), "--photos", dir.filePath("photos"),
                "--group-by", "3"} +
            output;
        const RunResult run = runOnTerminal(args);
        ASSERT_EQ(run.exitCode, kExitDone) << run.err.toStdString();
        QList<int> counts;
        // A bar is thirty marks of # or . followed by done/total.
        const QRegularExpression bar(QStringLiteral("\\[[#.]{30}\\] (\\d+)/(\\d+)"));
        for (auto match = bar.globalMatch(run.err); match.hasNext();) {
            const QRegularExpressionMatch seen = match.next();
            // The total is 3: 5e1's two cells and 5e2's one, counted together.
            EXPECT_EQ(seen.captured(2), QStringLiteral("3")) << "the school's cells";
            counts.append(seen.captured(1).toInt());
        }
        ASSERT_FALSE(counts.isEmpty()) << run.err.toStdString();
        // A bar that restarted for each class would read 1, 2, 1 and fail the sorted check. One
        // bar for the whole school reads 1, 2, 3, possibly with repeats.
        EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << run.err.toStdString();
        EXPECT_EQ(counts.last(), 3) << run.err.toStdString();
        EXPECT_TRUE(counts.contains(2) && counts.contains(1)) << run.err.toStdString();
        // On the terminal, the bar's last line arrives ending in \r\n, the newline as the terminal
        // delivers it.
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("\r\n"))) << "the bar's line is ended";

        // With the same arguments and standard error not on a terminal, nothing at all must be
        // printed there.
        const RunResult piped = runVizaro(args);
        EXPECT_EQ(piped.exitCode, kExitDone);
        EXPECT_EQ(piped.err, QString()) << "no bar without a terminal";
    }
}
