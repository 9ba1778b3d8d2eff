// Importing a phone's photos: which files are taken, the order they were taken in, the names
// they get (never an existing one), and what each becomes: copied, turned without loss, or a
// HEIF/WebP made JPEG, the sources untouched.
#include "board/codecfixtures.h"
#include "board/exiffixtures.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "photoedit/photoimport.h"
#include "support/files.h"
#include "support/jpegbytes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <webp/encode.h>

using namespace vizaro;
using vizaro::testing::readAll;
using vizaro::testing::writeAll;

namespace {

// A TIFF structure whose EXIF sub-IFD holds DateTimeOriginal `when` ("YYYY:MM:DD HH:MM:SS").
QByteArray tiffTakenAt(const char* when) {
    QByteArray t("II*\0\x08\0\0\0", 8);
    const auto put16 = [&](quint16 v) { t.append(char(v)).append(char(v >> 8)); };
    const auto put32 = [&](quint32 v) {
        put16(quint16(v));
        put16(quint16(v >> 16));
    };
    put16(1); // IFD0: one entry, the EXIF pointer
    put16(0x8769);
    put16(4);
    put32(1);
    put32(26);
    put32(0); // no next IFD; the EXIF IFD at 26
    put16(1);
    put16(0x9003);
    put16(2);
    put32(20);
    put32(44);
    put32(0);
    t.append(when, 19).append('\0'); // at 44
    return t;
}

QByteArray jpeg(int width, int height, QRgb colour = qRgb(200, 40, 40)) {
    return vizaro::testing::solidJpegBytes({width, height}, colour);
}

QByteArray webp(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(30, 160, 60));
    uint8_t* out = nullptr;
    const size_t size =
        WebPEncodeRGB(image.constBits(), width, height, int(image.bytesPerLine()), 90, &out);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    WebPFree(out);
    return bytes;
}

void setModified(const QString& path, qint64 seconds) {
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

class PhotoImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("phone/sub"));
        QDir(dir.path()).mkpath(QStringLiteral("classe"));
    }
    QString phone(const QString& name) const {
        return dir.filePath(QStringLiteral("phone/") + name);
    }
    QString classe(const QString& name) const {
        return dir.filePath(QStringLiteral("classe/") + name);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PhotoImport, TakesAFoldersPhotosInTheOrderTheyWereTaken) {
    // IMG_3: taken first (EXIF); IMG_1 and IMG_2: no EXIF, by their files' times; a text and a
    // sub-folder's photo are not taken.
    writeAll(phone("IMG_3.jpg"),
             exiffixtures::withJpegExif(jpeg(16, 16), tiffTakenAt("2026:09:02 08:15:00")));
    writeAll(phone("IMG_1.JPG"), jpeg(16, 16));
    writeAll(phone("IMG_2.webp"), webp(16, 16));
    writeAll(phone("notes.txt"), "x");
    writeAll(phone("sub/IMG_9.jpg"), jpeg(16, 16));
    setModified(phone("IMG_1.JPG"), 2'000'000'000);
    setModified(phone("IMG_2.webp"), 1'900'000'000);

    const Result<QStringList> sources = importSources({dir.filePath(QStringLiteral("phone"))});
    ASSERT_TRUE(sources.ok());
    EXPECT_EQ(sources->size(), 3);
    EXPECT_EQ(inTakingOrder(*sources),
              (QStringList{phone("IMG_3.jpg"), phone("IMG_2.webp"), phone("IMG_1.JPG")}));
    EXPECT_FALSE(importSources({phone("missing.jpg")}).ok());
}

TEST_F(PhotoImport, NamesNeverReplaceAnythingAndFollowTheContent) {
    writeAll(phone("a.jpg"), jpeg(16, 16));
    writeAll(phone("b.webp"), webp(16, 16));
    writeAll(phone("c.jpg"), jpeg(16, 16));
    writeAll(classe("DUPONT Jean.jpg"), "already there");
    const QList<ImportStep> steps = planImport(
        {phone("a.jpg"), phone("b.webp"), phone("c.jpg")}, dir.filePath(QStringLiteral("classe")),
        {QStringLiteral("DUPONT Jean"), QStringLiteral("MARTIN Zoé"),
         QStringLiteral("MARTIN Zoé")});
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps[0].target, classe("DUPONT Jean (2).jpg"));
    EXPECT_EQ(steps[1].target, classe("MARTIN Zoé.jpg"));
    EXPECT_EQ(steps[2].target, classe("MARTIN Zoé (2).jpg"));
    EXPECT_EQ(planImport({phone("b.webp")}, dir.filePath(QStringLiteral("classe")))[0].target,
              classe("b.jpg"));
}

TEST_F(PhotoImport, EachPhotoBecomesAnUprightJpegOrStaysAsItWas) {
    const QByteArray upright = jpeg(32, 16);
    writeAll(phone("upright.jpg"), upright);
    // 32 x 16 in 4:2:0 is whole blocks: turned without loss.
    const QByteArray turned = exiffixtures::withJpegExif(
        codecfixtures::makeJpeg(
            {.width = 32,
             .height = 16,
             .subsampled = true,
             .quality = 90,
             .sample = codecfixtures::quadrants(
                 {{200, 0, 0}, {0, 0, 200}, {0, 200, 0}, {200, 200, 0}}, 32, 16)}),
        exiffixtures::tiffBlock({.orientation = 6}));
    writeAll(phone("turned.jpg"), turned);
    writeAll(phone("phone.webp"), webp(20, 10));
    const struct {
        const char* source;
        ImportMethod method;
        QSize size;
    } cases[] = {
        {"upright.jpg", ImportMethod::Copied, {32, 16}},
        {"turned.jpg", ImportMethod::Turned, {16, 32}},
        {"phone.webp", ImportMethod::Converted, {20, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const QString source = phone(QString::fromLatin1(c.source));
        const QByteArray before = readAll(source);
        const QList<ImportStep> steps =
            planImport({source}, dir.filePath(QStringLiteral("classe")));
        const auto done = importPhoto(steps[0]);
        ASSERT_TRUE(done.ok()) << done.error().message.toStdString();
        EXPECT_EQ(*done, c.method);
        const QByteArray imported = readAll(steps[0].target);
        EXPECT_EQ(decodePhotoData(imported, steps[0].target)->size(), c.size);
        EXPECT_EQ(exifOrientation(imported), kOrientationUpright);
        EXPECT_EQ(readAll(source), before) << "the source is never changed";
    }
    EXPECT_EQ(readAll(classe("upright.jpg")), upright) << "copied byte for byte";

    // A target that appeared meanwhile is not replaced, and nothing is left beside it.
    writeAll(classe("late.jpg"), "mine");
    EXPECT_FALSE(importPhoto({phone("upright.jpg"), classe("late.jpg")}).ok());
    EXPECT_EQ(readAll(classe("late.jpg")), QByteArray("mine"));
    EXPECT_EQ(
        QDir(dir.filePath(QStringLiteral("classe"))).entryList(QDir::Files | QDir::Hidden).size(),
        4);
}
