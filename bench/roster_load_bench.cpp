// Loading and sorting large rosters: prints how long each step takes. Run by hand.
#include "roster/rosterfile.h"
#include "roster/rostermodel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace vizaro;

namespace {

// Sets both the number of lines made and, through the reserve below, the size of the buffer.
constexpr int kLineCount = 200'000;

// Lines like «NOM123;Prénom 45;5e3» in no particular order, so that sorting has work to do.
QByteArray makeRoster() {
    // A fixed seed, so every run reads and sorts the very same roster and the timings of two runs
    // compare.
    QRandomGenerator random(2024);
    QByteArray bytes;
    // A line is at most 26 bytes (8-byte name, 8-byte first-name prefix in UTF-8, up to three
    // digits, a three-byte class, two separators, CRLF), so 32 per line keeps the buffer from
    // growing while it is filled.
    bytes.reserve(kLineCount * 32);
    for (int i = 0; i < kLineCount; ++i) {
        // The upper bound of bounded is excluded: the year runs from 3 to 6 and the group from 1
        // to 8, giving classes such as 5e3.
        bytes += "NOM" + QByteArray::number(random.bounded(100'000)) + ";Pr\xC3\xA9nom " +
                 QByteArray::number(random.bounded(1000)) + ";" +
                 QByteArray::number(random.bounded(3, 7)) + "e" +
                 QByteArray::number(random.bounded(1, 9)) + "\r\n";
    }
    return bytes;
}

// `lines` lines of `fields` short fields each («f0-1;f1-1;...»).
QByteArray makeWideRoster(int fields, int lines) {
    QByteArray bytes;
    for (int line = 0; line < lines; ++line) {
        for (int k = 0; k < fields; ++k) {
            // Numbers count down (with 6 lines, 6 first and 1 last), so an ascending sort has to
            // reverse every row.
            bytes += 'f' + QByteArray::number(k) + '-' + QByteArray::number(lines - line);
            // Fields are joined by ';' and the last field of each line ends it with a bare
            // newline.
            bytes += k + 1 < fields ? ';' : '\n';
        }
    }
    return bytes;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    // A failed write is only reported on stderr; the path is returned either way.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    return file.fileName();
}

// Wall time, and the processor time of this thread (which a busy machine inflates less).
class StepTimer {
public:
    StepTimer() { restart(); }
    void restart() {
        m_wall.start();
        // The thread's processor time at the restart, which cpuMs subtracts from the current one.
        m_cpu = threadCpuMs();
    }
    double wallMs() const { return m_wall.nsecsElapsed() / 1e6; }
    double cpuMs() const { return threadCpuMs() - m_cpu; }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        // Seconds and nanoseconds brought to one figure in milliseconds.
        return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
    }
    QElapsedTimer m_wall;
    double m_cpu = 0;
};

void report(const char* step, const StepTimer& timer) {
    std::printf("  %-36s %8.1f ms wall %8.1f ms cpu\n", step, timer.wallMs(), timer.cpuMs());
}

struct SortStep {
    const char* name;
    int column;
    SortDirection direction;
};

void benchRoster(const QString& path, const char* title, std::initializer_list<SortStep> sorts) {
    std::printf("%s\n", title);
    // Never restarted, so its report covers reading, field choices, setRoster and the first sort
    // together.
    StepTimer total;
    StepTimer timer;
    const RosterFileContent read = readRosterFile(path, u';').value();
    report("readRosterFile", timer);

    timer.restart();
    const QStringList choices = fieldChoices(read.lines, u';', read.columnCount);
    report("fieldChoices", timer);

    RosterModel model;
    timer.restart();
    model.setRoster(read.lines, u';', read.columnCount);
    report("RosterModel::setRoster", timer);

    bool first = true;
    for (const SortStep& sort : sorts) {
        timer.restart();
        model.SortRoster(sort.column, sort.direction);
        report(sort.name, timer);
        // Printed once, right after the first sort, since a user waits for all of these before the
        // list shows sorted.
        if (first)
            report("= load and first sort", total);
        first = false;
    }

    // What a view may ask: every cell once (a view asks only for the visible ones).
    timer.restart();
    // The lengths are summed so that every data() call has a use.
    qsizetype characters = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            characters += model.data(model.index(row, column)).toString().size();
    }
    report("data() of every cell", timer);
    std::printf("  rows %d, columns %d, %lld characters, first row: %s\n", model.rowCount(),
                model.columnCount(), static_cast<long long>(characters),
                qPrintable(model.field(0, 0).left(60)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const SortStep someSorts[] = {
        {"SortRoster(0, Ascending)", 0, SortDirection::Ascending},
        {"SortRoster(0, Descending)", 0, SortDirection::Descending},
        {"SortRoster(1, Ascending)", 1, SortDirection::Ascending},
        {"SortRoster(1, Descending)", 1, SortDirection::Descending},
        {"SortRoster(2, Ascending)", 2, SortDirection::Ascending},
        {"SortRoster(0, Ascending) again", 0, SortDirection::Ascending},
    };
    // The last step sorts column 0 ascending again, after four other orders, to time a repeated
    // sort.
    benchRoster(
        writeFile(dir, "large.csv", makeRoster()), "200,000-line roster (3 fields)",
        {someSorts[0], someSorts[1], someSorts[2], someSorts[3], someSorts[4], someSorts[5]});
    // A single line of two fields: a megabyte of 'x', then "y".
    benchRoster(writeFile(dir, "long.csv", QByteArray(1024 * 1024, 'x') + ";y\r\n"),
                "one line of 1 MB", {someSorts[0]});
    for (int fields : {10'000, 60'000}) {
        const QByteArray title = QByteArray::number(fields) + " fields on each of 6 lines";
        // Each width rewrites the same wide.csv; the second sort is on the last column, index
        // fields - 1.
        benchRoster(
            writeFile(dir, "wide.csv", makeWideRoster(fields, 6)), title.constData(),
            {someSorts[0], {"SortRoster(last, Ascending)", fields - 1, SortDirection::Ascending}});
    }
    return 0;
}
