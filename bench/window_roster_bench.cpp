// window_roster_bench - a 200,000-line roster in the real main window, as a user meets it:
// the file chosen in the open dialog until the list is painted (read, load, first sort, paint),
// then header clicks (each a sort and a repaint) and a reload. Run under a real X server
// (xvfb-run build/bench/window_roster_bench) or offscreen; prints milliseconds per step.
#include "app/mainwindow.h"
#include "support/fakeprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <functional>

namespace {

constexpr int kLines = 200'000;

bool writeRoster(const QString& path) {
    QByteArray all;
    for (int i = 0; i < kLines; ++i)
        all += "NOM" + QByteArray::number((i * 7919) % kLines) + ";Prénom " +
               QByteArray::number(i) + ";Classe " + QByteArray::number(i % 37) + "\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(all) == all.size();
}

// Runs `step`, then paints the list and lets the window handle what is pending.
qint64 timed(QTreeView* list, const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    list->repaint();
    QApplication::processEvents();
    return timer.elapsed();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    if (!writeRoster(path))
        return 1;
    vizaro::testing::FakePrompts prompts;
    vizaro::MainWindow window(prompts, dir.path());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    auto* list = window.findChild<QTreeView*>(QStringLiteral("Liste"));
    QHeaderView* header = list->header();

    prompts.openFiles.enqueue(path);
    const qint64 load = timed(list, [&] {
        window.findChild<QAbstractButton*>(QStringLiteral("FichierCSV_Bouton"))->click();
    });
    std::printf("load + paint + first sort: %lld ms (%d rows)\n", load, window.roster().rowCount());
    for (int column : {1, 1, 2, 0, 0}) {
        const qint64 sort = timed(list, [&] {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
        });
        std::printf("header click on column %d: %lld ms\n", column + 1, sort);
    }
    const qint64 reload = timed(list, [&] {
        window.findChild<QAbstractButton*>(QStringLiteral("FichierCSV_Actualiser"))->click();
    });
    std::printf("reload: %lld ms\n", reload);
    return 0;
}
