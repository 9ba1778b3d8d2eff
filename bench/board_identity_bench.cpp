// board_identity_bench: the board of a real photo folder made by the pipeline (photos decoded
// through their sampled rows, cells drawn in parallel) against the same board drawn the plain
// way (every photo decoded whole, then stretched by QPainter, one cell after the other), saved
// in each format and compared byte for byte, with the time each took.
//
// Usage: board_identity_bench PHOTO_FOLDER ROSTER.csv OUTPUT_FOLDER
//   ROSTER.csv: "NOM;Prénom" lines (UTF-8), one per photo, paired in natural order of the photos
//   (make-photos.sh writes such a folder). Exit status 0 when every pair of files is identical.
#include "../tests/board/referencedrawing.h"
#include "board/boardgeneration.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace vizaro;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: board_identity_bench PHOTO_FOLDER ROSTER.csv OUTPUT_FOLDER\n");
        return 2;
    }
    BoardSettings settings;
    settings.PhotoFolder = QString::fromLocal8Bit(argv[1]);
    settings.NameColumn = 0;
    settings.FirstNameColumn = 1;
    settings.Title = QStringLiteral("Classe de 5e3");
    settings.Subtitle = QStringLiteral("Année 2026-2027");
    QFile roster(QString::fromLocal8Bit(argv[2]));
    if (!roster.open(QIODevice::ReadOnly))
        return 2;
    QList<QStringList> rows;
    for (const QByteArray& line : roster.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            rows.append(QString::fromUtf8(line.trimmed()).split(u';'));
    const auto plan = prepareGeneration(settings, int(rows.size()));
    if (!plan) {
        std::fprintf(stderr, "%s\n", qPrintable(plan.error().message));
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[3]));
    QDir().mkpath(out.path());

    QElapsedTimer timer;
    timer.start();
    const QImage referencePage = reference::board(settings, plan->photoFiles, rows, plan->ratio);
    const double referenceMs = timer.elapsed();
    int differences = 0;
    double pipelineMs = 0;
    for (const char* format : {"pdf", "png", "jpg", "bmp"}) {
        const QString generated = out.filePath(QStringLiteral("pipeline.") + format);
        const QString expected = out.filePath(QStringLiteral("reference.") + format);
        timer.restart();
        const GenerationResult result = generateBoard(settings, *plan, rows, generated, false);
        pipelineMs += timer.elapsed();
        if (!result.ok() || !reference::save(referencePage, expected)) {
            std::fprintf(stderr, "%s: not written\n", format);
            return 2;
        }
        QFile a(generated), b(expected);
        a.open(QIODevice::ReadOnly);
        b.open(QIODevice::ReadOnly);
        const bool same = a.readAll() == b.readAll();
        differences += !same;
        std::printf("%-4s %s\n", format, same ? "identical" : "DIFFERENT");
    }
    std::printf("%d photos: drawn the plain way %.0f ms (one thread, without saving); "
                "pipeline %.0f ms per board (drawn and saved, mean of 4 formats)\n",
                int(plan->photoFiles.size()), referenceMs, pipelineMs / 4);
    return differences == 0 ? 0 : 1;
}
