// Image codecs: decoding every kind of JPEG and PNG a photo folder holds, refusing bad files
// with a message, and the JPEG/PNG/BMP writers. Fixtures are written by the tests themselves
// with libjpeg and libpng into a temporary folder.
#include "board/codecfixtures.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using namespace vizaro;
using namespace codecfixtures;

namespace {

// ---- Helpers -----------------------------------------------------------------------------

class CodecTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir;
};

bool near(QRgb actual, QRgb expected, int tolerance) {
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance &&
           qAbs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           qAbs(qBlue(actual) - qBlue(expected)) <= tolerance && qAlpha(actual) == qAlpha(expected);
}

QString hex(QRgb value) {
    return QString::number(value, 16);
}

// ---- Decoding ------------------------------------------------------------------------------

struct PixelCheck {
    int x, y;
    QRgb expected;
};

struct DecodeCase {
    const char* name;
    QString fileName;
    std::function<QByteArray()> bytes;
    QSize size;
    QImage::Format format;
    std::vector<PixelCheck> pixels;
    int tolerance; // per channel; JPEG is lossy
};

QByteArray cmykJpeg(bool adobe) {
    JpegFixture fixture;
    fixture.space = JCS_CMYK;
    fixture.adobeMarker = adobe;
    // Adobe files store inverted ink (255 = no ink); plain files store ink as it is.
    const auto ink = [adobe](int c, int m, int y, int k) {
        return adobe ? std::vector<int>{255 - c, 255 - m, 255 - y, 255 - k}
                     : std::vector<int>{c, m, y, k};
    };
    fixture.sample = quadrants(
        {ink(255, 0, 0, 0), ink(0, 255, 0, 0), ink(0, 0, 0, 127), ink(0, 0, 255, 0)}, 32, 32);
    return makeJpeg(fixture);
}

// A tall photo cut half-way through its scan data: the top half survives.
QByteArray halfScanJpeg() {
    JpegFixture fixture;
    fixture.width = 64;
    fixture.height = 256;
    fixture.sample = quadrants({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, 64, 256);
    const QByteArray jpeg = makeJpeg(fixture);
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    return jpeg.left(scan + (jpeg.size() - scan) / 2);
}

// The four CMYK quadrants of cmykJpeg, as RGB.
const std::vector<PixelCheck> kCmykQuadrants = {{8, 8, qRgb(0, 255, 255)},
                                                {24, 8, qRgb(255, 0, 255)},
                                                {8, 24, qRgb(128, 128, 128)},
                                                {24, 24, qRgb(255, 255, 0)}};
const std::vector<PixelCheck> kRgbQuadrants = {{8, 8, qRgb(255, 0, 0)},
                                               {24, 8, qRgb(0, 255, 0)},
                                               {8, 24, qRgb(0, 0, 255)},
                                               {24, 24, qRgb(255, 255, 255)}};

std::vector<DecodeCase> decodeCases() {
    return {
        {"jpeg_rgb_baseline",
         "rgb.jpg",
         [] { return rgbQuadrantJpeg(); },
         {32, 32},
         QImage::Format_RGB32,
         kRgbQuadrants,
         6},
        {"jpeg_rgb_progressive",
         "progressive.jpg",
         [] { return rgbQuadrantJpeg(true); },
         {32, 32},
         QImage::Format_RGB32,
         kRgbQuadrants,
         6},
        {"jpeg_grey",
         "grey.jpeg",
         [] {
             JpegFixture fixture;
             fixture.space = JCS_GRAYSCALE;
             fixture.sample = quadrants({{0}, {85}, {170}, {255}}, 32, 32);
             return makeJpeg(fixture);
         },
         {32, 32},
         QImage::Format_RGB32,
         {{8, 8, qRgb(0, 0, 0)},
          {24, 8, qRgb(85, 85, 85)},
          {8, 24, qRgb(170, 170, 170)},
          {24, 24, qRgb(255, 255, 255)}},
         3},
        {"jpeg_cmyk_adobe_inverted",
         "cmyk.jpg",
         [] { return cmykJpeg(true); },
         {32, 32},
         QImage::Format_RGB32,
         kCmykQuadrants,
         6},
        {"jpeg_cmyk_plain",
         "cmyk-plain.jpg",
         [] { return cmykJpeg(false); },
         {32, 32},
         QImage::Format_RGB32,
         kCmykQuadrants,
         6},
        {"jpeg_named_png",
         "photo.png",
         [] { return rgbQuadrantJpeg(); },
         {32, 32},
         QImage::Format_RGB32,
         kRgbQuadrants,
         6},
        {"jpeg_truncated_in_scan_still_shows",
         "half.jpg",
         halfScanJpeg,
         {64, 256},
         QImage::Format_RGB32,
         {{8, 8, qRgb(255, 0, 0)}, {56, 100, qRgb(0, 255, 0)}},
         6},
        {"png_rgb8",
         "rgb.png",
         rgbPng,
         {4, 4},
         QImage::Format_RGB32,
         {{0, 0, qRgb(0, 0, 200)}, {3, 1, qRgb(180, 60, 200)}, {2, 3, qRgb(120, 180, 200)}},
         0},
        {"png_named_jpg",
         "photo.jpg",
         rgbPng,
         {4, 4},
         QImage::Format_RGB32,
         {{3, 1, qRgb(180, 60, 200)}},
         0},
        {"png_rgba8_alpha_kept",
         "rgba.png",
         [] {
             PngFixture fixture;
             fixture.colorType = PNG_COLOR_TYPE_RGBA;
             fixture.width = 3;
             fixture.height = 1;
             fixture.sample = [](int x, int) {
                 return std::vector<int>{10, 20, 30, x * 127 + (x == 2)};
             };
             return makePng(fixture);
         },
         {3, 1},
         QImage::Format_ARGB32,
         {{0, 0, qRgba(10, 20, 30, 0)},
          {1, 0, qRgba(10, 20, 30, 127)},
          {2, 0, qRgba(10, 20, 30, 255)}},
         0},
        {"png_grey16",
         "grey16.png",
         [] {
             PngFixture fixture;
             fixture.colorType = PNG_COLOR_TYPE_GRAY;
             fixture.bitDepth = 16;
             fixture.width = 3;
             fixture.height = 1;
             fixture.sample = [](int x, int) {
                 return std::vector<int>{std::vector<int>{0, 0x8080, 0xFFFF}[size_t(x)]};
             };
             return makePng(fixture);
         },
         {3, 1},
         QImage::Format_RGB32,
         {{0, 0, qRgb(0, 0, 0)}, {1, 0, qRgb(128, 128, 128)}, {2, 0, qRgb(255, 255, 255)}},
         0},
        {"png_grey1",
         "grey1.png",
         [] {
             PngFixture fixture;
             fixture.colorType = PNG_COLOR_TYPE_GRAY;
             fixture.bitDepth = 1;
             fixture.width = 11;
             fixture.height = 2;
             fixture.sample = [](int x, int y) { return std::vector<int>{(x + y) % 2}; };
             return makePng(fixture);
         },
         {11, 2},
         QImage::Format_RGB32,
         {{0, 0, qRgb(0, 0, 0)}, {10, 1, qRgb(255, 255, 255)}, {9, 0, qRgb(255, 255, 255)}},
         0},
        {"png_palette_with_trns",
         "palette.png",
         [] {
             PngFixture fixture;
             fixture.colorType = PNG_COLOR_TYPE_PALETTE;
             fixture.bitDepth = 4;
             fixture.width = 3;
             fixture.height = 1;
             fixture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
             fixture.paletteAlpha = {0, 128}; // the third entry stays opaque
             fixture.sample = [](int x, int) { return std::vector<int>{x}; };
             return makePng(fixture);
         },
         {3, 1},
         QImage::Format_ARGB32,
         {{0, 0, qRgba(255, 0, 0, 0)},
          {1, 0, qRgba(0, 255, 0, 128)},
          {2, 0, qRgba(0, 0, 255, 255)}},
         0},
        {"png_interlaced",
         "adam7.png",
         [] {
             PngFixture fixture;
             fixture.width = 13;
             fixture.height = 11;
             fixture.interlaced = true;
             fixture.sample = [](int x, int y) { return std::vector<int>{x * 19, y * 23, x ^ y}; };
             return makePng(fixture);
         },
         {13, 11},
         QImage::Format_RGB32,
         {{0, 0, qRgb(0, 0, 0)},
          {5, 3, qRgb(95, 69, 6)},
          {12, 10, qRgb(228, 230, 6)},
          {7, 9, qRgb(133, 207, 14)}},
         0},
    };
}

TEST_F(CodecTest, DecodesEveryKindOfPhoto) {
    for (const DecodeCase& c : decodeCases()) {
        SCOPED_TRACE(c.name);
        const Result<QImage> decoded = decodePhotoFile(write(c.fileName, c.bytes()));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
        EXPECT_EQ(decoded->size(), c.size);
        EXPECT_EQ(decoded->format(), c.format);
        for (const PixelCheck& p : c.pixels) {
            const QRgb actual = decoded->pixel(p.x, p.y);
            EXPECT_TRUE(near(actual, p.expected, c.tolerance))
                << "at " << p.x << "," << p.y << ": " << hex(actual).toStdString() << " instead of "
                << hex(p.expected).toStdString();
        }
    }
}

TEST_F(CodecTest, TakesAHundredMegapixelPhoto) {
    // A 12000 x 8400 header over a tiny scan: libjpeg patches the missing data over and the
    // photo must still be accepted, not refused as too large.
    const Result<QImage> decoded =
        decodeJpegFile(write("big.jpg", withJpegSize(rgbQuadrantJpeg(), 12000, 8400)));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
    EXPECT_EQ(decoded->size(), QSize(12000, 8400));
}

// ---- Work and memory bounds ----------------------------------------------------------------

// Peak resident memory of this process since the last reset, in bytes.
qint64 residentPeak() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

bool resetResidentPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A progressive scan bomb costs its scans times its blocks, whatever its size in bytes: it is
// refused by the work it asks for, while usual progressions of the same picture decode.
TEST_F(CodecTest, ProgressiveScanBombIsRefusedByItsWork) {
    const struct {
        const char* name;
        int side;
        int scans;
        bool accepted;
    } cases[] = {
        {"bomb_4096_square_400_scans", 4096, 400, false},
        {"usual_progression_4096_square_12_scans", 4096, 12, true},
        {"small_picture_499_scans", 64, 499, true},
        {"small_picture_501_scans", 64, 501, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bomb = scanBombJpeg(c.side, c.side, c.scans);
        const QString file = write(QStringLiteral("%1.jpg").arg(c.name), bomb);
        const Result<QImage> decoded = decodePhotoFile(file);
        EXPECT_EQ(decoded.ok(), c.accepted);
        const Result<FittedPhoto> fitted = fitPhotoFile(file, {183, 193}, Qt::white);
        EXPECT_EQ(fitted.ok(), c.accepted);
        if (decoded.ok()) {
            EXPECT_EQ(decoded->size(), QSize(c.side, c.side));
            EXPECT_EQ(decoded->pixel(c.side / 2, c.side / 2), qRgb(128, 128, 128));
        } else {
            EXPECT_TRUE(decoded.error().message.contains(QStringLiteral("JPEG")))
                << decoded.error().message.toStdString();
        }
    }
}

// A JPEG whose second component is sampled more finely than the first (no camera writes one)
// is fitted into a cell without libjpeg's row skipping, which runs through billions of rows on
// such files; its cell shows the pixels of the whole picture.
TEST_F(CodecTest, JpegWithChromaFinerThanLumaFitsWithoutEndlessSkipping) {
    const struct {
        const char* name;
        bool progressive;
        int lumaV, blueV;
        QSize area;
    } cases[] = {
        {"progressive_luma_1x2_blue_1x4", true, 2, 4, {382, 40}},
        {"baseline_luma_1x2_blue_1x4", false, 2, 4, {382, 40}},
        {"progressive_luma_1x1_blue_1x2", true, 1, 2, {8, 40}},
        {"baseline_luma_1x1_blue_1x4", false, 1, 4, {8, 23}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegFixture fixture;
        fixture.width = 32;
        fixture.height = 176;
        fixture.progressive = c.progressive;
        fixture.lumaV = c.lumaV;
        fixture.blueV = c.blueV;
        fixture.sample = noise(3);
        const QString file = write(QStringLiteral("%1.jpg").arg(c.name), makeJpeg(fixture));
        // In a child process stopped after 20 s, so that an endless skip fails the test.
        EXPECT_EXIT(
            {
                alarm(20);
                _exit(fitPhotoFile(file, c.area, Qt::white).ok() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        const Result<QImage> whole = decodePhotoFile(file);
        ASSERT_TRUE(whole.ok());
        const PhotoSampling sampling = photoSampling(whole->size(), c.area);
        const Result<FittedPhoto> fitted = fitPhotoFile(file, c.area, Qt::white);
        ASSERT_TRUE(fitted.ok());
        ASSERT_EQ(fitted->pixels.size(), sampling.drawnSize());
        for (size_t j = 0; j < sampling.rows.size(); ++j)
            for (size_t i = 0; i < sampling.columns.size(); ++i)
                ASSERT_EQ(fitted->pixels.pixel(int(i), int(j)),
                          whole->pixel(sampling.columns[i], sampling.rows[j]))
                    << i << "," << j;
    }
}

// A picture with transparency, flattened once decoded, is blended in its own pixels: no second
// picture of the same size is ever made (a 16-bit RGBA photo of 150 megapixels would otherwise
// need twice 600 MB).
TEST_F(CodecTest, SixteenBitRgbaPngFlattensInItsOwnPixels) {
    PngFixture fixture;
    fixture.width = 40;
    fixture.height = 30;
    fixture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    fixture.bitDepth = 16;
    fixture.sample = [](int x, int y) {
        return std::vector<int>{x * 1600, y * 2100, 40000, (x + y) * 950};
    };
    const QString file = write("alpha16.png", makePng(fixture));
    Result<QImage> decoded = decodePngFile(file);
    ASSERT_TRUE(decoded.ok());
    ASSERT_EQ(decoded->format(), QImage::Format_ARGB32);
    const QImage expected = flattenOnto(*decoded, QColor(10, 200, 30));
    QImage picture = std::move(decoded).value();
    const uchar* pixels = picture.constBits();
    const QImage flat = flattenOnto(std::move(picture), QColor(10, 200, 30));
    EXPECT_EQ(flat.constBits(), pixels);
    EXPECT_EQ(flat.format(), QImage::Format_RGB32);
    EXPECT_EQ(flat, expected);

    // A picture someone else still holds is left as it is.
    const QImage kept = expected.convertToFormat(QImage::Format_ARGB32);
    QImage shared = kept;
    const QImage flatCopy = flattenOnto(std::move(shared), Qt::black);
    EXPECT_NE(flatCopy.constBits(), kept.constBits());
    EXPECT_EQ(kept.format(), QImage::Format_ARGB32);
}

// An interlaced PNG fitted into a cell keeps only the rows that show, not the whole picture:
// a 16-bit RGBA picture of 4000 x 4000 (64 MB once decoded) costs a few megabytes.
TEST_F(CodecTest, InterlacedPngFitsWithoutTheWholePicture) {
    const QString file = write("interlaced.png", transparentInterlacedPng16(4000, 4000));
    if (!resetResidentPeak())
        GTEST_SKIP() << "no peak memory to reset";
    const qint64 before = residentPeak();
    const Result<FittedPhoto> fitted = fitPhotoFile(file, {183, 193}, QColor(0, 0, 255));
    const qint64 growth = residentPeak() - before;
    ASSERT_TRUE(fitted.ok()) << fitted.error().message.toStdString();
    EXPECT_EQ(fitted->pixels.size(), photoSampling({4000, 4000}, {183, 193}).drawnSize());
    EXPECT_EQ(fitted->pixels.pixel(90, 90), qRgb(0, 0, 255));
    EXPECT_LT(growth, qint64(24) << 20) << growth;
}

// ---- Signature test ------------------------------------------------------------------------

TEST_F(CodecTest, IsPngFileLooksAtTheBytesOnly) {
    const QByteArray png = rgbPng();
    QDir(dir.path()).mkdir("folder.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.png")).constData(), 0600), 0);
    QFile::link("/dev/zero", path("zero.png"));
    const struct {
        const char* name;
        QString path;
        bool expected;
    } cases[] = {
        {"png_named_jpg", write("a.jpg", png), true},
        {"signature_only", write("sig.png", png.left(8)), true},
        {"jpeg_named_png", write("b.png", rgbQuadrantJpeg()), false},
        {"seven_bytes", write("short.png", png.left(7)), false},
        {"empty", write("empty.png", {}), false},
        {"missing", path("missing.png"), false},
        {"directory", path("folder.png"), false},
        {"fifo_does_not_block", path("fifo.png"), false},
        {"device", path("zero.png"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPngFile(c.path), c.expected) << c.name;
}

// ---- Refusals ------------------------------------------------------------------------------

TEST_F(CodecTest, RefusesBadFilesWithAMessage) {
    QDir(dir.path()).mkdir("x.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.jpg")).constData(), 0600), 0);
    QFile::link("/dev/zero", path("zero.jpg"));
    QFile::link("loop.jpg", path("loop.jpg"));
    const QByteArray jpeg = rgbQuadrantJpeg();
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const qsizetype afterScanHeader =
        scan + 2 + (quint8(jpeg[scan + 2]) << 8 | quint8(jpeg[scan + 3]));
    // Stray bytes between two segments make libjpeg warn before the scan starts.
    const QByteArray strayThenNoData =
        jpeg.left(scan) + QByteArray("\x00\x11", 2) + jpeg.mid(scan, afterScanHeader - scan);
    const QByteArray png = rgbPng();
    // An ancillary chunk claiming a gigabyte, in a file of a few dozen bytes.
    QByteArray hugeChunk = png.left(findChunk(png, "IDAT"));
    hugeChunk += QByteArray("\x40\x00\x00\x00pCAL", 8) + QByteArray(16, 'x');
    // Wider than a PNG may be (a million pixels), though small in pixels and complete.
    const QByteArray wide =
        assemblePng(2'000'001, 1, 1, PNG_COLOR_TYPE_GRAY, QByteArray(1 + 2'000'001 / 8 + 1, '\0'));
    QByteArray badIdatCrc = png;
    const qsizetype idat = findChunk(png, "IDAT");
    badIdatCrc[idat + 8 + readBigEndian32(png, idat)] ^= 0x55;

    const struct {
        const char* name;
        QString path;
        const char* messagePart; // nullptr: any message
    } cases[] = {
        {"zero_bytes", write("zero.jpg.jpg", {}), "vide"},
        {"text_named_jpg", write("notes.jpg", "Nom;Prénom\nDUPONT;Jean\n"), nullptr},
        {"directory_named_jpg", path("x.jpg"), nullptr},
        {"missing", path("missing.jpg"), nullptr},
        {"fifo_does_not_block", path("fifo.jpg"), nullptr},
        {"endless_device", path("zero.jpg"), nullptr},
        {"symlink_loop", path("loop.jpg"), nullptr},
        {"jpeg_truncated_in_header", write("cut.jpg", jpeg.left(120)), nullptr},
        {"jpeg_without_scan_data", write("nodata.jpg", jpeg.left(afterScanHeader)), nullptr},
        {"jpeg_stray_bytes_then_no_scan_data", write("stray.jpg", strayThenNoData), nullptr},
        {"jpeg_60000_square", write("huge.jpg", withJpegSize(jpeg, 60000, 60000)), "trop grande"},
        {"jpeg_704_progressive_scans", write("scans.jpg", manyScansJpeg()), nullptr},
        {"png_truncated", write("cut.png", png.left(idat + 12)), nullptr},
        {"png_bad_idat_crc", write("crc.png", badIdatCrc), nullptr},
        {"png_60000_square", write("huge.png", withPngSize(png, 60000, 60000)), "trop grande"},
        {"png_gigabyte_chunk", write("chunk.png", hugeChunk), nullptr},
        {"png_two_million_wide", write("wide.png", wide), nullptr},
        // A "%2" in the file name is not taken for a place of the message's numbers.
        {"name_holding_a_placeholder", write("huge %2.png", withPngSize(png, 60000, 60000)),
         "huge %2.png » est trop grande (60000 × 60000 pixels)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QImage> decoded = decodePhotoFile(c.path);
        EXPECT_FALSE(decoded.ok());
        // The board's sampled decoding refuses the same files, with the same message.
        const Result<FittedPhoto> fitted = fitPhotoFile(c.path, {183, 193}, Qt::white);
        EXPECT_FALSE(fitted.ok());
        EXPECT_EQ(fitted.ok() ? QString() : fitted.error().message, decoded.error().message);
        // So does the reduced decoding of pictures that are only shown.
        const Result<QImage> reduced = decodePhotoFile(c.path, {4, 4});
        EXPECT_FALSE(reduced.ok());
        EXPECT_EQ(reduced.ok() ? QString() : reduced.error().message, decoded.error().message);
        EXPECT_FALSE(decoded.error().message.isEmpty());
        if (c.messagePart) {
            EXPECT_TRUE(decoded.error().message.contains(QString::fromUtf8(c.messagePart)))
                << decoded.error().message.toStdString();
        }
    }
}

// ---- Flattening ----------------------------------------------------------------------------

TEST(FlattenOnto, BlendsTransparencyOverTheColour) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 128));
    image.setPixel(1, 0, qRgba(10, 20, 30, 0));
    image.setPixel(2, 0, qRgba(10, 20, 30, 255));
    const QImage flat = flattenOnto(image, QColor(0, 0, 255));
    EXPECT_EQ(flat.format(), QImage::Format_RGB32);
    EXPECT_TRUE(near(flat.pixel(0, 0), qRgb(128, 0, 127), 1))
        << hex(flat.pixel(0, 0)).toStdString();
    EXPECT_EQ(flat.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(flat.pixel(2, 0), qRgb(10, 20, 30));
}

// ---- Encoding ------------------------------------------------------------------------------

QImage quadrantImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    return image;
}

TEST_F(CodecTest, JpegIsBaselineThreeComponentsAndRoundTrips) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(encodeJpeg(quadrantImage(64, 48), buffer, /*quality=*/90));
    const QByteArray jpeg = buffer.data();
    const qsizetype sof = findSof(jpeg);
    ASSERT_GE(sof, 0);
    EXPECT_EQ(quint8(jpeg[sof + 1]), 0xC0); // baseline
    EXPECT_EQ(quint8(jpeg[sof + 4]), 8);    // bits per sample
    EXPECT_EQ(quint8(jpeg[sof + 9]), 3);    // components
    EXPECT_EQ(quint8(jpeg[sof + 10]), 1);   // Y, Cb, Cr component ids
    EXPECT_EQ(quint8(jpeg[sof + 13]), 2);
    EXPECT_EQ(quint8(jpeg[sof + 16]), 3);

    const Result<QImage> decoded = decodeJpegFile(write("page.jpg", jpeg));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->size(), QSize(64, 48));
    EXPECT_TRUE(near(decoded->pixel(10, 10), qRgb(255, 0, 0), 8));
    EXPECT_TRUE(near(decoded->pixel(50, 40), qRgb(255, 255, 255), 8));
}

// Every row of the image data, as the filter byte in front of each row.
std::vector<int> pngRowFilters(const QByteArray& png, int rowBytes, int rows) {
    QByteArray compressed;
    for (qsizetype at = 8; at + 8 <= png.size(); at += 12 + readBigEndian32(png, at))
        if (png.mid(at + 4, 4) == "IDAT")
            compressed += png.mid(at + 8, readBigEndian32(png, at));
    std::vector<unsigned char> raw(size_t((rowBytes + 1) * rows));
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.constData()),
                   uLong(compressed.size())) != Z_OK ||
        rawSize != raw.size())
        return {};
    std::vector<int> filters;
    for (int y = 0; y < rows; ++y)
        filters.push_back(raw[size_t(y * (rowBytes + 1))]);
    return filters;
}

TEST_F(CodecTest, PngIsEightBitRgbAndRoundTrips) {
    QImage image = quadrantImage(20, 10).convertToFormat(QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 0)); // blended over white
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(encodePng(image, buffer, {/*zlibLevel=*/7, /*subFilterOnly=*/true}));
    const QByteArray png = buffer.data();
    const qsizetype ihdr = findChunk(png, "IHDR");
    ASSERT_EQ(ihdr, 8);
    EXPECT_EQ(readBigEndian32(png, ihdr + 8), 20u);
    EXPECT_EQ(readBigEndian32(png, ihdr + 12), 10u);
    EXPECT_EQ(quint8(png[ihdr + 16]), 8);                               // bit depth
    EXPECT_EQ(quint8(png[ihdr + 17]), 2);                               // truecolour, no alpha
    EXPECT_EQ(quint8(png[ihdr + 20]), 0);                               // not interlaced
    EXPECT_EQ(pngRowFilters(png, 20 * 3, 10), std::vector<int>(10, 1)); // Sub on every row

    const Result<QImage> decoded = decodePngFile(write("page.png", png));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->pixel(0, 0), qRgb(255, 255, 255));
    for (QPoint p : {QPoint(1, 0), QPoint(15, 2), QPoint(3, 8), QPoint(19, 9)})
        EXPECT_EQ(decoded->pixel(p), image.pixel(p));
}

TEST_F(CodecTest, PngCompressionLevelIsApplied) {
    QImage image = quadrantImage(200, 200);
    QBuffer stored, packed;
    stored.open(QIODevice::WriteOnly);
    packed.open(QIODevice::WriteOnly);
    ASSERT_TRUE(encodePng(image, stored, {/*zlibLevel=*/0}));
    ASSERT_TRUE(encodePng(image, packed, {/*zlibLevel=*/9}));
    EXPECT_GT(stored.size(), 200 * 200 * 3);
    EXPECT_LT(packed.size(), 10'000);
}

TEST_F(CodecTest, BmpHasTwentyFourBitsPerPixel) {
    QImage image = quadrantImage(5, 3).convertToFormat(QImage::Format_ARGB32);
    ASSERT_TRUE(encodeBmpFile(image, path("page.bmp")));
    QFile file(path("page.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bmp = file.readAll();
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    const auto littleEndian = [&](int at, int size) {
        quint32 value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | quint8(bmp[at + i]);
        return value;
    };
    EXPECT_EQ(littleEndian(28, 2), 24u); // bits per pixel
    EXPECT_EQ(littleEndian(30, 4), 0u);  // BI_RGB, uncompressed
    const QImage back(path("page.bmp"));
    EXPECT_EQ(back.pixel(4, 2), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0));
}

// A device that accepts a few bytes, then fails like a full disk.
class FullDevice : public QIODevice {
public:
    explicit FullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        if (length > room_)
            return -1;
        room_ -= length;
        return length;
    }

private:
    qint64 room_;
};

TEST_F(CodecTest, EncodersReportWriteFailures) {
    // Noise, so that neither encoder can squeeze it into the room the device has.
    QImage image(300, 200, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    for (qint64 room : {0, 100, 2000}) {
        SCOPED_TRACE(room);
        FullDevice jpegDevice(room), pngDevice(room);
        const Result<void> jpeg = encodeJpeg(image, jpegDevice, 90);
        EXPECT_FALSE(jpeg.ok());
        EXPECT_FALSE(jpeg.error().message.isEmpty());
        const Result<void> png = encodePng(image, pngDevice, {});
        EXPECT_FALSE(png.ok());
        EXPECT_FALSE(png.error().message.isEmpty());
    }
}

TEST_F(CodecTest, FileWritersReportFailuresAndKeepTheOldFile) {
    const QImage image = quadrantImage(8, 8);
    const QString nowhere = path("no such folder/page");
    const std::function<Result<void>(const QString&)> writers[] = {
        [&](const QString& p) { return encodeJpegFile(image, p + ".jpg", 90); },
        [&](const QString& p) { return encodePngFile(image, p + ".png", {}); },
        [&](const QString& p) { return encodeBmpFile(image, p + ".bmp"); },
    };
    for (const auto& writeFile : writers) {
        const Result<void> written = writeFile(nowhere);
        EXPECT_FALSE(written.ok());
        EXPECT_FALSE(written.error().message.isEmpty());
    }

    // A failed encoding (no image) leaves the existing file as it was.
    const QString existing = write("keep.jpg", "old content");
    const Result<void> written = encodeJpegFile(QImage(), existing, 90);
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.error().message.isEmpty());
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old content");
}

} // namespace
