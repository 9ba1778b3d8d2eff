// Photos upright: the EXIF orientation read from a JPEG's APP1 segment or a PNG's eXIf chunk,
// the eight turns applied by the one decoding entry point, damaged or hostile blocks ignored
// (the photo then decodes as stored), and the board's sampled decoding and the print's photo
// drawn upright. Every fixture is written by the test, its EXIF block byte by byte.
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"
#include "board/printpdf.h"
#include "codecfixtures.h"
#include "exiffixtures.h"
#include "referencedrawing.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;
using exiffixtures::TiffBlock;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// ---- The eight turns --------------------------------------------------------------------

// A 3 x 2 picture whose six pixels are told apart by their blue value:
//   a b c
//   d e f
QImage sixPixels() {
    QImage picture(3, 2, QImage::Format_RGB32);
    const char* labels = "abcdef";
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, qRgb(0, 0, labels[i]));
    return picture;
}

// The picture's pixels row after row, as their letters; rows separated by '/'.
std::string letters(const QImage& picture) {
    std::string out;
    for (int y = 0; y < picture.height(); ++y) {
        if (y > 0)
            out += '/';
        for (int x = 0; x < picture.width(); ++x)
            out += char(qBlue(picture.pixel(x, y)));
    }
    return out;
}

TEST(ApplyOrientation, EachValueTurnsThePictureAsTheTagMeans) {
    struct Case {
        int orientation;
        const char* upright;
    };
    const Case cases[] = {
        {0, "abc/def"},  // no valid tag: as stored
        {1, "abc/def"},  // as stored
        {2, "cba/fed"},  // mirrored left-right
        {3, "fed/cba"},  // turned 180°
        {4, "def/abc"},  // mirrored top-bottom
        {5, "ad/be/cf"}, // mirrored along the main diagonal
        {6, "da/eb/fc"}, // turned 90° clockwise
        {7, "fc/eb/da"}, // mirrored along the other diagonal
        {8, "cf/be/ad"}, // turned 90° counter-clockwise
        {9, "abc/def"},  // no valid tag: as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QImage upright = applyOrientation(sixPixels(), c.orientation);
        EXPECT_EQ(letters(upright), c.upright);
        EXPECT_EQ(upright.format(), QImage::Format_RGB32);
        // The same mapping, pixel by pixel, as the sampled decoding uses it.
        const QImage stored = sixPixels();
        for (int y = 0; y < upright.height(); ++y)
            for (int x = 0; x < upright.width(); ++x)
                EXPECT_EQ(upright.pixel(x, y),
                          stored.pixel(storedPixelOf({x, y}, stored.size(), c.orientation)));
    }
}

TEST(ApplyOrientation, KeepsTransparencyAndConvertsOtherDepths) {
    QImage clear(2, 1, QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(10, 20, 30, 40));
    clear.setPixel(1, 0, qRgba(50, 60, 70, 80));
    const QImage turned = applyOrientation(clear, 6);
    ASSERT_EQ(turned.size(), QSize(1, 2));
    EXPECT_EQ(turned.format(), QImage::Format_ARGB32);
    EXPECT_EQ(turned.pixel(0, 0), qRgba(10, 20, 30, 40));
    EXPECT_EQ(turned.pixel(0, 1), qRgba(50, 60, 70, 80));

    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.setPixel(0, 0, qRgb(9, 9, 9));
    grey.setPixel(1, 0, qRgb(200, 200, 200));
    const QImage mirrored = applyOrientation(grey, 2);
    EXPECT_EQ(mirrored.pixel(0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(mirrored.pixel(1, 0), qRgb(9, 9, 9));
}

// ---- Reading the tag --------------------------------------------------------------------

// Four solid quadrants, so that a JPEG at quality 100 keeps them recognisable: stored
// top-left red, top-right green, bottom-left blue, bottom-right yellow.
const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255),
           kYellow = qRgb(255, 255, 0);

codecfixtures::Sample storedQuadrants(int width, int height) {
    return codecfixtures::quadrants({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}, width,
                                    height);
}

QByteArray quadrantJpeg(int width = 32, int height = 16) {
    codecfixtures::JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.sample = storedQuadrants(width, height);
    return codecfixtures::makeJpeg(fixture);
}

QByteArray quadrantPng(int width = 32, int height = 16) {
    codecfixtures::PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.sample = storedQuadrants(width, height);
    return codecfixtures::makePng(fixture);
}

TEST(ExifOrientation, ReadFromAJpegSegmentAndAPngChunkInBothByteOrders) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message() << orientation << (bigEndian ? " MM" : " II"));
            TiffBlock block;
            block.bigEndian = bigEndian;
            block.orientation = orientation;
            const QByteArray tiff = exiffixtures::tiffBlock(block);
            EXPECT_EQ(exifOrientation(exiffixtures::withJpegExif(quadrantJpeg(), tiff)),
                      orientation);
            EXPECT_EQ(exifOrientation(exiffixtures::withPngExif(quadrantPng(), tiff)), orientation);
            EXPECT_EQ(exifOrientationOfTiff(tiff), orientation);
        }
    }
}

TEST(ExifOrientation, FoundBehindOtherSegmentsAndChunks) {
    const QByteArray tiff = exiffixtures::tiffBlock({.orientation = 6});
    // An XMP packet (another APP1) and a comment before the EXIF segment.
    QByteArray jpeg = exiffixtures::withJpegExif(quadrantJpeg(), tiff);
    jpeg =
        exiffixtures::withApp1(jpeg, QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
    jpeg.insert(2, QByteArray("\xFF\xFE\0\x07hello", 9));
    EXPECT_EQ(exifOrientation(jpeg), 6);
    // A text chunk before the eXIf chunk.
    QByteArray png = exiffixtures::withPngExif(quadrantPng(), tiff);
    png.insert(8 + 25, exiffixtures::pngChunk("tEXt", QByteArray("Title\0x", 7)));
    EXPECT_EQ(exifOrientation(png), 6);
    // No tag at all, and bytes that are no photo.
    EXPECT_EQ(exifOrientation(quadrantJpeg()), 1);
    EXPECT_EQ(exifOrientation(quadrantPng()), 1);
    EXPECT_EQ(exifOrientation(QByteArray()), 1);
    EXPECT_EQ(exifOrientation(QByteArray("\xFF\xD8", 2)), 1);
}

// ---- Decoding upright -------------------------------------------------------------------

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 12 && std::abs(qGreen(a) - qGreen(b)) <= 12 &&
           std::abs(qBlue(a) - qBlue(b)) <= 12;
}

// The colours in the four corners of an upright picture: top-left, top-right, bottom-left,
// bottom-right, each taken two pixels in.
std::vector<QRgb> corners(const QImage& picture) {
    const int r = picture.width() - 3, b = picture.height() - 3;
    return {picture.pixel(2, 2), picture.pixel(r, 2), picture.pixel(2, b), picture.pixel(r, b)};
}

struct UprightCase {
    int orientation;
    std::vector<QRgb> corners; // what the upright picture shows, top-left to bottom-right
};

// Stored: red green / blue yellow.
const UprightCase kUprightCases[] = {
    {1, {kRed, kGreen, kBlue, kYellow}}, {2, {kGreen, kRed, kYellow, kBlue}},
    {3, {kYellow, kBlue, kGreen, kRed}}, {4, {kBlue, kYellow, kRed, kGreen}},
    {5, {kRed, kBlue, kGreen, kYellow}}, {6, {kBlue, kRed, kYellow, kGreen}},
    {7, {kYellow, kGreen, kBlue, kRed}}, {8, {kGreen, kYellow, kRed, kBlue}},
};

void expectCorners(const QImage& picture, const std::vector<QRgb>& expected) {
    const std::vector<QRgb> got = corners(picture);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(near(got[i], expected[i]))
            << "corner " << i << ": got " << std::hex << got[i] << ", expected " << expected[i];
}

TEST(DecodePhotoFile, TurnsEveryTaggedPhotoUpright) {
    QTemporaryDir dir;
    for (const UprightCase& c : kUprightCases) {
        for (const bool bigEndian : {false, true}) {
            for (const bool png : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.orientation << (bigEndian ? " MM" : " II")
                                                << (png ? " PNG" : " JPEG"));
                const QByteArray tiff =
                    exiffixtures::tiffBlock({.bigEndian = bigEndian, .orientation = c.orientation});
                const QByteArray bytes = png ? exiffixtures::withPngExif(quadrantPng(), tiff)
                                             : exiffixtures::withJpegExif(quadrantJpeg(), tiff);
                const QString path = writeFile(dir, QStringLiteral("photo"), bytes);
                const Result<QImage> decoded = decodePhotoFile(path);
                ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
                EXPECT_EQ(decoded->size(), c.orientation >= 5 ? QSize(16, 32) : QSize(32, 16));
                expectCorners(*decoded, c.corners);
                // The same from the bytes in memory.
                const Result<QImage> fromBytes = decodePhotoData(bytes, path);
                ASSERT_TRUE(fromBytes.ok());
                EXPECT_EQ(*fromBytes, *decoded);
                // The stored-pixels decoders keep the photo as stored.
                const Result<QImage> stored = png ? decodePngFile(path) : decodeJpegFile(path);
                ASSERT_TRUE(stored.ok());
                EXPECT_EQ(stored->size(), QSize(32, 16));
            }
        }
    }
}

TEST(DecodePhotoFile, TheSizeHintIsThatOfTheUprightPicture) {
    // Stored 64 x 32, seen 32 x 64. Asked for at least 8 x 16 upright: 1/4 of the stored
    // picture is 16 x 8, which is 8 x 16 upright. Taken as a stored size, 8 x 16 would need
    // the 1/2 scale.
    QTemporaryDir dir;
    const QByteArray tiff = exiffixtures::tiffBlock({.orientation = 6});
    const QString path = writeFile(dir, QStringLiteral("a.jpg"),
                                   exiffixtures::withJpegExif(quadrantJpeg(64, 32), tiff));
    const Result<QImage> decoded = decodePhotoFile(path, QSize(8, 16));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->size(), QSize(8, 16));
    expectCorners(decoded->scaled(32, 64), kUprightCases[5].corners);
}

// ---- Damaged or hostile blocks ----------------------------------------------------------

TEST(DecodePhotoFile, ADamagedTagLeavesThePhotoAsStored) {
    struct Case {
        const char* name;
        QByteArray jpeg; // the photo with its damaged block
    };
    const QByteArray photo = quadrantJpeg();
    const auto withTiff = [&](const TiffBlock& block) {
        return exiffixtures::withJpegExif(photo, exiffixtures::tiffBlock(block));
    };
    const QByteArray sound = exiffixtures::tiffBlock({.orientation = 6});
    QByteArray badOrder = sound;
    badOrder[0] = 'X';
    QByteArray badMagic = sound;
    badMagic[2] = 43;
    QByteArray selfPointingSubIfd = withTiff({.orientation = 6, .withExifPointer = true});
    const Case cases[] = {
        {"cut inside the first IFD", exiffixtures::withJpegExif(photo, sound.left(14))},
        {"cut inside the header", exiffixtures::withJpegExif(photo, sound.left(5))},
        {"header only", exiffixtures::withJpegExif(photo, QByteArray())},
        {"first IFD past the end", withTiff({.orientation = 6, .ifd0Offset = 0xFFFFFF00u})},
        {"first IFD inside the header", withTiff({.orientation = 6, .ifd0Offset = 2})},
        {"value past the end",
         withTiff({.orientation = 6, .count = 3, .valueOffset = 0xFFFF0000u})},
        {"value count huge", withTiff({.orientation = 6, .count = 0xFFFFFFFFu})},
        {"value count huge, wraps", withTiff({.orientation = 6, .count = 0x80000001u})},
        {"next IFD is the first", withTiff({.orientation = 6, .nextIfd = 8})},
        {"not a SHORT", withTiff({.orientation = 6, .type = 4})},
        {"orientation 0", withTiff({.orientation = 0})},
        {"orientation 9", withTiff({.orientation = 9})},
        {"orientation 65535", withTiff({.orientation = 65535})},
        {"no byte order", exiffixtures::withJpegExif(photo, badOrder)},
        {"not TIFF", exiffixtures::withJpegExif(photo, badMagic)},
        {"APP1 without the EXIF header",
         exiffixtures::withApp1(photo, QByteArray("Exif\0\x01", 6) + sound)},
        {"APP1 of XMP",
         exiffixtures::withApp1(photo, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) + sound)},
        {"EXIF segment after the image data",
         photo.left(photo.size() - 2) +
             exiffixtures::withJpegExif(QByteArray("\xFF\xD8\xFF\xD9", 4), sound).mid(2)},
    };
    QTemporaryDir dir;
    const Result<QImage> stored = decodeJpegData(photo, QStringLiteral("photo"));
    ASSERT_TRUE(stored.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exifOrientation(c.jpeg), 1);
        const Result<QImage> decoded =
            decodePhotoFile(writeFile(dir, QStringLiteral("p.jpg"), c.jpeg));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
        EXPECT_EQ(*decoded, *stored);
    }
    // A sub-IFD that points back to the first IFD: libexif stops there, the tag of the first
    // IFD stands; so it does when the link to the next IFD (the thumbnail's) leads nowhere.
    EXPECT_EQ(exifOrientation(selfPointingSubIfd), 6);
    EXPECT_EQ(exifOrientation(withTiff({.orientation = 6, .nextIfd = 0xFFFFFFF0u})), 6);
}

TEST(DecodePhotoFile, ADamagedOrMisplacedPngChunkLeavesThePhotoAsStored) {
    const QByteArray photo = quadrantPng();
    const QByteArray tiff = exiffixtures::tiffBlock({.orientation = 6});
    QByteArray badCrc = exiffixtures::withPngExif(photo, tiff);
    badCrc[8 + 25 + 8 + 3] = 'x'; // in the chunk's data
    QByteArray cut = exiffixtures::withPngExif(photo, tiff);
    codecfixtures::writeBigEndian32(cut, 8 + 25, 0x7FFFFFF0u); // its length past the end
    struct Case {
        const char* name;
        QByteArray png;
    };
    const Case cases[] = {
        {"after the image data", exiffixtures::withPngExif(photo, tiff, /*afterImageData=*/true)},
        {"bad CRC", badCrc},
        {"length past the end", cut},
        {"with the JPEG segment's header",
         exiffixtures::withPngExif(photo, exiffixtures::exifPayload(tiff))},
    };
    const Result<QImage> stored = decodePngData(photo, QStringLiteral("photo"));
    ASSERT_TRUE(stored.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exifOrientation(c.png), 1);
        const Result<QImage> decoded = decodePhotoData(c.png, QStringLiteral("p.png"));
        if (decoded) { // libpng refuses the photo cut short itself
            EXPECT_EQ(*decoded, *stored);
        }
    }
}

// ---- The board's sampled decoding and the print's photo ---------------------------------

// A photo-like picture: every pixel differs, so that a sample from the wrong row or column
// shows.
QByteArray noisyJpeg(int width, int height) {
    codecfixtures::JpegFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.subsampled = true;
    fixture.quality = 90;
    fixture.sample = codecfixtures::noise(3);
    return codecfixtures::makeJpeg(fixture);
}

QByteArray noisyPng(int width, int height, bool interlaced) {
    codecfixtures::PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    fixture.interlaced = interlaced;
    fixture.sample = codecfixtures::noise(4);
    return codecfixtures::makePng(fixture);
}

// The fitted photo drawn into its area over the background, as the board draws it.
QImage areaOf(const FittedPhoto& fitted, QSize area, QColor background) {
    QImage image(area, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    if (!fitted.pixels.isNull())
        painter.drawImage(fitted.topLeft, fitted.pixels);
    return image;
}

TEST(FitPhotoFile, ATaggedPhotoIsSampledAsItsUprightPictureIsStretched) {
    QTemporaryDir dir;
    const QColor background(40, 90, 200);
    struct Photo {
        const char* name;
        QByteArray bytes;
    };
    const Photo photos[] = {
        {"JPEG 4:2:0", noisyJpeg(61, 37)},
        {"PNG", noisyPng(45, 29, false)},
        {"interlaced PNG", noisyPng(45, 29, true)},
    };
    const QSize areas[] = {{20, 30}, {50, 17}, {100, 100}, {7, 90}};
    for (const Photo& photo : photos) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const QByteArray bytes =
                QByteArray(photo.bytes.left(2)) == "\xFF\xD8"
                    ? exiffixtures::withJpegExif(
                          photo.bytes, exiffixtures::tiffBlock({.orientation = orientation}))
                    : exiffixtures::withPngExif(
                          photo.bytes, exiffixtures::tiffBlock({.orientation = orientation}));
            const QString path = writeFile(dir, QStringLiteral("photo"), bytes);
            const Result<QImage> upright = decodePhotoFile(path);
            ASSERT_TRUE(upright.ok());
            for (const QSize area : areas) {
                SCOPED_TRACE(testing::Message()
                             << photo.name << " orientation " << orientation << " area "
                             << area.width() << "x" << area.height());
                const Result<FittedPhoto> fitted = fitPhotoFile(path, area, background);
                ASSERT_TRUE(fitted.ok());
                QImage expected(area, QImage::Format_RGB32);
                expected.fill(background);
                {
                    QPainter painter(&expected);
                    reference::drawDecoded(painter, *upright, area, background);
                }
                EXPECT_EQ(areaOf(*fitted, area, background), expected);
                const Result<FittedPhoto> fromBytes = fitPhotoData(bytes, path, area, background);
                ASSERT_TRUE(fromBytes.ok());
                EXPECT_EQ(fromBytes->pixels, fitted->pixels);
            }
        }
    }
}

TEST(PreparePrintPhoto, ATaggedPortraitIsPrintedUprightInItsUprightRectangle) {
    QTemporaryDir dir;
    const QSize area(100, 100);
    struct Case {
        const char* name;
        QByteArray stored; // landscape, 2:1
        double pixelsPerBoardPixel;
    };
    const Case cases[] = {
        {"JPEG", quadrantJpeg(64, 32), 1.0},
        {"JPEG decoded scaled", quadrantJpeg(256, 128), 0.25},
        {"PNG", quadrantPng(64, 32), 1.0},
        {"PNG sampled", quadrantPng(256, 128), 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tiff = exiffixtures::tiffBlock({.orientation = 8});
        const QByteArray bytes = c.stored.startsWith("\x89PNG")
                                     ? exiffixtures::withPngExif(c.stored, tiff)
                                     : exiffixtures::withJpegExif(c.stored, tiff);
        const Result<PrintPhoto> photo = preparePrintPhoto(
            writeFile(dir, QStringLiteral("p"), bytes), area, Qt::white, c.pixelsPerBoardPixel);
        ASSERT_TRUE(photo.ok()) << photo.error().message.toStdString();
        // Upright, the photo is 1:2: half the area's width, its whole height.
        EXPECT_EQ(photo->target, QRect(25, 0, 50, 100));
        expectCorners(photo->pixels.scaled(32, 64), kUprightCases[7].corners);
    }
}

} // namespace
