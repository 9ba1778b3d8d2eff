// render_bench: time and memory of drawing a whole landscape board from a folder of photos.
//
// Usage: render_bench PHOTO_FOLDER [OUTPUT.png]
//
// Nothing is generated here. A realistic folder of 30 photos of 12 megapixels (4000 x 3000 and
// 3000 x 4000 mixed, 2-4 MB each, like phone photos) is made by
//     /work/shared/bench/make-photos.sh        (writes /tmp/vizaro-bench/photos-4000x3000-30)
// and then measured with
//     render_bench /tmp/vizaro-bench/photos-4000x3000-30
//
// The board is drawn twice, as generation draws it (page, heading with a title, grid, then one
// cell rendered and placed per photo): first from the first 10 photos, then from all of them.
// The peak resident memory after each run shows whether memory grows with the number of photos
// (it must not: one decoded photo and one cell exist at a time).
#include "board/boardlayout.h"
#include "board/imagecodecs.h"
#include "board/jpeg2pdf.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace vizaro;

namespace {

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

struct RunFigures {
    int photos = 0;
    double totalMs = 0;
    double slowestMs = 0;
    double peakMiB = 0;
    QImage page;
};

// Draws the whole board from `paths` and measures each photo's cell.
RunFigures drawBoard(const QStringList& paths) {
    RunFigures figures;
    figures.photos = int(paths.size());
    QElapsedTimer total;
    total.start();
    BoardSettings settings;
    settings.Title = QStringLiteral("Trombinoscope de la classe de 6e B");
    settings.Subtitle = QStringLiteral("Année 2024-2025");
    const BoardLayout layout = layoutBoard(settings, int(paths.size()), 0.75);
    QImage page = startBoardPage(layout);
    const GridLayout& grid = layout.grid;
    const int s = layout.heading.bottom;
    for (int i = 0; i < paths.size(); ++i) {
        QElapsedTimer one;
        one.start();
        const QImage cell =
            RenderCell(grid.cellWidth, grid.cellHeight, QString("NOM %1").arg(i + 1), "Prénom",
                       false, paths[i], Qt::white);
        PlaceCell(page, grid, i, s, cell);
        figures.slowestMs = std::max(figures.slowestMs, one.nsecsElapsed() / 1e6);
    }
    figures.totalMs = total.nsecsElapsed() / 1e6;
    figures.peakMiB = peakMemoryMiB();
    figures.page = page;
    return figures;
}

void report(const char* label, const RunFigures& run) {
    std::printf("%-10s %3d photos: %8.1f ms in all, %7.1f ms per photo (slowest %7.1f ms), "
                "peak RSS %7.1f MiB\n",
                label, run.photos, run.totalMs, run.totalMs / std::max(1, run.photos),
                run.slowestMs, run.peakMiB);
}

// The PDF output of the page: JPEG at quality 90 in memory, then the one-page PDF.
void reportPdfOutput(const QImage& page) {
    QElapsedTimer timer;
    timer.start();
    QByteArray jpegBytes, pdfBytes;
    QBuffer jpeg(&jpegBytes), pdf(&pdfBytes);
    jpeg.open(QIODevice::ReadWrite);
    pdf.open(QIODevice::WriteOnly);
    if (!encodeJpeg(page, jpeg, /*quality=*/90) || !writeJpegPdfTo(jpeg, pdf).ok()) {
        std::printf("PDF output failed\n");
        return;
    }
    std::printf("PDF output: %.1f ms (JPEG %lld bytes, PDF %lld bytes)\n",
                timer.nsecsElapsed() / 1e6, qint64(jpegBytes.size()), qint64(pdfBytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: render_bench PHOTO_FOLDER [OUTPUT.png]\n"
                             "make a folder with /work/shared/bench/make-photos.sh\n");
        return 2;
    }
    const QDir folder(args[1]);
    QStringList names = ListPhotoFiles(folder.path());
    sortNatural(names);
    if (names.isEmpty()) {
        std::fprintf(stderr, "no JPG/JPEG/PNG file in %s\n", qPrintable(folder.path()));
        return 1;
    }
    QStringList paths;
    for (const QString& name : names)
        paths.append(folder.filePath(name));

    std::printf("%s: %lld photos, start RSS %.1f MiB\n", qPrintable(folder.path()),
                qint64(paths.size()), peakMemoryMiB());
    report("first 10", drawBoard(paths.mid(0, 10)));
    const RunFigures all = drawBoard(paths);
    report("all", all);
    reportPdfOutput(all.page);
    if (args.size() > 2 && !encodePngFile(all.page, args[2]))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
    return 0;
}
