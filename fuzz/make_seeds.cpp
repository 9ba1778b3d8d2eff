// Writes the small seed folders of the fuzz targets, with the tests' own fixture writers:
// `fuzz_make_seeds FOLDER` fills FOLDER/<target>/. The seeds are kept in the tree; run it again
// after changing a fixture writer.
#include "codecfixtures.h"
#include "exiffixtures.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <utility>
#include <vector>

using namespace codecfixtures;

namespace {

// Creates FOLDER/target first; mkpath also succeeds when the folder is already there. Opening
// write-only truncates an older seed of the same name. The result is false if the folder cannot be
// made, the file cannot be opened, or fewer bytes are written than given.
bool writeSeed(const QDir& folder, const QString& target, const QString& name,
               const QByteArray& bytes) {
    if (!folder.mkpath(target))
        return false;
    QFile file(folder.filePath(target + QLatin1Char('/') + name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A 24 by 17 grey picture with one value per pixel: (x*11 + y*5) masked to a byte. For example (3,
// 2) gives 43, and (23, 16) gives 333, which the mask turns into 77.
QByteArray greyJpeg(bool progressive) {
    JpegFixture fixture;
    fixture.width = 24;
    fixture.height = 17;
    fixture.space = JCS_GRAYSCALE;
    fixture.progressive = progressive;
    fixture.sample = [](int x, int y) { return std::vector<int>{(x * 11 + y * 5) & 0xFF}; };
    return makeJpeg(fixture);
}

// A 16 by 16 CMYK picture: four values per pixel, taken from four four-value colours laid out by
// quadrants over the 16 by 16 area.
QByteArray cmykJpeg() {
    JpegFixture fixture;
    fixture.width = fixture.height = 16;
    fixture.space = JCS_CMYK;
    fixture.sample = quadrants(
        {{0, 255, 255, 0}, {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 128}}, 16, 16);
    return makeJpeg(fixture);
}

// Besides being a seed of its own, this picture carries every EXIF block into the tagged JPEG
// seeds, so those seeds differ only in their EXIF bytes.
QByteArray subsampledJpeg() {
    JpegFixture fixture;
    fixture.width = 40;
    fixture.height = 24;
    fixture.subsampled = true;
    fixture.quality = 75;
    fixture.sample = noise(3);
    return makeJpeg(fixture);
}

// Layouts whose rows the library cannot skip exactly: each row pair comes from one sample row,
// without the context rows of smooth upsampling.
QByteArray sampledJpeg(J_COLOR_SPACE space, int width, int height, int lumaH, int lumaV,
                       bool subsampled = false) {
    // Designated initializers must follow the declaration order of JpegFixture's fields; the
    // fields not named keep their defaults.
    return makeJpeg({.width = width,
                     .height = height,
                     .space = space,
                     .subsampled = subsampled,
                     .lumaH = lumaH,
                     .lumaV = lumaV,
                     .quality = 75,
                     .sample = noiseFor(space)});
}

// Seven 4-bit indices fill 28 bits, so each row ends in a half-used byte. Index (x+y)%3 picks one
// of three palette entries with alpha 255, 128 or 0; for example (6, 4) gives 10 % 3 = 1.
QByteArray palettePng() {
    PngFixture fixture;
    fixture.width = 7;
    fixture.height = 5;
    fixture.colorType = PNG_COLOR_TYPE_PALETTE;
    fixture.bitDepth = 4;
    fixture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    fixture.paletteAlpha = {255, 128, 0};
    fixture.sample = [](int x, int y) { return std::vector<int>{(x + y) % 3}; };
    return makePng(fixture);
}

// Sixteen bits per channel, interlaced, on an 11 by 9 picture. Red runs from 0 to 50000 and green
// from 0 to 56000; alpha at (2, 1) is (18 + 13) * 400 = 12400.
QByteArray alpha16InterlacedPng() {
    PngFixture fixture;
    fixture.width = 11;
    fixture.height = 9;
    fixture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    fixture.bitDepth = 16;
    fixture.interlaced = true;
    fixture.sample = [](int x, int y) {
        return std::vector<int>{x * 5000, y * 7000, 30000, (x * 9 + y * 13) * 400};
    };
    return makePng(fixture);
}

// One bit per pixel: the 13 pixels of a row need 13 bits, which pad out to two bytes. (x+y)&1
// alternates 0 and 1 in a checkerboard.
QByteArray greyPng() {
    PngFixture fixture;
    fixture.width = 13;
    fixture.height = 3;
    fixture.colorType = PNG_COLOR_TYPE_GRAY;
    fixture.bitDepth = 1;
    fixture.sample = [](int x, int y) { return std::vector<int>{(x + y) & 1}; };
    return makePng(fixture);
}

// A roster seed: the separator byte (0 ';', 1 ',', 2 tab), the sort byte, then the file.
QByteArray rosterSeed(char separator, char sort, const QByteArray& file) {
    // QByteArray(1, c) holds exactly one byte even when c is 0, so a separator byte of 0 is kept,
    // and every seed is the file plus two bytes.
    return QByteArray(1, separator) + QByteArray(1, sort) + file;
}

} // namespace

int main(int argc, char** argv) {
    // Exit 2 for a wrong argument count. Otherwise every seed is attempted, and the exit is 1 if
    // any write failed.
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::vector<std::pair<QString, QByteArray>> jpegs = {
        {"rgb-baseline.jpg", rgbQuadrantJpeg()},
        {"rgb-progressive.jpg", rgbQuadrantJpeg(true)},
        {"grey-baseline.jpg", greyJpeg(false)},
        {"grey-progressive.jpg", greyJpeg(true)},
        {"cmyk-adobe.jpg", cmykJpeg()},
        {"subsampled-420.jpg", subsampledJpeg()},
        {"scan-bomb-small.jpg", scanBombJpeg(48, 40, 12)},
        {"grey-2x2.jpg", sampledJpeg(JCS_GRAYSCALE, 48, 64, 2, 2)},
        {"410.jpg", sampledJpeg(JCS_RGB, 64, 48, 4, 2)},
        {"narrow-420.jpg", sampledJpeg(JCS_RGB, 4, 64, 1, 1, true)},
    };
    const std::vector<std::pair<QString, QByteArray>> pngs = {
        {"rgb.png", rgbPng()},
        {"palette-trns.png", palettePng()},
        {"alpha16-interlaced.png", alpha16InterlacedPng()},
        {"grey1.png", greyPng()},
    };
    // Adjacent string literals end a \x escape where the next letter is also a hex digit, as in
    // "\xE9" "atrice". The UTF-16 seed passes its length, 12 bytes (2 plus 10), because its
    // literal contains zero bytes that a plain C string would stop at.
    const std::vector<std::pair<QString, QByteArray>> rosters = {
        {"semicolon.csv", rosterSeed(0, 1,
                                     "NOM;PRENOM\r\nDUPONT;Jean\r\nMARTIN;L\xC3\xA9"
                                     "a\r\n\"PETIT; fils\";Paul\r\nel\xC3\xA8ve 10;x\r\n"
                                     "\xC3\x89l\xC3\xA8ve 2;y\r\n")},
        {"comma-cp1252.csv", rosterSeed(1, char(0x82),
                                        "Nom,Pr\xE9nom,Classe\nB\xE9"
                                        "atrice,\"O\"\"Neil\",5e2\n,,\n")},
        {"tab-mac.txt", rosterSeed(2, 2, "\tNOM\tPRENOM\t\rDUPONT\tJean\r")},
        {"utf16.txt", rosterSeed(0, 1,
                                 QByteArray("\xFF\xFE"
                                            "a\0;\0b\0\r\0\n\0",
                                            12))},
        {"bom-pasted.csv", rosterSeed(0, 1,
                                      "\xEF\xBB\xBF"
                                      "A;B\n\xEF\xBB\xBF"
                                      "C;D\x1A"
                                      "E")},
    };
    // The photo-name seeds are raw file names, written as they stand, with the same literal
    // splitting after a \x escape.
    const std::vector<std::pair<QString, QByteArray>> names = {
        {"plain", "DUPONT Jean.jpg"},
        {"compound", "DE LA FONTAINE jean-pierre.JPG"},
        {"dots", "martin.l\xC3\xA9"
                 "a.jpeg"},
        {"one-word", "Zo\xC3\xA9.jpg"},
        {"semicolon", "A;B c.jpg"},
        {"spaces", "  DUPONT   Jean  .jpg"},
    };
    // EXIF blocks: every orientation in both byte orders, and the damaged shapes the tests use.
    std::vector<std::pair<QString, QByteArray>> exifBlocks;
    // 8 orientations times 2 byte orders make 16 blocks, named like "orientation-3-mm". The four
    // damaged shapes below bring the total to 20.
    for (int orientation = 1; orientation <= 8; ++orientation)
        for (const bool bigEndian : {false, true})
            exifBlocks.push_back(
                {QStringLiteral("orientation-%1-%2").arg(orientation).arg(bigEndian ? "mm" : "ii"),
                 exiffixtures::tiffBlock({.bigEndian = bigEndian, .orientation = orientation})});
    // Each damaged shape keeps orientation 6 and changes one layout field from its default.
    exifBlocks.push_back(
        {"sub-ifd-loop", exiffixtures::tiffBlock({.orientation = 6, .withExifPointer = true})});
    exifBlocks.push_back(
        {"next-ifd-loop", exiffixtures::tiffBlock({.orientation = 6, .nextIfd = 8})});
    exifBlocks.push_back({"value-offset", exiffixtures::tiffBlock(
                                              {.orientation = 6, .count = 3, .valueOffset = 20})});
    // 0xFFFFFFFF is the largest count a 32-bit field can hold.
    exifBlocks.push_back(
        {"count-huge", exiffixtures::tiffBlock({.orientation = 6, .count = 0xFFFFFFFFu})});
    bool ok = true;
    // Each block is seeded twice: raw for fuzz_exif, and inside the subsampled JPEG as
    // "tagged-<name>.jpg" for fuzz_jpegdec.
    for (const auto& [name, bytes] : exifBlocks) {
        ok &= writeSeed(folder, "fuzz_exif", name, bytes);
        ok &= writeSeed(folder, "fuzz_jpegdec", "tagged-" + name + ".jpg",
                        exiffixtures::withJpegExif(subsampledJpeg(), bytes));
    }
    // The PNG decoder gets two tagged seeds: little-endian orientation 6 on the plain RGB picture,
    // and big-endian orientation 7 on the interlaced 16-bit one.
    ok &=
        writeSeed(folder, "fuzz_pngdec", "tagged-6.png",
                  exiffixtures::withPngExif(rgbPng(), exiffixtures::tiffBlock({.orientation = 6})));
    ok &= writeSeed(
        folder, "fuzz_pngdec", "tagged-7-interlaced.png",
        exiffixtures::withPngExif(alpha16InterlacedPng(),
                                  exiffixtures::tiffBlock({.bigEndian = true, .orientation = 7})));
    // Each JPEG seeds three targets, and each PNG below seeds two.
    for (const auto& [name, bytes] : jpegs) {
        ok &= writeSeed(folder, "fuzz_jpegdec", name, bytes);
        ok &= writeSeed(folder, "fuzz_jpeg2pdf", name, bytes);
        ok &= writeSeed(folder, "fuzz_photoheader", name, bytes);
    }
    for (const auto& [name, bytes] : pngs) {
        ok &= writeSeed(folder, "fuzz_pngdec", name, bytes);
        ok &= writeSeed(folder, "fuzz_photoheader", name, bytes);
    }
    // One block is reused for three header seeds. The last of them places the EXIF chunk after the
    // image data rather than before it.
    const QByteArray orientation6 = exiffixtures::tiffBlock({.orientation = 6});
    ok &= writeSeed(folder, "fuzz_photoheader", "tagged-6.jpg",
                    exiffixtures::withJpegExif(subsampledJpeg(), orientation6));
    ok &= writeSeed(folder, "fuzz_photoheader", "tagged-6.png",
                    exiffixtures::withPngExif(rgbPng(), orientation6));
    ok &= writeSeed(folder, "fuzz_photoheader", "tagged-after-data.png",
                    exiffixtures::withPngExif(rgbPng(), orientation6, /*afterImageData=*/true));
    for (const auto& [name, bytes] : rosters)
        ok &= writeSeed(folder, "fuzz_roster", name, bytes);
    for (const auto& [name, bytes] : names)
        ok &= writeSeed(folder, "fuzz_photoname", name, bytes);
    return ok ? 0 : 1;
}
