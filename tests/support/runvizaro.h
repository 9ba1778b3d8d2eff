#pragma once
// Runs the built program (its path in VIZARO_BINARY, set by ctest) the way a script would:
// without any display variable, so that it has to do without a window.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>

namespace vizaro::testing {

struct RunResult {
    int exitCode = -1; // -1 when the program crashed or did not end within two minutes
    QString out;
    QString err;
};

// `locale` replaces the locale variables of the environment (LC_ALL, LC_MESSAGES, LANG,
// LANGUAGE): {{"LANG", "en_US.UTF-8"}}, say. Without it the environment's are kept.
inline RunResult runVizaro(const QStringList& args,
                           const QList<std::pair<const char*, const char*>>& locale = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    if (!locale.isEmpty()) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        for (const auto& [name, value] : locale)
            environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    }
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("VIZARO_BINARY"), args);
    if (!process.waitForFinished(120'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace vizaro::testing
