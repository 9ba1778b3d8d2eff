// The built program loads the system's libraries wherever it is started from: a folder of photos
// that holds a file named like one of its libraries must not change what it runs.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct DynamicSection {
    QStringList needed;      // NEEDED entries, such as libturbojpeg.so.0
    QStringList searchPaths; // RUNPATH or RPATH entries, empty ones kept
};

DynamicSection readDynamicSection(const QString& binary) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), binary});
    if (!readelf.waitForFinished(60'000) || readelf.exitCode() != 0)
        return {};
    DynamicSection section;
    const QString text = QString::fromUtf8(readelf.readAllStandardOutput());
    static const QRegularExpression entry(
        QStringLiteral(R"(\((NEEDED|RUNPATH|RPATH)\)\s+[^\[]*\[([^\]]*)\])"));
    for (auto match = entry.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.captured(1) == QLatin1String("NEEDED"))
            section.needed << found.captured(2);
        else
            section.searchPaths << found.captured(2).split(u':');
    }
    return section;
}

TEST(LibraryLoading, TheProgramNeverLooksForLibrariesInTheCurrentFolder) {
    const QString binary = qEnvironmentVariable("VIZARO_BINARY");
    if (binary.isEmpty())
        GTEST_SKIP() << "VIZARO_BINARY is not set";
    const DynamicSection section = readDynamicSection(binary);
    ASSERT_TRUE(section.needed.contains(QStringLiteral("libturbojpeg.so.0"))) << "readelf failed?";

    // An empty or relative entry is searched from the folder the program is started in.
    for (const QString& path : section.searchPaths)
        EXPECT_TRUE(path.startsWith(u'/') || path.startsWith(QLatin1String("$ORIGIN")))
            << "search path entry '" << path.toStdString() << "' depends on the current folder";

    // Started from a folder holding a broken file named after each of its libraries.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& name : section.needed) {
        QFile decoy(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
        decoy.write("not a library");
    }
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.start(binary, {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().startsWith("Vizaro "));
}

} // namespace
