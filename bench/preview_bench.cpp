// The "&Aperçu" window on a photo folder, in the real main window (offscreen), timed on the
// window thread's own clock from a change to the last cell painted (every photo of the board
// drawn):
//   open     the first opening: nothing decoded yet in this process (cold)
//   sort     a header click reversing the list (the photos are already decoded: warm)
//   title    a title typed (heading and grid change; the photos stay within their box: warm)
// each change ROUNDS times (sort and title alternate), with the longest time the window thread
// did not answer meanwhile and the process's peak memory. The roster is made by the bench: one
// "NOMnnn;Prénom" line per photo, every row selected.
//
//   preview_bench FOLDER [--rounds N] [--size WxH] [--shot FILE.png] [--roster FILE.csv]
//                 [--heading TEXT]
//
// With --shot, the main window and the preview are saved side by side as one picture at the end
// (also when the preview shows a message instead of a board; then nothing is timed). --roster
// takes that roster (first column family names, second first names) instead of making one.
#include "app/mainwindow.h"
#include "app/previewwindow.h"
#include "roster/photofiles.h"
#include "support/fakeprompts.h"
#include "windowwatch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdio>

using namespace vizaro;

namespace {

qint64 median(std::vector<qint64> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr,
                     "usage: preview_bench FOLDER [--rounds N] [--size WxH] [--shot FILE.png]\n");
        return 2;
    }
    const QString folder = QDir(args.first()).absolutePath();
    const int rounds =
        args.contains("--rounds") ? args.value(args.indexOf("--rounds") + 1).toInt() : 3;
    const QString shot =
        args.contains("--shot") ? args.value(args.indexOf("--shot") + 1) : QString();
    const QString givenRoster =
        args.contains("--roster") ? args.value(args.indexOf("--roster") + 1) : QString();
    const QString givenTitle =
        args.contains("--heading") ? args.value(args.indexOf("--heading") + 1) : QString();
    QSize size(900, 650);
    if (args.contains("--size")) {
        const QStringList wh = args.value(args.indexOf("--size") + 1).split('x');
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    }
    const int photos = int(ListPhotoFiles(folder).size());

    QTemporaryDir work;
    QByteArray roster;
    for (int i = 1; i <= photos; ++i)
        roster += QStringLiteral("NOM%1;Prénom %1\n").arg(i, 3, 10, QChar(u'0')).toUtf8();
    const QString rosterPath = givenRoster.isEmpty() ? work.filePath("classe.csv")
                                                     : QFileInfo(givenRoster).absoluteFilePath();
    if (givenRoster.isEmpty()) {
        QFile file(rosterPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(roster) != roster.size())
            return 1;
    }

    testing::FakePrompts prompts;
    MainWindow window(prompts, work.path());
    window.show();
    window.openRosterFile(rosterPath);
    window.setPhotoFolder(folder);
    window.findChild<QComboBox*>("ChampPrenom")->setCurrentIndex(1);
    window.findChild<QTreeView*>("Liste")->selectAll();
    window.findChild<QLineEdit*>("Titre")->setText(givenTitle);

    StallMeter clock; // the window thread's longest silence, and the times below
    clock.start();

    const auto untilSettled = [&](PreviewWindow& preview) {
        if (!QTest::qWaitFor([&] { return preview.isSettled(); }, 600000))
            std::fprintf(stderr, "the preview did not settle\n");
    };

    qint64 start = clock.elapsed();
    window.findChild<QPushButton*>("Apercu")->click();
    PreviewWindow& preview = *window.previewWindow();
    preview.resize(size);
    if (!QTest::qWaitFor([&] { return preview.refreshCount() > 0; }, 600000))
        return 1;
    const qint64 firstBoard = clock.elapsed() - start;
    untilSettled(preview);
    const qint64 open = clock.elapsed() - start;
    const auto saveShot = [&] {
        QTest::qWait(300);
        const QImage main = window.grab().toImage();
        const QImage side = preview.grab().toImage();
        QImage both(main.width() + side.width() + 10, std::max(main.height(), side.height()),
                    QImage::Format_RGB32);
        both.fill(Qt::darkGray);
        QPainter painter(&both);
        painter.drawImage(0, 0, main);
        painter.drawImage(main.width() + 10, 0, side);
        painter.end();
        both.save(shot);
    };
    if (!preview.currentLayout()) {
        std::fprintf(stderr, "no board: %s\n", qPrintable(preview.messageText()));
        if (!shot.isEmpty())
            saveShot();
        return 1;
    }

    std::vector<qint64> sorts;
    std::vector<qint64> titles;
    auto* title = window.findChild<QLineEdit*>("Titre");
    for (int r = 0; r < rounds; ++r) {
        // Twice: the list goes back to its order, and the shot shows the board as opened.
        for (int twice = 0; twice < 2; ++twice) {
            start = clock.elapsed();
            window.sortRosterBy(0);
            untilSettled(preview);
            sorts.push_back(clock.elapsed() - start);
        }
        start = clock.elapsed();
        title->setText(QStringLiteral("Classe %1").arg(r));
        untilSettled(preview);
        titles.push_back(clock.elapsed() - start);
    }
    clock.stop();

    std::printf("photos %d  first board %lld ms  open (cold) %lld ms  sort (warm) %lld ms  "
                "title (warm) %lld ms  longest stall %lld ms  peak %ld MB\n",
                int(preview.currentLayout()->cells.size()), firstBoard, open, median(sorts),
                median(titles), clock.longestStall(), peakKilobytes() / 1024);

    if (!shot.isEmpty()) {
        title->setText(givenTitle);
        untilSettled(preview);
        saveShot();
    }
    return 0;
}
