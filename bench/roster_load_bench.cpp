// Loading and sorting a large roster: prints how long each step takes. Run by hand.
#include "roster/rosterfile.h"
#include "roster/rostermodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using namespace vizaro;

namespace {

constexpr int kLineCount = 200'000;

// Lines like «NOM123;Prénom 45;5e3» in no particular order, so that sorting has work to do.
QByteArray makeRoster() {
    QRandomGenerator random(2024);
    QByteArray bytes;
    bytes.reserve(kLineCount * 32);
    for (int i = 0; i < kLineCount; ++i) {
        bytes += "NOM" + QByteArray::number(random.bounded(100'000)) + ";Pr\xC3\xA9nom " +
                 QByteArray::number(random.bounded(1000)) + ";" +
                 QByteArray::number(random.bounded(3, 7)) + "e" +
                 QByteArray::number(random.bounded(1, 9)) + "\r\n";
    }
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    return file.fileName();
}

void report(const char* step, const QElapsedTimer& timer) {
    std::printf("  %-36s %8.1f ms\n", step, timer.nsecsElapsed() / 1e6);
}

void benchRoster(const QString& path, const char* title) {
    std::printf("%s\n", title);
    QElapsedTimer timer;
    timer.start();
    const RosterFileContent read = readRosterFile(path, u';').value();
    report("readRosterFile", timer);

    RosterModel model;
    timer.restart();
    model.setRoster(read.lines, u';', read.columnCount);
    report("RosterModel::setRoster", timer);

    timer.restart();
    const QStringList choices = fieldChoices(read.lines, u';', read.columnCount);
    report("fieldChoices", timer);

    const struct {
        const char* name;
        int column;
        SortDirection direction;
    } sorts[] = {
        {"SortRoster(0, Ascending)", 0, SortDirection::Ascending},
        {"SortRoster(0, Descending)", 0, SortDirection::Descending},
        {"SortRoster(1, Ascending)", 1, SortDirection::Ascending},
    };
    for (const auto& sort : sorts) {
        timer.restart();
        model.SortRoster(sort.column, sort.direction);
        report(sort.name, timer);
    }
    std::printf("  rows %d, columns %d, first row after sorts: %s\n", model.rowCount(),
                model.columnCount(), qPrintable(model.lines().value(0).left(60)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString large = writeFile(dir, "large.csv", makeRoster());
    const QString longLine = writeFile(dir, "long.csv", QByteArray(1024 * 1024, 'x') + ";y\r\n");
    benchRoster(large, "200,000-line roster (3 fields)");
    benchRoster(longLine, "one line of 1 MB");
    return 0;
}
