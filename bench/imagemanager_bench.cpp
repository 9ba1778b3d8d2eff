// Opens the image manager on a folder and reports, on the window thread's own clock: the time
// until the folder is listed, until the first screenful of thumbnails is shown, and until every
// thumbnail is made while the list is paged down screen by screen as soon as each screen is
// complete (as a user would); the longest time the window thread did not answer (its event loop
// stalled) meanwhile; and the process's peak memory.
//
//   imagemanager_bench FOLDER [--shot FILE.png] [--select NAME] [--size WxH] [--rotation-shot
//   FILE.png]
//
// With --shot, the window is saved as a picture at the end (after selecting NAME, if given).
// With --rotation-shot, every photo is then turned right and the window is saved as a picture
// while they turn (the photos of FOLDER are changed).
#include "photoprep/imagemanagerwindow.h"
#include "photoprep/photofoldermodel.h"
#include "photoview/thumbnailcache.h"
#include "support/fakeprompts.h"
#include "windowwatch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <cstdio>

using namespace vizaro;

namespace {

// Tells whether every item shown in the list's viewport has its thumbnail.
bool visibleThumbnailsReady(QListView& list, PhotoFolderModel& model, ThumbnailCache& cache) {
    const QRect shown = list.viewport()->rect();
    const QModelIndex root = list.rootIndex();
    for (int row = 0; row < model.rowCount(root); ++row) {
        const QModelIndex index = model.index(row, 0, root);
        if (!list.visualRect(index).intersects(shown))
            continue;
        const QFileInfo info(model.filePath(index));
        if (!cache.isReady({info.filePath(), info.size(), info.lastModified().toMSecsSinceEpoch()}))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(
            stderr,
            "usage: imagemanager_bench FOLDER [--shot FILE.png] [--select NAME] [--size WxH]\n");
        return 2;
    }
    const QString folder = QDir(args.first()).absolutePath();
    const QString shot =
        args.contains("--shot") ? args.value(args.indexOf("--shot") + 1) : QString();
    const QString selectName =
        args.contains("--select") ? args.value(args.indexOf("--select") + 1) : QString();
    QSize size(1000, 700);
    if (args.contains("--size")) {
        const QStringList wh = args.value(args.indexOf("--size") + 1).split('x');
        size = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    }
    const int expected =
        int(QDir(folder)
                .entryList({"*.jpg", "*.jpeg", "*.png", "*.JPG", "*.JPEG", "*.PNG"},
                           QDir::Files | QDir::Hidden)
                .size());

    testing::FakePrompts prompts;
    ImageManagerWindow window(prompts, QStringLiteral("Vizaro"), nullptr);
    window.setCropRatio(0.9375);
    window.ArrangeLayout();
    window.resize(size);
    window.show();
    auto* list = window.findChild<QListView*>("Explorateur");
    PhotoFolderModel& model = window.photoModel();
    ThumbnailCache& cache = window.thumbnails();

    StallMeter clock; // the window thread's longest silence, and the times below
    clock.start();
    window.setFolder(folder);
    // A wait that runs out would give times that mean nothing: the benchmark stops instead.
    const auto waitOrStop = [](const auto& condition, const char* what) {
        if (QTest::qWaitFor(condition, 120000))
            return true;
        std::fprintf(stderr, "imagemanager_bench: %s did not come within two minutes\n", what);
        return false;
    };
    if (!waitOrStop([&] { return model.photoCount() == expected; }, "the listing"))
        return 1;
    const qint64 listed = clock.elapsed();
    const auto screenReady = [&] { return visibleThumbnailsReady(*list, model, cache); };
    if (!waitOrStop(screenReady, "the first screenful"))
        return 1;
    const qint64 firstScreen = clock.elapsed();
    QScrollBar* scroll = list->verticalScrollBar();
    while (true) {
        if (!waitOrStop(screenReady, "a screenful"))
            return 1;
        if (scroll->value() >= scroll->maximum())
            break;
        scroll->setValue(scroll->value() + scroll->pageStep());
    }
    const qint64 all = clock.elapsed();
    clock.stop();

    std::printf("photos %d  listed %lld ms  first screenful %lld ms  all %lld ms  "
                "longest stall %lld ms  peak %ld MB\n",
                model.photoCount(), listed, firstScreen, all, clock.longestStall(),
                peakKilobytes() / 1024);

    if (!shot.isEmpty()) {
        scroll->setValue(0);
        if (!selectName.isEmpty()) {
            const QModelIndex index = model.indexOfPath(QDir(folder).filePath(selectName));
            list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        }
        QTest::qWait(300);
        // A picture is kept even if a thumbnail is late: it shows what the user would see.
        (void)QTest::qWaitFor(screenReady, 60000);
        QTest::qWait(100);
        window.grab().save(shot);
    }
    const QString rotationShot = args.contains("--rotation-shot")
                                     ? args.value(args.indexOf("--rotation-shot") + 1)
                                     : QString();
    if (!rotationShot.isEmpty()) {
        list->selectAll();
        QTest::qWait(200);
        window.findChild<QToolButton*>("Pivoter_Droite")->click();
        (void)QTest::qWaitFor(
            [&] { return window.findChild<QProgressBar*>("Progression")->value() >= 2; }, 60000);
        window.grab().save(rotationShot);
        (void)QTest::qWaitFor([&] { return window.isIdle(); }, 600000);
        QTest::qWait(500);
        (void)QTest::qWaitFor(screenReady, 60000);
        window.grab().save(QString(rotationShot).replace(".png", "-after.png"));
    }
    return 0;
}
