#pragma once
// Runs the built program (its path in VIZARO_BINARY, set by ctest) the way a script would:
// without any display variable, so that it has to do without a window.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vizaro::testing {

struct RunResult {
    int exitCode = -1; // -1 when the program crashed or did not end within two minutes
    QString out;
    QString err;
};

inline RunResult runVizaro(const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("VIZARO_BINARY"), args);
    if (!process.waitForFinished(120'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace vizaro::testing
