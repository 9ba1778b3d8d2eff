// Turning one photo file a quarter turn: the pixel mapping, the lossless JPEG path and the
// re-encoding one, formats recognised by content, transparency, metadata, the read-only
// attribute, the working copy's name, and photos that cannot be turned left byte for byte.
#include "board/codecfixtures.h"
#include "board/imagecodecs.h"
#include "photoedit/jpegturn.h"
#include "photoedit/photorotation.h"
#include "photoedit/turnedjpegwriter.h"
#include "photoedit/workingfolder.h"
#include "roster/nativenames.h"
#include "support/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

using namespace vizaro;
using namespace codecfixtures;

// Gives googletest a printer for QString, so failed comparisons of names and messages show the
// text in quotes after converting it with toStdString, rather than raw bytes.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Loops over this array so that each check runs once clockwise and once counter-clockwise.
constexpr TurnDirection kBothWays[] = {TurnDirection::Clockwise, TurnDirection::CounterClockwise};

// Labels failure messages and traces with the direction that failed.
const char* name(TurnDirection direction) {
    return direction == TurnDirection::Clockwise ? "clockwise" : "counter-clockwise";
}

// A different colour at every pixel, so that a pixel put in the wrong place shows.
QImage pattern(int width, int height) {
    // Each channel comes from a different mix of x and y. For example, pixel (1, 2) is red 20 + 37
    // = 57, green 20 + 106 = 126 and blue 7 + 22 = 29. RGB32 keeps every pixel opaque.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(20 + x * 37 % 230, 20 + y * 53 % 230, (x * 7 + y * 11) % 256));
    return image;
}

// Gentle gradients, which JPEG keeps well.
QImage smooth(QSize size) {
    // Red and green wrap every 64 pixels. Because C++ `%` keeps the sign, (x - y) % 128 can be
    // negative, so blue stays between 1 and 255. For example, x = 0 and y = 5 gives 128 - 5 = 123.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, 128 + (x - y) % 128));
    return image;
}

// Where the source pixel (x, y) of a W x H picture lands.
QPoint turnedPosition(QPoint p, QSize source, TurnDirection direction) {
    // Clockwise sends (x, y) to (H - 1 - y, x), and counter-clockwise sends it to (y, W - 1 - x).
    // For a 3 x 2 source, (0, 0) lands at (1, 0) clockwise and at (0, 2) counter-clockwise.
    return direction == TurnDirection::Clockwise ? QPoint(source.height() - 1 - p.y(), p.x())
                                                 : QPoint(p.y(), source.width() - 1 - p.x());
}

// Every pixel of `turned` is the pixel of `source` the mapping sends there.
void expectTurned(const QImage& source, const QImage& turned, TurnDirection direction) {
    // The sizes are asserted first so that every `to` point lies inside `turned`. An ASSERT here
    // leaves only this helper, not the calling test.
    ASSERT_EQ(turned.size(), source.size().transposed()) << name(direction);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QPoint to = turnedPosition({x, y}, source.size(), direction);
            // Masking with 0xFFFFFF compares colour only, so pictures of different formats match
            // whatever their alpha byte holds.
            ASSERT_EQ(turned.pixel(to) & 0xFFFFFF, source.pixel(x, y) & 0xFFFFFF)
                << name(direction) << " from " << x << "," << y;
        }
}

// The largest difference of one channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b) {
    // Compares red, green and blue at each pixel and keeps the worst channel difference, ignoring
    // alpha. The caller must pass two pictures of the same size.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// The mean difference of the channels of two pictures of the same size.
double meanDifference(const QImage& a, const QImage& b) {
    // Sums the absolute channel differences over all pixels and divides by three channels times
    // the pixel count. For example, a 2 x 2 pair with one channel off by 12 gives 12 / 12 = 1.0.
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                     std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}

// A decoding failure is recorded as a non-fatal failure with its message. The helper then returns
// a null image, so the caller's later size or pixel checks fail instead of reading an invalid
// result.
QImage decoded(const QString& path) {
    const Result<QImage> image = decodePhotoFile(path);
    EXPECT_TRUE(image.ok()) << path.toStdString() << ": "
                            << (image.ok() ? "" : image.error().message.toStdString());
    return image.ok() ? *image : QImage();
}

// Encodes into memory through a QBuffer, at quality 90 unless told otherwise. Tests compare these
// bytes or write them out as photo files.
QByteArray jpegOf(const QImage& image, int quality = 90) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(encodeJpeg(image, buffer, quality).ok());
    return bytes;
}

// A comment and an EXIF block saying "rotate 90°", put right after SOI.
QByteArray withMetadata(const QByteArray& jpeg) {
    // A comment segment whose two length bytes, 0x0007, count themselves plus the five letters.
    const QByteArray comment = QByteArrayLiteral("\xFF\xFE\x00\x07hello");
    QByteArray exif = QByteArrayLiteral(
        "Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0");
    QByteArray app1 = QByteArrayLiteral("\xFF\xE1");
    // The APP1 length is big-endian and counts its own two bytes plus the payload. A 30-byte
    // payload, for example, would give the bytes 0x00 and 0x20.
    app1.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xFF)).append(exif);
    // The JPEG's first two bytes are kept in front, and the new segments go between them and
    // everything that followed.
    return jpeg.left(2) + app1 + comment + jpeg.mid(2);
}

class PhotoRotation : public ::testing::Test {
protected:
    // Every fixture test gets a fresh temporary folder holding an empty `work` subfolder that only
    // the owner may open. A failed ASSERT here stops the test before it runs.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("work")));
        ::chmod(QFile::encodeName(work()).constData(), 0700);
    }

    // Resolves a bare name inside the temporary folder.
    QString path(const QString& name) const { return dir.filePath(name); }
    QString work() const { return dir.filePath(QStringLiteral("work")); }

    // Truncates any earlier file of that name, so a test can rewrite `photo.jpg` case after case.
    // The path is returned even if opening or writing failed; those failures are recorded but do
    // not stop the test.
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path(name);
    }

    QString writePng(const QString& name, const QImage& image) const {
        EXPECT_TRUE(image.save(path(name), "PNG"));
        return path(name);
    }

    // Yields an empty array when the file cannot be opened. A missing file therefore compares
    // equal to an empty photo.
    static QByteArray readAll(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Turns the file on disk in place and reports whether the lossless or the re-encoding path was
    // taken.
    Result<TurnMethod> rotate(const QString& file, TurnDirection direction) const {
        return rotatePhotoFile(file, direction);
    }

    // Nothing but the photos themselves is left beside them or in the working folder.
    void expectNoLeftovers(const QStringList& photos) const {
        // Hidden entries are listed too, so dot-named half-written files or working copies would
        // show. Only regular files are listed beside the photos, so the `work` folder itself does
        // not count. That listing is sorted ignoring case, so callers must sort their expected
        // names the same way.
        EXPECT_EQ(QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
            photos);
    }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

// ---- The pixel mapping -------------------------------------------------------------------

TEST(TurnedPicture, SendsEachPixelWhereTheMappingSays) {
    // The sizes cover one-pixel rows and columns, sizes where width and height differ either way
    // round, and an odd 33 x 17.
    for (const QSize size : {QSize(3, 2), QSize(2, 5), QSize(1, 4), QSize(7, 1), QSize(33, 17)})
        for (const TurnDirection direction : kBothWays) {
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
            const QImage source = pattern(size.width(), size.height());
            const QImage turned = turnedPicture(source, direction);
            // Even an RGB32 source must come back RGB32, with no format change on the way.
            EXPECT_EQ(turned.format(), QImage::Format_RGB32);
            expectTurned(source, turned, direction);
        }
}

// A 2 x 1 picture turned clockwise becomes 1 x 2. Source (0, 0) lands at (0, 0) and source (1, 0)
// lands at (0, 1).
TEST(TurnedPicture, BlendsTransparencyOntoWhite) {
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(10, 20, 30, 0)); // fully transparent
    source.setPixel(1, 0, qRgba(0, 0, 0, 128));  // half black
    const QImage turned = turnedPicture(source, TurnDirection::Clockwise);
    ASSERT_EQ(turned.size(), QSize(1, 2));
    EXPECT_FALSE(turned.hasAlphaChannel());
    // A fully transparent pixel blends to pure white whatever colour it stores.
    EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 255, 255));
    // Black at alpha 128 over white gives 255 * (255 - 128) / 255 = 127.
    EXPECT_EQ(qRed(turned.pixel(0, 1)), 127);
}

// The turned JPEG written strip by strip is, byte for byte, the JPEG of the turned picture.
TEST(TurnedJpegWriter, WritesTheJpegOfTheTurnedPicture) {
    // The sizes run from a single pixel to several times a 16 x 16 block, with edges that are not
    // block multiples. Both directions and two qualities are tried, so the strip writer must match
    // the whole-picture encoder byte for byte in every combination.
    for (const QSize size :
         {QSize(1, 1), QSize(3, 2), QSize(17, 5), QSize(40, 24), QSize(33, 70), QSize(130, 47)})
        for (const TurnDirection direction : kBothWays)
            for (const int quality : {90, 75}) {
                SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << " "
                                                  << name(direction) << " q" << quality);
                const QImage source = pattern(size.width(), size.height());
                QByteArray strips;
                QBuffer out(&strips);
                out.open(QIODevice::WriteOnly);
                ASSERT_TRUE(encodeTurnedJpeg(source, direction, out, quality).ok());
                // The reference turns the whole picture first and then encodes it at the same
                // quality.
                EXPECT_EQ(strips, jpegOf(turnedPicture(source, direction), quality));
            }
}

// A QBuffer that was never opened refuses every write. The writer must turn that into an error
// whose message begins with the shown prefix, not report success.
TEST(TurnedJpegWriter, ReportsWhatItCannotDo) {
    QByteArray bytes;
    QBuffer closed(&bytes); // never opened: every write fails
    const Result<void> unwritable =
        encodeTurnedJpeg(pattern(300, 300), TurnDirection::Clockwise, closed, 90);
    ASSERT_FALSE(unwritable.ok());
    EXPECT_TRUE(unwritable.error().message.startsWith(QStringLiteral("Erreur d'écriture")));
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // A null picture is refused, and so is an ARGB32 one, even though `out` is open and writable.
    EXPECT_FALSE(encodeTurnedJpeg(QImage(), TurnDirection::Clockwise, out, 90).ok());
    EXPECT_FALSE(
        encodeTurnedJpeg(QImage(4, 4, QImage::Format_ARGB32), TurnDirection::Clockwise, out, 90)
            .ok());
}

// ---- Which JPEGs turn without loss ---------------------------------------------------------

TEST(LosslessTurn, NeedsWholeMcusAndPlainColours) {
    // Every fixture is a real 32 x 32 JPEG. Its declared size is then rewritten with withJpegSize,
    // so the verdict comes from the header's size and sampling; for this reason a 4000 x 3000 case
    // needs no 4000 x 3000 image data.
    const auto jpeg = [](J_COLOR_SPACE space, bool subsampled, int lumaH, int lumaV) {
        return makeJpeg({.width = 32,
                         .height = 32,
                         .space = space,
                         .subsampled = subsampled,
                         .lumaH = lumaH,
                         .lumaV = lumaV,
                         .sample = noiseFor(space)});
    };
    const QByteArray s420 = jpeg(JCS_RGB, true, 2, 2);
    const QByteArray s422 = jpeg(JCS_RGB, false, 2, 1);
    const QByteArray s444 = jpeg(JCS_RGB, false, 1, 1);
    const QByteArray grey = jpeg(JCS_GRAYSCALE, false, 1, 1);
    const QByteArray cmyk = jpeg(JCS_CMYK, false, 1, 1);
    struct Case {
        const char* what;
        QByteArray bytes;
        QSize size;
        bool lossless;
        QSize mcu;
    };
    // The verdict asks for both sides to be whole MCUs. With 16 x 16 MCUs, 4032 x 3024 gives 252 x
    // 189 blocks and turns losslessly, while 4000 x 3000 gives 3000 / 16 = 187.5 and does not.
    // Full HD fails on 1080 / 16 = 67.5, yet passes at 4:2:2, where 1080 / 8 = 135.
    const Case cases[] = {
        // Camera sizes (4:2:0, blocks of 16 x 16).
        {"12 MP 4:3", s420, {4000, 3000}, false, {16, 16}},
        {"12 MP 4:3 portrait", s420, {3000, 4000}, false, {16, 16}},
        {"12 MP phone", s420, {4032, 3024}, true, {16, 16}},
        {"12 MP phone portrait", s420, {3024, 4032}, true, {16, 16}},
        {"8 MP", s420, {3264, 2448}, true, {16, 16}},
        {"16 MP", s420, {4608, 3456}, true, {16, 16}},
        {"24 MP", s420, {6000, 4000}, true, {16, 16}},
        {"5 MP", s420, {2592, 1944}, false, {16, 16}},
        {"full HD", s420, {1920, 1080}, false, {16, 16}},
        {"HD", s420, {1280, 720}, true, {16, 16}},
        {"UXGA", s420, {1600, 1200}, true, {16, 16}},
        // Other samplings.
        {"full HD 4:2:2", s422, {1920, 1080}, true, {16, 8}},
        {"4:2:2, width off", s422, {1928, 1080}, false, {16, 8}},
        {"4:4:4", s444, {1000, 744}, true, {8, 8}},
        {"4:4:4, height off", s444, {1000, 745}, false, {8, 8}},
        {"grey", grey, {8, 16}, true, {8, 8}},
        {"CMYK", cmyk, {32, 32}, false, {8, 8}},
        // Beyond the decoders' limit.
        {"too large", s420, {16000, 16000}, false, {16, 16}},
    };
    // Each case must be readable and must report the declared size and the MCU unchanged, whether
    // or not it can be turned losslessly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JpegTurnCheck check =
            checkLosslessTurn(withJpegSize(c.bytes, c.size.width(), c.size.height()));
        EXPECT_TRUE(check.readable);
        EXPECT_EQ(check.lossless, c.lossless);
        EXPECT_EQ(check.size, c.size);
        EXPECT_EQ(check.mcu, c.mcu);
    }
    // Nothing that lacks a complete JPEG header counts as readable: empty input, text, a PNG, or
    // the first 20 bytes of a JPEG.
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("not a jpeg"), rgbPng(), s420.left(20) /* tables only */})
        EXPECT_FALSE(checkLosslessTurn(bad).readable) << bad.toHex().toStdString();
}

// The fast decoder of clean JPEGs gives exactly decodeJpegFile's pixels, and refuses the rest.
TEST(CleanJpeg, DecodesAsTheDecodersDo) {
    // A separate folder is used because this test has no fixture. decodeJpegFile reads from disk,
    // so each case's bytes are first written to the same file name, truncating the previous case.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto fixture = [](J_COLOR_SPACE space, int width, int height, bool subsampled, int lumaH,
                            bool progressive) {
        return makeJpeg({.width = width,
                         .height = height,
                         .space = space,
                         .progressive = progressive,
                         .subsampled = subsampled,
                         .lumaH = lumaH,
                         .quality = 85,
                         .sample = noiseFor(space)});
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The fixtures cover the three chroma samplings, greyscale, a progressive file and the
    // program's own encoder. Their odd sizes leave partial blocks at the right and bottom edges.
    const Case decoded[] = {
        {"4:2:0 odd size", fixture(JCS_RGB, 37, 23, true, 1, false)},
        {"4:2:2", fixture(JCS_RGB, 40, 17, false, 2, false)},
        {"4:4:4", fixture(JCS_RGB, 9, 31, false, 1, false)},
        {"grey", fixture(JCS_GRAYSCALE, 21, 13, false, 1, false)},
        {"progressive 4:2:0", fixture(JCS_RGB, 50, 34, true, 1, true)},
        {"our own encoder", jpegOf(pattern(45, 29))},
    };
    for (const Case& c : decoded) {
        SCOPED_TRACE(c.what);
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        out.close();
        const Result<QImage> fast = decodeCleanJpeg(c.bytes);
        const Result<QImage> reference = decodeJpegFile(file);
        ASSERT_TRUE(fast.ok()) << fast.error().message.toStdString();
        ASSERT_TRUE(reference.ok());
        EXPECT_EQ(fast->format(), QImage::Format_RGB32);
        // QImage equality compares the format and every pixel, so the fast path may not differ
        // from the reference even by one level.
        EXPECT_EQ(*fast, *reference);
    }
    // Cutting a JPEG to two thirds leaves its headers whole but removes part of the compressed
    // data.
    QByteArray truncated = jpegOf(pattern(64, 64));
    truncated.truncate(truncated.size() * 2 / 3);
    const Case refused[] = {
        {"CMYK", fixture(JCS_CMYK, 16, 16, false, 1, false)},
        {"cut short", truncated},
        {"not a JPEG", "nothing"},
        {"empty", ""},
        {"beyond the limit", withJpegSize(jpegOf(pattern(32, 32)), 16000, 16000)},
        {"many scans", manyScansJpeg()},
    };
    // Each of these must fail in the fast decoder rather than return a partial picture.
    for (const Case& c : refused)
        EXPECT_FALSE(decodeCleanJpeg(c.bytes).ok()) << c.what;
}

TEST(LosslessTurn, RefusesWhatItCannotTurnExactly) {
    // 40 x 24 would need 2.5 x 1.5 blocks of 16.
    const QByteArray odd = jpegOf(pattern(40, 24)); // 4:2:0: 40 is not a multiple of 16
    EXPECT_FALSE(turnJpegLosslessly(odd, TurnDirection::Clockwise).ok());
    QByteArray damaged = jpegOf(pattern(64, 64));
    damaged.truncate(damaged.size() / 2);
    EXPECT_FALSE(turnJpegLosslessly(damaged, TurnDirection::Clockwise).ok());
    // 64 x 32 is 4 x 2 whole blocks of 16, so the exact turn is accepted.
    EXPECT_TRUE(turnJpegLosslessly(jpegOf(pattern(64, 32)), TurnDirection::Clockwise).ok());
}

// ---- Whole files ---------------------------------------------------------------------------

TEST_F(PhotoRotation, PngComesBackTurnedPixelForPixel) {
    // The same file name is written again for each direction, because the previous iteration
    // replaced the file with its turned picture.
    for (const TurnDirection direction : kBothWays) {
        const QImage source = pattern(5, 3);
        const QString file = writePng(QStringLiteral("photo.png"), source);
        const Result<TurnMethod> turned = rotate(file, direction);
        // On failure the error's detail is printed, so the reason shows in the test log.
        ASSERT_TRUE(turned.ok()) << turned.error().detail.toStdString();
        EXPECT_EQ(*turned, TurnMethod::Reencoded);
        expectTurned(source, decoded(file), direction);
    }
    expectNoLeftovers({QStringLiteral("photo.png")});
}

// 8-bit RGB, not interlaced, no transparency chunk, zlib level 7, every row filtered with Sub,
// image data in chunks of at most 65535 bytes.
TEST_F(PhotoRotation, PngIsWrittenAsEightBitRgbWithTheSubFilter) {
    // A 300 x 90 ARGB picture that is mostly fully transparent, with every third pixel at alpha
    // 200. The written file must hold no alpha at all.
    QImage source(300, 90, QImage::Format_ARGB32);
    source.fill(qRgba(0, 0, 0, 0));
    for (int y = 0; y < source.height(); ++y)
        for (int x = y % 3; x < source.width(); x += 3)
            source.setPixel(x, y, qRgba(x % 256, (x * y) % 256, y, 200));
    const QString file = writePng(QStringLiteral("photo.png"), source);
    ASSERT_TRUE(rotate(file, TurnDirection::Clockwise).ok());

    const QByteArray png = readAll(file);
    const qsizetype ihdr = findChunk(png, "IHDR");
    // The IHDR chunk must come first, right after the 8-byte signature. Width and height follow
    // its 4-byte length and 4-byte type, so after the clockwise turn they must read 90 and 300.
    ASSERT_EQ(ihdr, 8);
    EXPECT_EQ(readBigEndian32(png, ihdr + 8), 90u);
    EXPECT_EQ(readBigEndian32(png, ihdr + 12), 300u);
    EXPECT_EQ(int(png[ihdr + 16]), 8); // bit depth
    EXPECT_EQ(int(png[ihdr + 17]), 2); // RGB truecolour
    EXPECT_EQ(int(png[ihdr + 20]), 0); // not interlaced
    EXPECT_EQ(findChunk(png, "tRNS"), -1);

    QByteArray deflated;
    // Each chunk takes 12 bytes more than its data: 4 for the length, 4 for the type and 4 for the
    // CRC. The IDAT payloads are joined in order to rebuild one zlib stream.
    for (qsizetype at = 8; at + 8 <= png.size(); at += 12 + readBigEndian32(png, at))
        if (png.mid(at + 4, 4) == "IDAT") {
            EXPECT_LE(readBigEndian32(png, at), 65535u);
            deflated += png.mid(at + 8, readBigEndian32(png, at));
        }
    ASSERT_GE(deflated.size(), 2);
    // The top two bits of the zlib FLG byte are the compression-level field. zlib writes 3 there
    // for levels 7 to 9.
    EXPECT_EQ(quint8(deflated[1]) >> 6, 3) << "zlib header of a level above 6";
    // Each row holds one filter byte plus 90 RGB pixels, which is 271 bytes, and there are 300
    // rows, giving 81 300 bytes in all.
    const qsizetype rowBytes = 1 + 90 * 3;
    QByteArray raw(rowBytes * 300, '\0');
    uLongf rawSize = uLongf(raw.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                         reinterpret_cast<const Bytef*>(deflated.constData()),
                         uLong(deflated.size())),
              Z_OK);
    // An exact decompressed size rules out extra or missing rows, and rules out an alpha channel,
    // which would have made rows of 361 bytes.
    ASSERT_EQ(qsizetype(rawSize), raw.size());
    // Filter type 1 means Sub.
    for (int y = 0; y < 300; ++y)
        ASSERT_EQ(int(raw[y * rowBytes]), 1) << "filter of row " << y;
}

TEST_F(PhotoRotation, TransparentPngComesBackOpaqueOnWhite) {
    // Two opaque-or-blended pixels sit on a fully transparent 4 x 2 ground; every other pixel must
    // come out white.
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(qRgba(0, 0, 0, 0));
    source.setPixel(0, 0, qRgba(200, 10, 10, 255));
    source.setPixel(3, 1, qRgba(0, 0, 0, 128));
    const QString file = writePng(QStringLiteral("transparent.png"), source);
    ASSERT_TRUE(rotate(file, TurnDirection::CounterClockwise).ok());

    const QImage turned = decoded(file);
    EXPECT_EQ(turned.format(), QImage::Format_RGB32) << "no alpha left";
    ASSERT_EQ(turned.size(), QSize(2, 4));
    EXPECT_EQ(turned.pixel(0, 3), qRgb(200, 10, 10)); // (0, 0) -> (0, W - 1)
    EXPECT_EQ(qRed(turned.pixel(1, 0)), 127);         // (3, 1) -> (1, 0), half on white
    EXPECT_EQ(turned.pixel(1, 3), qRgb(255, 255, 255));
    EXPECT_EQ(turned.pixel(0, 0), qRgb(255, 255, 255));
}

// Four clockwise turns of a JPEG made of whole MCUs give back the very same pixels; other sizes
// come back the same picture within JPEG's loss.
TEST_F(PhotoRotation, FourTurnsOfAJpeg) {
    // Each case gives the path every one of the four turns must take, and the largest channel
    // change allowed after the fourth turn. Zero demands identical pixels.
    struct Case {
        QSize size;
        TurnMethod method;
        int largestDifference;
    };
    // 64 x 48 and 48 x 64 are whole 16 x 16 blocks either way round. 50 x 36 and 64 x 40 are not,
    // so each turn of those re-encodes.
    const Case cases[] = {
        {{64, 48}, TurnMethod::Lossless, 0},
        {{48, 64}, TurnMethod::Lossless, 0},
        {{50, 36}, TurnMethod::Reencoded, 40},
        {{64, 40}, TurnMethod::Reencoded, 40}, // 40 is not a multiple of 16
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << "x" << c.size.height());
        // A smooth picture is used so that four re-encodings stay within the 40-level bound.
        const QString file = write(QStringLiteral("photo.jpg"), jpegOf(smooth(c.size)));
        const QImage before = decoded(file);
        for (int turn = 0; turn < 4; ++turn) {
            const Result<TurnMethod> turned = rotate(file, TurnDirection::Clockwise);
            ASSERT_TRUE(turned.ok()) << turned.error().detail.toStdString();
            EXPECT_EQ(*turned, c.method) << "turn " << turn;
            // Odd-numbered turns restore the original orientation. Turn 0, for example, must give
            // 48 x 64 for a 64 x 48 photo.
            EXPECT_EQ(decoded(file).size(), turn % 2 == 0 ? c.size.transposed() : c.size);
        }
        const QImage after = decoded(file);
        ASSERT_EQ(after.size(), before.size());
        if (c.largestDifference == 0)
            EXPECT_EQ(after, before);
        else
            EXPECT_LE(largestDifference(after, before), c.largestDifference);
    }
    expectNoLeftovers({QStringLiteral("photo.jpg")});
}

// One turn of a JPEG, either way, is the turned picture within JPEG's loss, whichever path it
// takes.
TEST_F(PhotoRotation, OneTurnOfAJpegIsTheTurnedPicture) {
    // 64 x 32 takes the lossless path and 40 x 24 the re-encoding one, so both paths are measured
    // against the same bound.
    for (const QSize size : {QSize(64, 32), QSize(40, 24)})
        for (const TurnDirection direction : kBothWays) {
            SCOPED_TRACE(::testing::Message()
                         << size.width() << "x" << size.height() << " " << name(direction));
            QImage quarters(size, QImage::Format_RGB32);
            // The quadrant index is (lower half) * 2 + (right half). In 64 x 32, for example,
            // pixel (40, 5) is index 1, which is green.
            const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                    qRgb(255, 255, 255)};
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    quarters.setPixel(
                        x, y, colours[(y >= size.height() / 2) * 2 + (x >= size.width() / 2)]);
            const QString file = write(QStringLiteral("photo.jpg"), jpegOf(quarters, 100));
            const QImage before = decoded(file);
            ASSERT_TRUE(rotate(file, direction).ok());
            // The expected picture turns the decoded original, so only the turn's loss is
            // measured, not the first encoding's.
            const QImage expected = turnedPicture(before, direction);
            EXPECT_LE(meanDifference(decoded(file), expected), 4.0);
        }
}

// The format is the content's, never the extension's; the name stays.
TEST_F(PhotoRotation, KeepsTheFormatOfTheContentUnderItsName) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* signature;
    };
    QByteArray pngBytes;
    {
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(encodePng(pattern(6, 4), buffer).ok());
    }
    // Each name's extension contradicts its content, or is missing, or is upper case. 40 x 24 is
    // not whole blocks and takes the re-encoding path; 32 x 16 takes the lossless one.
    const Case cases[] = {
        {"jpeg-inside.png", jpegOf(pattern(40, 24)), "\xFF\xD8\xFF"}, // the long way
        {"lossless-jpeg-inside.png", jpegOf(pattern(32, 16)), "\xFF\xD8\xFF"},
        {"png-inside.jpg", pngBytes, "\x89PNG"},
        {"no-extension", jpegOf(pattern(40, 24)), "\xFF\xD8\xFF"},
        {"UPPER.PNG", pngBytes, "\x89PNG"},
    };
    QStringList names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QString::fromLatin1(c.name), c.bytes);
        names.append(QString::fromLatin1(c.name));
        const QSize size = decoded(file).size();
        ASSERT_TRUE(rotate(file, TurnDirection::Clockwise).ok());
        // The file must still start with its content's own signature after the turn, under the
        // unchanged name.
        EXPECT_TRUE(readAll(file).startsWith(c.signature));
        EXPECT_EQ(decoded(file).size(), size.transposed());
    }
    // Sorted the same way as the listing in expectNoLeftovers.
    names.sort(Qt::CaseInsensitive);
    expectNoLeftovers(names);
}

// Comments and EXIF blocks are not kept; the orientation the EXIF block carries is applied
// before the turn (the photo as seen, turned), since the new file has no tag any more.
TEST_F(PhotoRotation, LeavesMetadataBehind) {
    // One size turns losslessly and the other is re-encoded, so both paths must drop the metadata.
    for (const QSize size : {QSize(32, 16), QSize(40, 24)}) {
        SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
        const QString file = write(QStringLiteral("photo.jpg"),
                                   withMetadata(jpegOf(pattern(size.width(), size.height()))));
        // Confirms that the inserted APP1 segment is really present before the turn, so its
        // absence afterwards means something.
        ASSERT_TRUE(jpegMarkers(readAll(file)).contains(0xE1));
        ASSERT_TRUE(rotate(file, TurnDirection::Clockwise).ok());
        const QList<int> markers = jpegMarkers(readAll(file));
        EXPECT_FALSE(markers.contains(0xE1));
        EXPECT_FALSE(markers.contains(0xFE));
        // 0xC2 marks a progressive frame, so its absence means the new file is baseline.
        EXPECT_FALSE(markers.contains(0xC2)) << "baseline";
        EXPECT_EQ(decoded(file).size(), size) << "the EXIF's quarter, then one more";
    }
}

// Each kind of photo is made read-only, one case per path: lossless, re-encoded JPEG and PNG.
TEST_F(PhotoRotation, ReadOnlyPhotoIsTurnedAndBecomesWritable) {
    struct Case {
        const char* name;
        QByteArray bytes;
        TurnMethod method;
    };
    const Case cases[] = {
        {"lossless.jpg", jpegOf(pattern(32, 16)), TurnMethod::Lossless},
        {"reencoded.jpg", jpegOf(pattern(30, 20)), TurnMethod::Reencoded},
        {"photo.png", rgbPng(), TurnMethod::Reencoded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QString::fromLatin1(c.name), c.bytes);
        const QByteArray native = QFile::encodeName(file);
        // 0444 lets nobody write, so the turn cannot simply open the photo for writing.
        ASSERT_EQ(::chmod(native.constData(), 0444), 0);
        const Result<TurnMethod> turned = rotate(file, TurnDirection::CounterClockwise);
        ASSERT_TRUE(turned.ok()) << turned.error().detail.toStdString();
        EXPECT_EQ(*turned, c.method);
        // The bytes must have changed, which proves the read-only file was really replaced.
        EXPECT_NE(readAll(file), c.bytes);
        struct stat info {};
        ASSERT_EQ(::stat(native.constData(), &info), 0);
        // From 0444, only the owner's write bit is added, giving 0644.
        EXPECT_EQ(info.st_mode & 0777, 0644u) << "owner may write, the rest as it was";
    }
}

// Anything that cannot be turned is left byte for byte, with a message naming it, and nothing
// is left behind.
TEST_F(PhotoRotation, WhatCannotBeTurnedIsLeftAsItWas) {
    // Cutting at 40 bytes keeps the PNG signature but breaks its first chunk.
    QByteArray truncatedPng = rgbPng();
    truncatedPng.truncate(40);
    QByteArray headerOnly = jpegOf(pattern(64, 64));
    // Keeps the file up to its frame header, so a size can be read but no image data follows.
    headerOnly.truncate(findSof(headerOnly) + 19);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The cases cover no picture, nothing at all, damaged data, a signature with nothing valid
    // after it, and a size beyond the decoders' limit.
    const Case cases[] = {
        {"text.jpg", "not a picture at all"},
        {"empty.jpg", ""},
        {"truncated.png", truncatedPng},
        {"header-only.jpg", headerOnly},
        {"png-signature.jpg", QByteArrayLiteral("\x89PNG\r\n\x1a\n garbage")},
        {"too-large.jpg", withJpegSize(jpegOf(pattern(32, 32)), 16000, 16000)},
    };
    QStringList names;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write(QString::fromLatin1(c.name), c.bytes);
        names.append(QString::fromLatin1(c.name));
        const Result<TurnMethod> turned = rotate(file, TurnDirection::Clockwise);
        ASSERT_FALSE(turned.ok());
        // The message names the photo by its full path, and the detail must not mention the
        // working copy's base name.
        EXPECT_EQ(turned.error().message,
                  QStringLiteral("La photo « %1 » n'a pas été pivotée.").arg(file));
        EXPECT_FALSE(turned.error().detail.contains(QStringLiteral("Vizaro")))
            << "the working copy stands for the photo: " << turned.error().detail.toStdString();
        // The photo must be untouched byte for byte after every kind of failure.
        EXPECT_EQ(readAll(file), c.bytes);
    }
    // A missing file and a folder named like a photo must both fail.
    EXPECT_FALSE(rotate(path(QStringLiteral("missing.jpg")), TurnDirection::Clockwise).ok());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    EXPECT_FALSE(rotate(path(QStringLiteral("folder.jpg")), TurnDirection::Clockwise).ok());
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("folder.jpg")));
    names.sort(Qt::CaseInsensitive);
    expectNoLeftovers(names);
}

TEST_F(PhotoRotation, PhotoInAFolderThatCannotBeWrittenIsLeftAsItWas) {
    // Root ignores folder permissions, so the lock would not take effect.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QByteArray bytes = jpegOf(pattern(40, 24));
    const QString file = write(QStringLiteral("locked/photo.jpg"), bytes);
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("locked")));
    // 0555 still allows reading the folder but forbids creating entries in it, so nothing can be
    // written beside the photo.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    EXPECT_FALSE(rotate(file, TurnDirection::Clockwise).ok());
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(readAll(file), bytes);
}

// ---- The working copy's name ---------------------------------------------------------------

TEST_F(PhotoRotation, UniqueTempNameSkipsOnlyLeftoversThatStay) {
    // Each case empties `work`, places what `prepare` leaves there, then asks for a name. The name
    // must be the expected one and must not exist, not even as a link.
    const QDir folder(work());
    // A plain empty file, which a delete-first call can remove.
    const auto leftoverFile = [&](const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    // A non-empty folder cannot be deleted as a file.
    const auto stubbornLeftover = [&](const QString& name) {
        ASSERT_TRUE(folder.mkdir(name));
        QFile inside(folder.filePath(name + QStringLiteral("/x")));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    };
    struct Case {
        const char* what;
        QString extension;
        bool deleteFirst;
        std::function<void()> prepare;
        QString expected;
    };
    // With deleteFirst set, a removable leftover is deleted and its name reused. Without it, or
    // when removal fails, the numbering moves on to " (2)", " (3)" and so on.
    const Case cases[] = {
        {"nothing there", QStringLiteral(".jpg"), true, [] {}, QStringLiteral("Vizaro.jpg")},
        {"extension case kept", QStringLiteral(".PNG"), true, [] {}, QStringLiteral("Vizaro.PNG")},
        {"no extension", QString(), true, [] {}, QStringLiteral("Vizaro")},
        {"deletable leftover", QStringLiteral(".jpg"), true,
         [&] { leftoverFile(QStringLiteral("Vizaro.jpg")); }, QStringLiteral("Vizaro.jpg")},
        {"leftover kept without delete-first", QStringLiteral(".jpg"), false,
         [&] { leftoverFile(QStringLiteral("Vizaro.jpg")); }, QStringLiteral("Vizaro (2).jpg")},
        {"stubborn leftover", QStringLiteral(".jpg"), true,
         [&] { stubbornLeftover(QStringLiteral("Vizaro.jpg")); }, QStringLiteral("Vizaro (2).jpg")},
        {"two stubborn leftovers, a deletable third", QStringLiteral(".jpg"), true,
         [&] {
             stubbornLeftover(QStringLiteral("Vizaro.jpg"));
             stubbornLeftover(QStringLiteral("Vizaro (2).jpg"));
             leftoverFile(QStringLiteral("Vizaro (3).jpg"));
         },
         QStringLiteral("Vizaro (3).jpg")},
        {"dangling link", QStringLiteral(".jpg"), false,
         [&] {
             // A link to a path that does not exist makes QFileInfo::exists() false, yet the name
             // is still taken, so " (2)" is expected.
             QFile::link(QStringLiteral("/nonexistent"),
                         folder.filePath(QStringLiteral("Vizaro.jpg")));
         },
         QStringLiteral("Vizaro (2).jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case from an empty folder keeps one case's leftovers out of the next.
        QDir(work()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(work()));
        c.prepare();
        const QString name =
            UniqueTempName(work(), QStringLiteral("Vizaro"), c.extension, c.deleteFirst);
        EXPECT_EQ(name, folder.filePath(c.expected));
        EXPECT_FALSE(QFileInfo(name).exists() || QFileInfo(name).isSymLink()) << "a free name";
    }
}

TEST(WorkingExtension, FromTheNamesLastDot) {
    // Only the last dot of the final path component counts. A dot in a folder name, as in
    // "/a.b/photo", gives nothing, while a trailing dot gives just ".".
    const std::pair<const char*, const char*> cases[] = {
        {"/a/photo.jpg", ".jpg"},
        {"/a/PHOTO.JPEG", ".JPEG"},
        {"/a/archive.tar.png", ".png"},
        {"/a.b/photo", ""},
        {"photo.", "."},
        {"/a/.hidden", ".hidden"},
    };
    for (const auto& [path, extension] : cases)
        EXPECT_EQ(workingExtension(QString::fromUtf8(path)), QString::fromUtf8(extension)) << path;
}

// Photos that are decoded from a working copy: PNGs, and JPEGs the fast decoder leaves to the
// general one (CMYK here).
struct CopiedPhoto {
    const char* name;
    const char* copyName;
    QByteArray bytes;
};
std::vector<CopiedPhoto> copiedPhotos() {
    // CMYK content is one kind the fast decoder refuses, so this JPEG takes the general decoder.
    // 30 x 20 is also not a whole number of 16-pixel blocks.
    JpegFixture cmyk;
    cmyk.width = 30;
    cmyk.height = 20;
    cmyk.space = JCS_CMYK;
    cmyk.sample = quadrants({{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}, 30, 20);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is written with the program's own encoder into memory.
    EXPECT_TRUE(encodePng(pattern(30, 20), buffer).ok());
    return {{"photo.png", "Vizaro.png", png}, {"photo.JPG", "Vizaro.JPG", makeJpeg(cmyk)}};
}

// PNGs and the JPEGs the fast decoder leaves to the general one are decoded from the bytes read
// once: nothing is written but the new photo beside the old one, not even in the private
// temporary folder, and a name that is not UTF-8 is written back under that very name.
TEST_F(PhotoRotation, PhotosTheLongWayAreTurnedWithoutAnyWorkingCopy) {
    // The runtime directory is pointed at a private, owner-only folder for the test, so a working
    // copy made there would show in the check at the end. The previous value is restored
    // afterwards, or the variable is removed if it was unset.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = path(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    for (const CopiedPhoto& photo : copiedPhotos()) {
        // The second name carries a byte that is not valid UTF-8, so the photo must be reopened
        // and replaced under its exact native bytes.
        for (const QByteArray& name :
             {QByteArray(photo.name), "P\xE9pin " + QByteArray(photo.name)}) {
            SCOPED_TRACE(name.constData());
            // The name is built from native bytes and converted back, so the path given to the
            // rotation is the one the program itself would produce.
            const QString file = fileNameFromNative(QFile::encodeName(dir.path()) + '/' + name);
            vizaro::testing::writeNative(toNativePath(file), photo.bytes);
            const Result<QImage> before = decodePhotoFile(file);
            ASSERT_TRUE(before.ok());
            const Result<TurnMethod> turned = rotate(file, TurnDirection::Clockwise);
            ASSERT_TRUE(turned.ok()) << turned.error().detail.toStdString();
            const Result<QImage> after = decodePhotoFile(file);
            ASSERT_TRUE(after.ok());
            // A mean of at most 4 allows for the JPEG's re-encoding; the PNG would pass at 0.
            EXPECT_LE(meanDifference(*after, turnedPicture(*before, TurnDirection::Clockwise)),
                      4.0);
            ::unlink(toNativePath(file).constData());
        }
    }
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    // Both the runtime folder and the photos' folder must end empty, since each photo is unlinked
    // after its turn. The runtime folder is itself a subfolder and is not listed among the files.
    EXPECT_EQ(QDir(runtime).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "nothing left beside the photos";
}

// Leftovers of earlier versions' working folders, and of a new photo whose writer was killed
// half-way, are removed; those of a program still running are not.
TEST_F(PhotoRotation, LeftoversOfKilledEditsAreRemovedByTheNextOne) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = path(QStringLiteral("runtime"));
    // Builds one leftover working folder holding a copy, beside a folder of another name that must
    // survive.
    ASSERT_TRUE(QDir().mkpath(runtime + QStringLiteral("/vizaro/rotation-Ab12Cd")));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    ::chmod(QFile::encodeName(runtime + QStringLiteral("/vizaro")).constData(), 0700);
    write(QStringLiteral("runtime/vizaro/rotation-Ab12Cd/Vizaro.jpg"), "copy");
    ASSERT_TRUE(QDir().mkpath(runtime + QStringLiteral("/vizaro/help")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // Exactly one folder is reported removed: the rotation folder. The other one stays.
    EXPECT_EQ(removeLeftoverWorkingFolders(), 1);
    if (saved.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_EQ(QDir(runtime + QStringLiteral("/vizaro"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("help")});

    // A process that is gone: a child that has ended and been waited for.
    const pid_t child = ::fork();
    // The child exits at once and is waited for, so its process id names a process that has ended.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Two half-written files are named after a process id: one that has ended and one still
    // running, this process's parent.
    const QString gone = QStringLiteral(".vizaro-%1-photo.jpg-Xy12Zt").arg(child);
    const QString running = QStringLiteral(".vizaro-%1-photo.jpg-Xy12Zt").arg(::getppid());
    write(gone, "half");
    write(running, "half");
    const QString file = write(QStringLiteral("photo.jpg"), jpegOf(pattern(32, 16)));
    // A turn on another photo in the same folder triggers the cleanup. Only the file of the ended
    // process may go.
    ASSERT_TRUE(rotate(file, TurnDirection::Clockwise).ok());
    EXPECT_FALSE(QFile::exists(path(gone)));
    EXPECT_TRUE(QFile::exists(path(running)));
}
