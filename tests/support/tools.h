#pragma once
// Runs an outside tool (pdftoppm, pdftotext, zbarimg...) the way a test looks at what the program
// wrote: its exit status and what it printed on stdout.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace vizaro::testing {

struct ToolRun {
    int exitCode = -1; // -1 when it crashed, could not start or ran past two minutes
    QByteArray output;
};

inline ToolRun runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ToolRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    return run;
}

} // namespace vizaro::testing
