// exif_bench PHOTO_FOLDER [ROUNDS] - what reading the EXIF orientation costs beside decoding.
//
// Every JPEG and PNG of the folder is read into memory once; then, one thread, ROUNDS rounds
// (5 by default), each timing one after the other, so that the load of a shared machine falls
// on all of them alike:
//   orientation          exifOrientation of every photo as it is (untagged, for the bench set)
//   orientation tagged   the same photos with an EXIF block saying "turned 90°" put after SOI
//   sampled              the board's decoding of every photo into a 170 x 200 photo area
//   sampled tagged       the same for the tagged photos (stored rows read, grid turned)
//   whole, whole tagged  decodePhotoData of the first ten photos, untagged and tagged (the
//                        whole picture decoded, then turned: what the crop viewer pays)
// Prints the median time per photo of each, and the ratios to the untagged sampled decoding.
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vizaro;

namespace {

// A minimal EXIF block (Intel byte order, one Orientation entry of 6) in an APP1 segment, put
// right after SOI.
QByteArray tagged(const QByteArray& jpeg) {
    static const char kSegment[] = "\xFF\xE1\x00\x22"
                                   "Exif\0\0"
                                   "II\x2A\0\x08\0\0\0"
                                   "\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
                                   "\0\0\0\0";
    if (!jpeg.startsWith("\xFF\xD8"))
        return jpeg;
    return jpeg.left(2) + QByteArray(kSegment, sizeof kSegment - 1) + jpeg.mid(2);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: exif_bench PHOTO_FOLDER [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    std::vector<QByteArray> photos, taggedPhotos;
    for (const QString& name : folder.entryList({"*.jpg", "*.jpeg", "*.JPG", "*.png", "*.PNG"},
                                                QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        photos.push_back(file.readAll());
        taggedPhotos.push_back(tagged(photos.back()));
    }
    if (photos.empty()) {
        std::fprintf(stderr, "exif_bench: no photo in %s\n", argv[1]);
        return 1;
    }
    int taggedSeen = 0;
    for (const QByteArray& bytes : taggedPhotos)
        taggedSeen += exifOrientation(bytes) == 6;
    std::printf("%zu photos (%d tagged copies read as 6; untagged photos read as: %d)\n",
                photos.size(), taggedSeen, exifOrientation(photos.front()));

    const QSize area(170, 200);
    int sink = 0;
    struct Measure {
        const char* name;
        std::function<void()> run;
        std::vector<double> seconds;
    };
    std::vector<Measure> measures = {
        {"orientation",
         [&] {
             for (const auto& b : photos)
                 sink += exifOrientation(b);
         },
         {}},
        {"orientation tagged",
         [&] {
             for (const auto& b : taggedPhotos)
                 sink += exifOrientation(b);
         },
         {}},
        {"sampled",
         [&] {
             for (const auto& b : photos)
                 sink += fitPhotoData(b, QStringLiteral("p"), area, Qt::white).ok();
         },
         {}},
        {"sampled tagged",
         [&] {
             for (const auto& b : taggedPhotos)
                 sink += fitPhotoData(b, QStringLiteral("p"), area, Qt::white).ok();
         },
         {}},
        {"whole (10)",
         [&] {
             for (size_t i = 0; i < std::min<size_t>(10, photos.size()); ++i)
                 sink += decodePhotoData(photos[i], QStringLiteral("p")).ok();
         },
         {}},
        {"whole tagged (10)",
         [&] {
             for (size_t i = 0; i < std::min<size_t>(10, photos.size()); ++i)
                 sink += decodePhotoData(taggedPhotos[i], QStringLiteral("p")).ok();
         },
         {}},
    };
    for (int round = 0; round < rounds; ++round)
        for (Measure& m : measures) {
            QElapsedTimer timer;
            timer.start();
            m.run();
            m.seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        }
    const double sampled = median(measures[2].seconds);
    std::printf("%-20s %14s %12s\n", "", "per photo", "/ sampled");
    for (const Measure& m : measures) {
        const double count =
            m.name[0] == 'w' ? double(std::min<size_t>(10, photos.size())) : double(photos.size());
        const double t = median(m.seconds) / count;
        std::printf("%-20s %11.3f us %12.5f\n", m.name, t * 1e6,
                    t / (sampled / double(photos.size())));
    }
    return sink == -1; // keeps the work from being optimised away
}
