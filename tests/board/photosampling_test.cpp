// The photo of a cell read through its sampled rows and columns only: the positions must be
// those QPainter's nearest-pixel stretch reads, and a cell drawn from the sampled decoding must
// equal, pixel for pixel, the cell drawn from the whole decoded photo, for every kind of file.
// Also the decoders' DCT scaling for pictures that are only shown.
#include "board/photosampling.h"
#include "codecfixtures.h"
#include "referencedrawing.h"
#include "support/files.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace vizaro;
using namespace codecfixtures;

namespace {

// Pixels coded by their position: x in red and the low bits of green, y in the high bits of
// green and in blue. Blue stays below 255 for y < 4080, so pure blue 255 never occurs.
QRgb positionColour(int x, int y) {
    return qRgb(x & 0xFF, ((x >> 8) & 0x0F) | ((y & 0x0F) << 4), (y >> 4) & 0xFF);
}
const QRgb kUntouched = qRgb(1, 2, 255);

QImage positionImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = positionColour(x, y);
    }
    return image;
}

// The photo area as QPainter leaves it after stretching `photo` into it.
QImage paintedArea(const QImage& photo, QSize area) {
    QImage painted(area, QImage::Format_RGB32);
    painted.fill(kUntouched);
    QPainter painter(&painted);
    reference::drawDecoded(painter, photo, area, Qt::white);
    return painted;
}

// The photo area as the sampling table says it should look.
QImage sampledArea(const QImage& photo, QSize area) {
    QImage sampled(area, QImage::Format_RGB32);
    sampled.fill(kUntouched);
    const PhotoSampling sampling = photoSampling(photo.size(), area);
    for (size_t j = 0; j < sampling.rows.size(); ++j)
        for (size_t i = 0; i < sampling.columns.size(); ++i)
            sampled.setPixel(sampling.target.left() + int(i), sampling.target.top() + int(j),
                             photo.pixel(sampling.columns[i], sampling.rows[j]));
    return sampled;
}

struct SamplingCase {
    QSize photo;
    QSize area;
};

void expectSameAsPainter(const SamplingCase& c) {
    const QImage photo = positionImage(c.photo.width(), c.photo.height());
    const QImage painted = paintedArea(photo, c.area);
    const QImage sampled = sampledArea(photo, c.area);
    if (painted == sampled)
        return;
    for (int y = 0; y < c.area.height(); ++y)
        for (int x = 0; x < c.area.width(); ++x)
            if (painted.pixel(x, y) != sampled.pixel(x, y)) {
                ADD_FAILURE() << c.photo.width() << "x" << c.photo.height() << " in "
                              << c.area.width() << "x" << c.area.height()
                              << ": first difference at " << x << "," << y << " painter "
                              << std::hex << painted.pixel(x, y) << " table "
                              << sampled.pixel(x, y);
                return;
            }
}

TEST(PhotoSampling, PositionsAreThoseOfThePainterStretch) {
    const SamplingCase cases[] = {
        {{600, 800}, {183, 193}},                               // the rectangle (19, 0)-(163, 192)
        {{4000, 3000}, {166, 174}}, {{3000, 4000}, {166, 174}}, // 12 MP photos, 30-photo board
        {{4000, 3000}, {183, 193}}, {{3000, 4000}, {188, 250}},
        {{7, 7}, {183, 193}}, // scale kept as a double: 182 rows, not 183
        {{3, 4}, {183, 193}}, // enlarged 48 times
        {{1, 1}, {183, 193}},       {{1, 500}, {183, 193}},
        {{500, 1}, {183, 193}},     {{40, 40}, {200, 178}},
        {{183, 193}, {183, 193}}, // same size: copied
        {{184, 193}, {183, 193}},   {{183, 194}, {183, 193}},
        {{2, 2}, {3, 3}},           {{949, 190}, {190, 759}},
        {{2000, 7}, {695, 97}},     {{1000, 1000}, {1, 1}},
    };
    for (const SamplingCase& c : cases)
        expectSameAsPainter(c);
}

TEST(PhotoSampling, PositionsMatchThePainterOnManySizes) {
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> side(1, 1500);
    std::uniform_int_distribution<int> areaSide(1, 400);
    for (int i = 0; i < 300; ++i)
        expectSameAsPainter({{side(random), side(random)}, {areaSide(random), areaSide(random)}});
}

TEST(PhotoSampling, NothingToDrawWhenThePhotoShrinksToNothing) {
    EXPECT_TRUE(photoSampling({5000, 10}, {183, 193}).isEmpty()); // 0 rows high
    EXPECT_TRUE(photoSampling({0, 10}, {183, 193}).isEmpty());
    EXPECT_TRUE(photoSampling({10, 10}, {0, 193}).isEmpty());
}

// ---- Sampled decoding against the whole decode -----------------------------------------

using vizaro::testing::writeAll;

QByteArray noisyJpeg(int width, int height, bool subsampled, bool progressive,
                     J_COLOR_SPACE space = JCS_RGB, int lumaH = 1, int lumaV = 1) {
    return makeJpeg({.width = width,
                     .height = height,
                     .space = space,
                     .progressive = progressive,
                     .subsampled = subsampled,
                     .lumaH = lumaH,
                     .lumaV = lumaV,
                     .quality = 90,
                     .sample = noiseFor(space)});
}

QByteArray noisyPng(int width, int height, int colorType, bool interlaced, int bitDepth = 8) {
    PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.colorType = colorType;
    fixture.interlaced = interlaced;
    fixture.bitDepth = bitDepth;
    const int components = colorType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                           : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                           : colorType == PNG_COLOR_TYPE_GRAY       ? 1
                                                                    : 3;
    const Sample base = noise(components);
    fixture.sample = [=](int x, int y) {
        std::vector<int> pixel = base(x, y);
        if (bitDepth == 16)
            for (int& v : pixel)
                v = v * 257 + (x & 1);
        return pixel;
    };
    return makePng(fixture);
}

struct FileCase {
    const char* name;
    QByteArray bytes; // empty: no file
};

std::vector<FileCase> mixedFiles() {
    std::vector<FileCase> files;
    files.push_back({"landscape-420.jpg", noisyJpeg(1000, 750, true, false)});
    files.push_back({"portrait-420.jpg", noisyJpeg(750, 1000, true, false)});
    files.push_back({"odd-420.jpg", noisyJpeg(333, 517, true, false)});
    files.push_back({"progressive-420.jpg", noisyJpeg(517, 333, true, true)});
    files.push_back({"small-444.jpg", noisyJpeg(17, 9, false, false)});
    files.push_back({"wide-422.jpg", noisyJpeg(700, 461, false, false, JCS_RGB, 2, 1)});
    files.push_back({"tall-440.jpg", noisyJpeg(461, 700, false, false, JCS_RGB, 1, 2)});
    files.push_back({"grey.jpg", noisyJpeg(300, 200, false, false, JCS_GRAYSCALE)});
    // Layouts whose rows libjpeg-turbo cannot skip exactly (two rows per sample row, without
    // the context rows of smooth upsampling): grey sampled 2 x 2, 4:1:0, 4:2:0 at most 4 wide.
    files.push_back({"grey-2x2.jpg", noisyJpeg(600, 450, false, false, JCS_GRAYSCALE, 2, 2)});
    files.push_back({"410.jpg", noisyJpeg(600, 450, false, false, JCS_RGB, 4, 2)});
    files.push_back({"narrow-420.jpg", noisyJpeg(4, 1200, true, false)});
    files.push_back({"cmyk.jpg", noisyJpeg(200, 300, false, true, JCS_CMYK)});
    QByteArray truncated = noisyJpeg(640, 480, true, false);
    truncated.truncate(truncated.size() / 2);
    files.push_back({"truncated.jpg", truncated});
    files.push_back({"rgb.png", noisyPng(400, 300, PNG_COLOR_TYPE_RGB, false)});
    files.push_back({"alpha.png", noisyPng(300, 400, PNG_COLOR_TYPE_RGB_ALPHA, false)});
    files.push_back(
        {"alpha16-interlaced.png", noisyPng(123, 77, PNG_COLOR_TYPE_RGB_ALPHA, true, 16)});
    files.push_back({"grey-alpha.png", noisyPng(50, 60, PNG_COLOR_TYPE_GRAY_ALPHA, false)});
    QByteArray cutPng = noisyPng(400, 300, PNG_COLOR_TYPE_RGB, false);
    cutPng.truncate(cutPng.size() - 2000);
    files.push_back({"cut.png", cutPng});
    files.push_back({"png-inside.jpg", noisyPng(90, 120, PNG_COLOR_TYPE_RGB, false)});
    files.push_back({"jpeg-inside.png", noisyJpeg(120, 90, true, false)});
    files.push_back({"broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really a photo")});
    files.push_back({"missing.jpg", {}});
    return files;
}

TEST(FitPhotoFile, CellsEqualThoseDrawnFromTheWholePhoto) {
    QTemporaryDir dir;
    const QColor background(40, 90, 200);
    struct CellCase {
        int width, height;
        bool ignoreFirstName;
    };
    const CellCase cells[] = {
        {183, 244, false}, {166, 221, false}, {200, 200, true}, {41, 37, false}};
    for (const FileCase& file : mixedFiles()) {
        const QString path = dir.filePath(QString::fromLatin1(file.name));
        if (!file.bytes.isEmpty())
            writeAll(path, file.bytes);
        for (const CellCase& c : cells) {
            SCOPED_TRACE(std::string(file.name) + " in " + std::to_string(c.width) + "x" +
                         std::to_string(c.height));
            const PhotoPairing pair{QString(), QStringLiteral("NOM"), QStringLiteral("Prénom"),
                                    QString()};
            const QImage expected = reference::cell({1, 1, c.width, c.height}, pair,
                                                    c.ignoreFirstName, path, background);
            const QImage cell = RenderCell(c.width, c.height, pair.name, pair.firstName,
                                           c.ignoreFirstName, path, background);
            EXPECT_TRUE(cell == expected);
        }
    }
}

TEST(FitPhotoFile, RefusesWhatTheWholeDecodeRefuses) {
    QTemporaryDir dir;
    for (const FileCase& file : mixedFiles()) {
        const QString path = dir.filePath(QString::fromLatin1(file.name));
        if (!file.bytes.isEmpty())
            writeAll(path, file.bytes);
        const bool decodes = decodePhotoFile(path).ok();
        const Result<FittedPhoto> fitted = fitPhotoFile(path, {183, 193}, Qt::white);
        EXPECT_EQ(fitted.ok(), decodes) << file.name;
        if (!decodes) {
            EXPECT_EQ(fitted.error().message, decodePhotoFile(path).error().message) << file.name;
        }
    }
}

// ---- Pictures decoded at a reduced size for the screen --------------------------------

TEST(DecodeForDisplay, TheSmallestDctScalingNotBelowTheTarget) {
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("photo.jpg");
    writeAll(jpeg, noisyJpeg(400, 300, true, false));
    const QString png = dir.filePath("photo.png");
    writeAll(png, noisyPng(400, 300, PNG_COLOR_TYPE_RGB, false));
    struct Case {
        QSize target;
        QSize decoded;
    };
    const Case cases[] = {
        {{}, {400, 300}},                               // no target: full size
        {{50, 37}, {50, 38}},                           // 1/8 (300 / 8 rounds up to 38)
        {{50, 38}, {50, 38}},    {{51, 38}, {100, 75}}, // one pixel more: 1/4
        {{100, 75}, {100, 75}},  {{100, 76}, {200, 150}},    {{200, 150}, {200, 150}},
        {{201, 10}, {400, 300}}, {{4000, 3000}, {400, 300}}, // larger than the picture: full size
        {{1, 1}, {50, 38}},
    };
    for (const Case& c : cases) {
        const Result<QImage> decoded = decodePhotoFile(jpeg, c.target);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
        EXPECT_EQ(decoded->size(), c.decoded)
            << "target " << c.target.width() << "x" << c.target.height();
    }
    // A reduced picture is the reduced decode of the photo, not a crop of it: its colours
    // average the full picture's.
    const QImage full = decodePhotoFile(jpeg).value();
    const QImage eighth = decodePhotoFile(jpeg, {50, 38}).value();
    EXPECT_NE(eighth, full.copy(0, 0, 50, 38));
    // PNGs are always decoded whole.
    EXPECT_EQ(decodePhotoFile(png, {50, 38}).value().size(), QSize(400, 300));
}

} // namespace
