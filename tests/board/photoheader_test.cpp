// The photo header reader: small JPEG and PNG headers written byte by byte (fill bytes, RSTn,
// frames after the scan, truncated segments, bad IHDR, bad CRC...), files written by libjpeg and
// libpng, and every prefix of a file read with poison behind its end.
#include "board/photoheader.h"
#include "codecfixtures.h"
#include "exiffixtures.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace vizaro;
using namespace codecfixtures;
using exiffixtures::pngChunk;

namespace {

// ---- Writing headers byte by byte ---------------------------------------------------------

QByteArray bigEndian16(int value) {
    // High byte first; char() keeps only the low 8 bits, so 0x0102 gives 01 02.
    return QByteArray(1, char(value >> 8)) + char(value);
}

QByteArray bigEndian32(quint32 value) {
    return bigEndian16(int(value >> 16)) + bigEndian16(int(value & 0xFFFF));
}

// FF, the marker, the length (counting itself), the payload.
QByteArray segment(int marker, const QByteArray& payload) {
    // For a 14-byte payload the length field holds 16.
    return QByteArray(1, char(0xFF)) + char(marker) + bigEndian16(int(payload.size()) + 2) +
           payload;
}

// A frame header of 8 bits a sample; each component as {id, H, V}.
QByteArray frame(int marker, int width, int height, const QList<JpegComponent>& components) {
    // Precision 8, then height before width, then the component count. Each component takes 3
    // bytes: id, H in the high nibble and V in the low one, then table 0. {1, 2, 2} gives 01 22
    // 00.
    QByteArray payload(1, char(8));
    payload += bigEndian16(height) + bigEndian16(width) + char(components.size());
    for (const JpegComponent& c : components)
        payload += QByteArray(1, char(c.id)) + char(c.horizontal << 4 | c.vertical) + char(0);
    return segment(marker, payload);
}

const QList<JpegComponent> k420 = {{1, 2, 2}, {2, 1, 1}, {3, 1, 1}};
const QByteArray kSoi("\xFF\xD8", 2);
const QByteArray kEoi("\xFF\xD9", 2);
const QByteArray kApp0 = segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
// A baseline 40x24 frame with 4:2:0 sampling, the reference most cases expect to see.
const QByteArray kSof0 = frame(0xC0, 40, 24, k420);
// The scan header, then four bytes the reader must take as image data and never parse.
const QByteArray kSos = segment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6)) + "scan";

// APP1 with the six-byte EXIF identifier in front of the TIFF block.
QByteArray exifSegment(const QByteArray& tiff) {
    return segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray ihdr(quint32 width, quint32 height) {
    return pngChunk("IHDR",
                    bigEndian32(width) + bigEndian32(height) + QByteArray("\x08\x02\0\0\0", 5));
}

const QByteArray kIdat = pngChunk("IDAT", "pixels");
const QByteArray kIend = pngChunk("IEND", {});

// Flips the lowest bit of the chunk's last byte, its CRC.
QByteArray withBadCrc(QByteArray chunk) {
    chunk[chunk.size() - 1] = char(chunk[chunk.size() - 1] ^ 1);
    return chunk;
}

// ---- What a header says, in one line -------------------------------------------------------

// "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1] exif=... cut", leaving out what is not found.
QString describe(const PhotoHeader& header) {
    // Each part appears only when the reader found it, in a fixed order. A single string
    // comparison therefore checks every field, including which ones are absent.
    QStringList parts;
    parts << (header.format == PhotoFormat::Jpeg  ? "jpeg"
              : header.format == PhotoFormat::Png ? "png"
                                                  : "unknown");
    if (header.size)
        parts << QStringLiteral("%1x%2").arg(header.size->width()).arg(header.size->height());
    if (header.frame) {
        const JpegFrame& f = *header.frame;
        parts << (f.kind == JpegFrameKind::Baseline      ? "baseline"
                  : f.kind == JpegFrameKind::Progressive ? "progressive"
                                                         : "other");
        // The count can be present without the list, when the bytes end inside the component list.
        if (f.componentCount)
            parts << QString::number(*f.componentCount);
        if (!f.components.empty()) {
            QStringList list;
            for (const JpegComponent& c : f.components)
                list << QStringLiteral("%1:%2x%3").arg(c.id).arg(c.horizontal).arg(c.vertical);
            parts << "[" + list.join(' ') + "]";
        }
    }
    if (header.exif)
        parts << "exif=" + QString::fromLatin1(header.exif->toByteArray());
    if (header.cutShort)
        parts << "cut";
    return parts.join(' ');
}

struct HeaderCase {
    const char* what;
    QByteArray bytes;
    const char* expected;
};

void expectHeaders(const std::vector<HeaderCase>& cases) {
    for (const HeaderCase& c : cases)
        EXPECT_EQ(describe(readPhotoHeader(c.bytes)).toStdString(), c.expected) << c.what;
}

// C0 reads as baseline, C2 as progressive, and any other frame marker as other. C4, C8 and CC are
// not frames. The first frame header wins, APP0's contents are skipped by length, and a height of
// 0 is kept.
TEST(PhotoHeader, JpegFrameHeaders) {
    expectHeaders({
        {"baseline 4:2:0", kSoi + kApp0 + kSof0 + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"progressive CMYK",
         kSoi + frame(0xC2, 640, 480, {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}}) + kSos,
         "jpeg 640x480 progressive 4 [1:1x1 2:1x1 3:1x1 4:1x1]"},
        {"greyscale 2x2", kSoi + frame(0xC0, 48, 64, {{1, 2, 2}}) + kSos,
         "jpeg 48x64 baseline 1 [1:2x2]"},
        {"sampling factors as stored, even out of range",
         kSoi + frame(0xC0, 8, 8, {{7, 4, 15}, {9, 0, 1}}) + kSos,
         "jpeg 8x8 baseline 2 [7:4x15 9:0x1]"},
        {"extended sequential (SOF1)", kSoi + frame(0xC1, 10, 10, k420) + kSos,
         "jpeg 10x10 other 3 [1:2x2 2:1x1 3:1x1]"},
        {"lossless (SOF3)", kSoi + frame(0xC3, 10, 10, {{1, 1, 1}}) + kSos,
         "jpeg 10x10 other 1 [1:1x1]"},
        {"arithmetic progressive (SOF10)", kSoi + frame(0xCA, 10, 10, {{1, 1, 1}}) + kSos,
         "jpeg 10x10 other 1 [1:1x1]"},
        {"DHT, JPG and DAC share the range but are no frames",
         kSoi + segment(0xC4, "huff") + segment(0xC8, "jpg") + segment(0xCC, "dac") + kSof0 + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"the first frame header counts", kSoi + kSof0 + frame(0xC2, 9, 9, k420) + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"a thumbnail's frame inside APP0 is skipped",
         kSoi + segment(0xE0, "JFXX\x10" + frame(0xC0, 160, 120, k420)) + kSof0 + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"a height of 0 (given by DNL) is kept", kSoi + frame(0xC0, 100, 0, k420) + kSos,
         "jpeg 100x0 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"largest 16-bit size", kSoi + frame(0xC0, 65535, 65535, {{1, 1, 1}}) + kSos,
         "jpeg 65535x65535 baseline 1 [1:1x1]"},
    });
}

TEST(PhotoHeader, JpegSegmentWalk) {
    const QByteArray fill("\xFF\xFF\xFF", 3);
    // The walk stops without "cut" at SOS, EOI, a second SOI or a byte that is not FF. A frame
    // whose fields run short gives only what it holds. The prefixes: 8 bytes end inside the
    // height, 11 hold the whole size, and 17 end inside the second component. That leaves "cut"
    // whenever the bytes end before SOS.
    expectHeaders({
        {"fill bytes before markers", kSoi + fill + kApp0 + fill + kSof0 + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"RSTn and TEM have no length",
         kSoi + QByteArray("\xFF\xD0\xFF\xD7\xFF\x01", 6) + kSof0 + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"a frame header after SOS is image data", kSoi + kApp0 + kSos + kSof0, "jpeg"},
        {"a frame header after EOI", kSoi + kApp0 + kEoi + kSof0, "jpeg"},
        {"a second SOI stops the walk", kSoi + kSoi + kSof0, "jpeg"},
        {"a byte that starts no marker", kSoi + kApp0 + "x" + kSof0, "jpeg"},
        {"FF 00 read as a segment", kSoi + QByteArray("\xFF\x00\x00\x04xx", 6) + kSof0 + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
        {"a length below 2", kSoi + QByteArray("\xFF\xE0\x00\x01", 4) + kSof0, "jpeg"},
        {"a frame header shorter than its fields",
         kSoi + segment(0xC0, QByteArray("\x08\x00\x10", 3)) + kSof0 + kSos, "jpeg baseline"},
        {"a component list longer than the frame header",
         kSoi + segment(0xC0, kSof0.mid(4, 6) + QByteArray("\x01\x11\x00", 3)) + kSos,
         "jpeg 40x24 baseline 3"},
        {"only SOI", kSoi, "jpeg cut"},
        {"ends after fill bytes", kSoi + fill, "jpeg cut"},
        {"ends inside a marker's length", kSoi + QByteArray("\xFF\xE0\x00", 3), "jpeg cut"},
        {"ends inside APP0", (kSoi + kApp0).chopped(1), "jpeg cut"},
        {"a length past the end", kSoi + QByteArray("\xFF\xE0\x10\x00", 4) + kSof0, "jpeg cut"},
        {"ends before the frame's size", (kSoi + kSof0).left(8), "jpeg baseline cut"},
        {"ends after the size", (kSoi + kSof0).left(11), "jpeg 40x24 baseline cut"},
        {"ends inside the component list", (kSoi + kSof0).left(17), "jpeg 40x24 baseline 3 cut"},
        {"ends after the frame header", kSoi + kSof0,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1] cut"},
        {"ends at the scan", kSoi + kSof0 + kSos.left(2),
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1]"},
    });
}

TEST(PhotoHeader, JpegExifSegment) {
    // The first EXIF APP1 wins, and TIFF-B is never read. An XMP APP1, a comment or RSTn is passed
    // over. An empty block still counts, while a five-byte identifier, APP2 or anything after SOS
    // gives no EXIF.
    expectHeaders({
        {"before the frame", kSoi + exifSegment("TIFF-A") + kSof0 + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1] exif=TIFF-A"},
        {"after the frame", kSoi + kSof0 + exifSegment("TIFF-A") + kSos,
         "jpeg 40x24 baseline 3 [1:2x2 2:1x1 3:1x1] exif=TIFF-A"},
        {"behind an XMP APP1 and a comment",
         kSoi + segment(0xE1, "http://ns.adobe.com/xap/1.0/") + segment(0xFE, "hi") +
             exifSegment("TIFF-A") + exifSegment("TIFF-B") + kSos,
         "jpeg exif=TIFF-A"},
        {"an empty block", kSoi + exifSegment({}) + kSos, "jpeg exif="},
        {"a header cut short is no EXIF", kSoi + segment(0xE1, QByteArray("Exif\0", 5)) + kSos,
         "jpeg"},
        {"in APP2 is no EXIF", kSoi + segment(0xE2, QByteArray("Exif\0\0TIFF-A", 12)) + kSos,
         "jpeg"},
        {"after SOS is image data", kSoi + kSos + exifSegment("TIFF-A"), "jpeg"},
        {"after RSTn", kSoi + "\xFF\xD3" + exifSegment("TIFF-A") + kSos, "jpeg exif=TIFF-A"},
        {"cut short by the end", (kSoi + exifSegment("TIFF-A")).chopped(1), "jpeg cut"},
    });
}

TEST(PhotoHeader, PngChunks) {
    const QByteArray exif = pngChunk("eXIf", "TIFF-A");
    const QByteArray head = kPngSignature + ihdr(7, 5);
    // An IHDR one byte too long: 'x' goes in after 4 bytes of length, 4 of type and 13 of data.
    // The length is then set to 14 and the CRC recomputed, so only the length is wrong.
    QByteArray longIhdr = ihdr(7, 5);
    longIhdr.insert(8 + 13, 'x');
    writeBigEndian32(longIhdr, 0, 14);
    fixChunkCrc(longIhdr, 0);
    // eXIf counts only before IDAT and only with a good CRC. Only the first one is looked at, so a
    // bad first eXIf hides a good second one. A bad IHDR loses the size but not the EXIF, and
    // widths or heights of 0 or above 2^31 - 1 give no size.
    expectHeaders({
        {"IHDR, IDAT, IEND", head + kIdat + kIend, "png 7x5"},
        {"eXIf before IDAT", head + pngChunk("tEXt", QByteArray("a\0b", 3)) + exif + kIdat + kIend,
         "png 7x5 exif=TIFF-A"},
        {"eXIf after IDAT is ignored", head + kIdat + exif + kIend, "png 7x5"},
        {"eXIf after IEND is ignored", head + kIend + exif, "png 7x5"},
        {"eXIf with a bad CRC", head + withBadCrc(exif) + kIdat, "png 7x5"},
        {"the first eXIf is the one", head + withBadCrc(exif) + pngChunk("eXIf", "TIFF-B") + kIdat,
         "png 7x5"},
        {"eXIf cut short", (head + exif).chopped(1), "png 7x5 cut"},
        {"IHDR with a bad CRC", kPngSignature + withBadCrc(ihdr(7, 5)) + exif + kIdat,
         "png exif=TIFF-A"},
        {"IHDR of 14 bytes", kPngSignature + longIhdr + kIdat, "png"},
        // libpng skips the chunks it ignores in front of IHDR and reads the picture.
        {"IHDR after a chunk the decoder skips",
         kPngSignature + pngChunk("tEXt", QByteArray("a\0b", 3)) + ihdr(7, 5) + kIdat, "png 7x5"},
        {"IHDR after eXIf", kPngSignature + exif + ihdr(7, 5) + kIdat, "png 7x5 exif=TIFF-A"},
        {"only the first IHDR", kPngSignature + withBadCrc(ihdr(7, 5)) + ihdr(9, 9) + kIdat, "png"},
        {"width 0", kPngSignature + ihdr(0, 5) + kIdat, "png"},
        {"height 0", kPngSignature + ihdr(7, 0) + kIdat, "png"},
        {"width above 2^31 - 1", kPngSignature + ihdr(0x80000000u, 5) + kIdat, "png"},
        {"largest width", kPngSignature + ihdr(0x7FFFFFFFu, 1) + kIdat, "png 2147483647x1"},
        {"a chunk length above 2^31 - 1", head + QByteArray("\x80\0\0\0tEXt", 8) + exif, "png 7x5"},
        {"only the signature", kPngSignature, "png cut"},
        {"ends inside IHDR", head.chopped(1), "png cut"},
        {"ends after IHDR", head, "png 7x5 cut"},
    });
}

TEST(PhotoHeader, OtherBytes) {
    // Bytes are recognised only when the whole signature starts the data: 2 bytes for JPEG, 8 for
    // PNG.
    expectHeaders({
        {"nothing", {}, "unknown"},
        {"one byte of SOI", "\xFF", "unknown"},
        {"most of the PNG signature", kPngSignature.chopped(1), "unknown"},
        {"GIF", QByteArray("GIF89a\x01\0\x01\0", 10), "unknown"},
        {"a JPEG behind other bytes", "x" + kSoi + kSof0, "unknown"},
    });
}

// ---- Files written by libjpeg and libpng --------------------------------------------------

TEST(PhotoHeader, AgreesWithWhatTheLibrariesWrote) {
    // Every file is 40x24 at quality 75, filled with noise suited to its colour space.
    const auto jpeg = [](J_COLOR_SPACE space, bool progressive, bool subsampled, int lumaH,
                         int lumaV) {
        return makeJpeg({.width = 40,
                         .height = 24,
                         .space = space,
                         .progressive = progressive,
                         .subsampled = subsampled,
                         .lumaH = lumaH,
                         .lumaV = lumaV,
                         .quality = 75,
                         .sample = noiseFor(space)});
    };
    PngFixture png;
    png.width = 13;
    png.height = 3;
    png.colorType = PNG_COLOR_TYPE_GRAY;
    png.sample = [](int x, int y) { return std::vector<int>{(x + y) * 9}; };
    expectHeaders({
        {"RGB baseline", jpeg(JCS_RGB, false, false, 1, 1),
         "jpeg 40x24 baseline 3 [1:1x1 2:1x1 3:1x1]"},
        {"4:2:0 progressive", jpeg(JCS_RGB, true, true, 1, 1),
         "jpeg 40x24 progressive 3 [1:2x2 2:1x1 3:1x1]"},
        {"4:2:2", jpeg(JCS_RGB, false, false, 2, 1), "jpeg 40x24 baseline 3 [1:2x1 2:1x1 3:1x1]"},
        {"CMYK", jpeg(JCS_CMYK, false, false, 1, 1),
         "jpeg 40x24 baseline 4 [67:1x1 77:1x1 89:1x1 75:1x1]"}, // libjpeg's ids: 'C', 'M', 'Y',
                                                                 // 'K'
        {"greyscale progressive", jpeg(JCS_GRAYSCALE, true, false, 1, 1),
         "jpeg 40x24 progressive 1 [1:1x1]"},
        {"tagged", exiffixtures::withJpegExif(jpeg(JCS_RGB, false, false, 1, 1), "TIFF-A"),
         "jpeg 40x24 baseline 3 [1:1x1 2:1x1 3:1x1] exif=TIFF-A"},
        {"PNG", makePng(png), "png 13x3"},
        {"tagged PNG", exiffixtures::withPngExif(makePng(png), "TIFF-A"), "png 13x3 exif=TIFF-A"},
        {"PNG tagged after its data", exiffixtures::withPngExif(makePng(png), "TIFF-A", true),
         "png 13x3"},
    });
}

// Every prefix of a tagged file, read with other bytes right behind its end: a field it gives is
// the whole file's (nothing was read past the end), and unless it says it is cut short it gives
// all that the whole file does.
TEST(PhotoHeader, EveryPrefixGivesOnlyWhatItHolds) {
    JpegFixture fixture;
    fixture.subsampled = true;
    fixture.sample = noise(3);
    const QByteArray tiff = exiffixtures::tiffBlock({.orientation = 6});
    const QByteArray files[] = {exiffixtures::withJpegExif(makeJpeg(fixture), tiff),
                                exiffixtures::withPngExif(rgbPng(), tiff)};
    for (const QByteArray& file : files) {
        const PhotoHeader whole = readPhotoHeader(file);
        ASSERT_TRUE(whole.size && whole.exif && !whole.cutShort);
        const bool jpeg = whole.format == PhotoFormat::Jpeg;
        // Where the headers end: the JPEG's SOS marker, the PNG's first IDAT chunk's type.
        const qsizetype end = jpeg ? file.indexOf("\xFF\xDA") + 2 : findChunk(file, "IDAT") + 8;
        for (qsizetype length = 0; length < end; ++length) {
            SCOPED_TRACE(testing::Message() << (jpeg ? "JPEG" : "PNG") << " prefix " << length);
            // The 64 bytes after the prefix lie outside the view the reader is given. Any read
            // past its end would pick up 0x5A bytes, and the comparisons below would fail.
            const QByteArray poisoned = file.left(length) + QByteArray(64, '\x5A');
            const PhotoHeader part = readPhotoHeader(QByteArrayView(poisoned).first(length));
            // The format is known exactly when the whole signature is there: 2 bytes for JPEG, 8
            // for PNG.
            EXPECT_EQ(part.format == PhotoFormat::Unknown, length < (jpeg ? 2 : 8));
            if (part.format != PhotoFormat::Unknown && !part.cutShort) {
                EXPECT_EQ(describe(part), describe(whole));
            }
            if (part.size) {
                EXPECT_EQ(*part.size, *whole.size);
            }
            if (part.exif) {
                EXPECT_EQ(*part.exif, *whole.exif);
            }
            if (part.frame && part.frame->componentCount) {
                EXPECT_EQ(part.frame->componentCount, whole.frame->componentCount);
            }
            if (part.frame && !part.frame->components.empty()) {
                EXPECT_EQ(part.frame->components.size(), whole.frame->components.size());
            }
        }
        // A prefix ending right at `end` already gives all that the whole file does, with no
        // "cut".
        EXPECT_EQ(describe(readPhotoHeader(file.left(end))), describe(whole));
    }
}

} // namespace
