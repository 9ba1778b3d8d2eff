// `vizaro frame` on small classes made from portraits that Debian packages ship: the same face
// pasted at different sizes and places comes out framed alike, a 12-megapixel copy like the
// small one, a picture without a face is left alone and named, so is a photo of two people,
// framing twice changes nothing the second time.
#include "board/imagecodecs.h"
#include "photoedit/editmessages.h"
#include "photoedit/facefinder.h"
#include "photoedit/photofolderrules.h"
#include "support/files.h"
#include "support/phonephotos.h"
#include "support/portraits.h"
#include "support/runvizaro.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

struct Pasting {
    const char* name;
    QSize canvas;
    double scale;
    QPoint at;
};

// Where a frame given on the canvas lies on the portrait itself, in the portrait's pixels.
QRectF onPortrait(QRect frame, const Pasting& p) {
    return QRectF((frame.x() - p.at.x()) / p.scale, (frame.y() - p.at.y()) / p.scale,
                  frame.width() / p.scale, frame.height() / p.scale);
}

QStringList lines(const QString& text) {
    return text.split(u'\n', Qt::SkipEmptyParts);
}

class FrameCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kTestPortrait))
            GTEST_SKIP() << kNoTestPortrait;
        portrait = QImage(kTestPortrait);
        ASSERT_FALSE(portrait.isNull());
        ASSERT_TRUE(folder.isValid());
    }
    QString write(const char* name, const QImage& image) {
        const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(encodeJpegFile(image, path, 92).ok());
        return path;
    }
    QImage portrait;
    QTemporaryDir folder;
};

TEST_F(FrameCommand, FramesTheSamePortraitAlikeWhateverItsSizePlaceAndResolution) {
    const Pasting pastings[] = {
        {"small-left.jpg", {1200, 1600}, 0.6, {40, 500}},
        {"medium-right.jpg", {1200, 1600}, 0.9, {700, 200}},
        {"large-low.jpg", {1200, 1600}, 1.2, {300, 850}},
        {"twelve-megapixels.jpg", {3000, 4000}, 3.0, {900, 1400}},
    };
    QStringList args{QStringLiteral("frame"), QStringLiteral("--dry-run")};
    for (const Pasting& p : pastings)
        args << write(p.name, pastedPortrait(portrait, p.canvas, p.scale, p.at));
    const RunResult dry = runVizaro(args);
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QStringList frames = lines(dry.out);
    ASSERT_EQ(frames.size(), std::size(pastings)) << dry.out.toStdString();

    // Each frame seen on the portrait itself: the same place and size, within a few percent.
    QList<QRectF> seen;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QStringList fields = frames[i].split(u'\t');
        ASSERT_EQ(fields.size(), 5) << frames[i].toStdString();
        EXPECT_EQ(fields[0], args[i + 2]);
        const QRect frame(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                          fields[4].toInt());
        EXPECT_NEAR(double(frame.width()) / frame.height(), 0.75 / 0.8, 0.01);
        seen << onPortrait(frame, pastings[i]);
    }
    for (qsizetype i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(pastings[i].name);
        const double height = seen[0].height();
        EXPECT_NEAR(seen[i].height() / height, 1.0, 0.04);                  // the head's size
        EXPECT_NEAR((seen[i].top() - seen[0].top()) / height, 0.0, 0.03);   // the eyes' height
        EXPECT_NEAR((seen[i].left() - seen[0].left()) / height, 0.0, 0.03); // centred alike
    }

    // Written: each photo becomes its frame.
    args.removeAll(QStringLiteral("--dry-run"));
    const RunResult framed = runVizaro(args);
    ASSERT_EQ(framed.exitCode, 0) << framed.err.toStdString();
    QList<QSize> sizes;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QStringList fields = frames[i].split(u'\t');
        const Result<QSize> size = editablePictureSize(args[i + 1]);
        ASSERT_TRUE(size.ok());
        EXPECT_EQ(*size, QSize(fields[3].toInt(), fields[4].toInt()));
        sizes << *size;
    }
    // Framed again, every photo is left byte for byte, and the dry run says its frame is the
    // whole photo: the face found on the framed photo differs from the one found on the whole
    // photo by a few percent, within what a photo already framed allows.
    QList<QByteArray> bytes;
    for (qsizetype i = 0; i < sizes.size(); ++i)
        bytes << readAll(args[i + 1]);
    args.insert(1, QStringLiteral("--dry-run"));
    const RunResult dryAgain = runVizaro(args);
    EXPECT_EQ(dryAgain.exitCode, 0) << dryAgain.err.toStdString();
    QString whole;
    for (qsizetype i = 0; i < sizes.size(); ++i)
        whole += QStringLiteral("%1\t0\t0\t%2\t%3\n")
                     .arg(args[i + 2])
                     .arg(sizes[i].width())
                     .arg(sizes[i].height());
    EXPECT_EQ(dryAgain.out.toStdString(), whole.toStdString());
    args.removeAll(QStringLiteral("--dry-run"));
    const RunResult again = runVizaro(args);
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    for (qsizetype i = 0; i < sizes.size(); ++i)
        EXPECT_TRUE(readAll(args[i + 1]) == bytes[i]) << pastings[i].name << " written again";
}

TEST_F(FrameCommand, LeavesAPictureWithoutAFaceAloneAndNamesIt) {
    const QString face = write("face.jpg", pastedPortrait(portrait, {1200, 1600}, 0.9, {300, 300}));
    const QString plain = write("gradient.jpg", gradient({800, 600}));
    const QByteArray plainBytes = readAll(plain);

    const RunResult dry = runVizaro({QStringLiteral("frame"), QStringLiteral("--dry-run"), plain});
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_EQ(dry.out, plain + QStringLiteral("\t-\n"));
    EXPECT_TRUE(dry.err.contains(QStringLiteral("gradient.jpg"))) << dry.err.toStdString();

    const RunResult run = runVizaro({QStringLiteral("frame"), plain, face});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Aucun visage"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("face.jpg"))) << run.err.toStdString();
    EXPECT_EQ(readAll(plain), plainBytes);
    EXPECT_NE(editablePictureSize(face)->width(), 1200) << "the photo with a face is framed";
}

// A HEIC or WebP portrait is read and its face found (the dry run gives its frame), but it is not
// cut: the photo is named with the way to import it and left byte for byte, whatever its name
// says; the JPEG beside it is framed all the same.
TEST_F(FrameCommand, APhonePortraitIsFramedOnlyOnceImported) {
    const QImage pasted = pastedPortrait(portrait, {600, 800}, 0.6, {150, 250});
    const QByteArray heic = heicBytes(pasted);
    if (heic.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const struct {
        const char* name;
        QByteArray bytes;
    } phonePhotos[] = {
        {"IMG_0001.heic", heic},
        {"IMG_0002.webp", webpBytes(pasted)},
        {"IMG_0003.jpg", heic},
    };
    QStringList photos;
    for (const auto& photo : phonePhotos) {
        photos.append(QDir(folder.path()).filePath(QString::fromLatin1(photo.name)));
        ASSERT_TRUE(writeAll(photos.last(), photo.bytes));
    }
    const QString jpeg = write("jpeg.jpg", pasted);

    const RunResult dry = runVizaro(QStringList{"frame", "--dry-run"} + photos);
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QStringList frames = lines(dry.out);
    ASSERT_EQ(frames.size(), photos.size()) << dry.out.toStdString();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QStringList fields = frames[i].split(u'\t');
        ASSERT_EQ(fields.size(), 5) << "a face on " << frames[i].toStdString();
        EXPECT_LT(fields[4].toInt(), 800) << "a frame within the photo";
    }

    const RunResult run = runVizaro(QStringList{"frame"} + photos + QStringList{jpeg});
    EXPECT_EQ(run.exitCode, 3);
    QString refusals;
    for (const QString& photo : photos)
        refusals += QStringLiteral("La photo « %1 » est au format HEIC ou WebP : importez-la "
                                   "d'abord en JPEG (vizaro import) pour la modifier.\n")
                        .arg(photo);
    EXPECT_EQ(run.err, refusals);
    for (qsizetype i = 0; i < photos.size(); ++i)
        EXPECT_TRUE(readAll(photos[i]) == phonePhotos[i].bytes)
            << phonePhotos[i].name << " was changed";
    EXPECT_LT(editablePictureSize(jpeg)->height(), 800) << "the JPEG is framed";
}

// Two people on one photo: no telling whose portrait it is, so the photo is left as it is (its
// frame is the whole photo) and named, and the run ends with status 1. Beside it, a close-up
// whose face fills more than a third of the photo is framed as tight as it allows.
TEST_F(FrameCommand, LeavesAPhotoOfTwoPeopleAloneAndNamesIt) {
    const QString two =
        write("two.jpg", withSecondPerson(pastedPortrait(portrait, {1400, 1000}, 1.0, {50, 100}),
                                          portrait, 0.9, {700, 150}));
    const QString closeUp =
        write("close-up.jpg", pastedPortrait(portrait, {1000, 1200}, 2.2, {-60, -100}));
    const QByteArray twoBytes = readAll(two);

    const RunResult dry =
        runVizaro({QStringLiteral("frame"), QStringLiteral("--dry-run"), two, closeUp});
    EXPECT_EQ(dry.exitCode, 1);
    const QStringList frames = lines(dry.out);
    ASSERT_EQ(frames.size(), 2) << dry.out.toStdString();
    EXPECT_EQ(frames[0], two + QStringLiteral("\t0\t0\t1400\t1000"));
    EXPECT_TRUE(frames[1].startsWith(closeUp + u'\t')) << frames[1].toStdString();
    EXPECT_NE(frames[1], closeUp + QStringLiteral("\t0\t0\t1000\t1200"));
    EXPECT_EQ(lines(dry.err),
              QStringList({QStringLiteral("Plusieurs visages sur la photo %1 : elle est laissée "
                                          "telle quelle.")
                               .arg(quotedPath(two)),
                           QStringLiteral("La photo %1 est serrée : le visage y est trop près des "
                                          "bords pour le cadrage habituel.")
                               .arg(quotedPath(closeUp))}));

    const RunResult run = runVizaro({QStringLiteral("frame"), two, closeUp});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Plusieurs visages"))) << run.err.toStdString();
    EXPECT_EQ(readAll(two), twoBytes);
    EXPECT_EQ(editablePictureSize(closeUp)->height(), frames[1].split(u'\t').value(4).toInt());
}

TEST_F(FrameCommand, TellsUsageErrorsAndUnreadablePhotos) {
    struct Case {
        QStringList args;
        int status;
        const char* inErr;
    };
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("absente.jpg"));
    const Case cases[] = {
        {{QStringLiteral("frame")}, 2, "il manque les photos"},
        {{QStringLiteral("frame"), QStringLiteral("--bogus"), missing}, 2, "--bogus"},
        {{QStringLiteral("frame"), QStringLiteral("--ratio")}, 2, "--ratio"},
        {{QStringLiteral("frame"), missing}, 1, "absente.jpg"},
    };
    for (const Case& c : cases) {
        const RunResult run = runVizaro(c.args);
        EXPECT_EQ(run.exitCode, c.status) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.inErr))) << run.err.toStdString();
    }
    const RunResult help = runVizaro({QStringLiteral("frame"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Utilisation : vizaro frame")));
}

} // namespace
