#pragma once
// Fixtures for the codec tests: JPEG and PNG files written with libjpeg and libpng exactly as a
// test needs them (colour space, progressive, bit depth, palette, interlace), and the byte
// surgery that turns a valid file into a forged one (SOF/IHDR sizes, CRCs).
#include <QByteArray>
#include <QList>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace codecfixtures {

// ---- Fixture writers ----------------------------------------------------------------------

using Sample = std::function<std::vector<int>(int x, int y)>; // the components of one pixel

// Four solid quadrants, given as component lists (top-left, top-right, bottom-left,
// bottom-right), so that lossy JPEG still gives exact-enough colours in their middles.
inline Sample quadrants(std::vector<std::vector<int>> colours, int width, int height) {
    return [=](int x, int y) { return colours[(y >= height / 2) * 2 + (x >= width / 2)]; };
}

struct JpegFixture;
inline QByteArray makeJpeg(const JpegFixture& fixture);

inline int componentsOf(J_COLOR_SPACE space) {
    return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
}

struct JpegFixture {
    int width = 32;
    int height = 32;
    J_COLOR_SPACE space = JCS_RGB; // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
    bool progressive = false;
    bool adobeMarker = true;  // only meaningful for CMYK
    bool subsampled = false;  // chroma at half size both ways (4:2:0), as cameras write it
    int lumaH = 1, lumaV = 1; // otherwise, the luma's sampling factors (2, 1 is 4:2:2)
    int blueH = 1, blueV = 1; // the second component's (above the luma's in odd files)
    int quality = 100;
    // A progressive scan script of its own (empty: libjpeg's simple progression when
    // `progressive` is set).
    std::vector<jpeg_scan_info> scans = {};
    Sample sample;
};

inline QByteArray makeJpeg(const JpegFixture& fixture) {
    const int components = componentsOf(fixture.space);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(fixture.width);
    cinfo.image_height = JDIMENSION(fixture.height);
    cinfo.input_components = components;
    cinfo.in_color_space = fixture.space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, fixture.quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c)
        if (c == 0) {
            cinfo.comp_info[c].h_samp_factor = fixture.subsampled ? 2 : fixture.lumaH;
            cinfo.comp_info[c].v_samp_factor = fixture.subsampled ? 2 : fixture.lumaV;
        } else if (c == 1) {
            cinfo.comp_info[c].h_samp_factor = fixture.subsampled ? 1 : fixture.blueH;
            cinfo.comp_info[c].v_samp_factor = fixture.subsampled ? 1 : fixture.blueV;
        } else {
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
        }
    if (fixture.space == JCS_CMYK)
        cinfo.write_Adobe_marker = fixture.adobeMarker;
    if (!fixture.scans.empty()) {
        cinfo.scan_info = fixture.scans.data();
        cinfo.num_scans = int(fixture.scans.size());
    } else if (fixture.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(fixture.width * components));
    for (int y = 0; y < fixture.height; ++y) {
        for (int x = 0; x < fixture.width; ++x) {
            const std::vector<int> pixel = fixture.sample(x, y);
            for (int c = 0; c < components; ++c)
                row[size_t(x * components + c)] = JSAMPLE(pixel[size_t(c)]);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

// A valid greyscale progressive JPEG of 704 scans: every coefficient band (the DC and each
// of the 63 AC frequencies) sent bit by bit, from the tenth bit down.
inline QByteArray manyScansJpeg() {
    JpegFixture fixture;
    fixture.width = fixture.height = 16;
    fixture.space = JCS_GRAYSCALE;
    for (int band = 0; band < 64; ++band)
        for (int bit = 10; bit >= 0; --bit)
            fixture.scans.push_back({1, {0, 0, 0, 0}, band, band, bit == 10 ? 0 : bit + 1, bit});
    fixture.sample = [](int x, int y) { return std::vector<int>{(x * 16 + y * 7) & 0xFF}; };
    return makeJpeg(fixture);
}

// Bits of entropy-coded data, most significant first, with a 0x00 stuffed after every 0xFF.
class JpegBitWriter {
public:
    void put(quint32 value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            current = quint8(current << 1 | ((value >> i) & 1));
            if (++used == 8)
                flush();
        }
    }
    // Pads the last byte with ones, as encoders do, and hands the bytes over.
    QByteArray finish() {
        while (used != 0)
            put(1, 1);
        return std::move(bytes);
    }

private:
    void flush() {
        bytes.append(char(current));
        if (current == 0xFF)
            bytes.append('\0');
        current = 0;
        used = 0;
    }
    QByteArray bytes;
    quint8 current = 0;
    int used = 0;
};

// A progressive greyscale JPEG of `scans` scans over a flat grey picture, written marker by
// marker: a DC scan of one bit a block, then the same AC scan again and again, each a few
// bytes of end-of-band runs. Tiny on disk, yet every scan walks every block of the picture.
inline QByteArray scanBombJpeg(int width, int height, int scans) {
    const auto segment = [](quint8 marker, const QByteArray& body) {
        QByteArray bytes("\xFF", 1);
        bytes.append(char(marker));
        bytes.append(char((body.size() + 2) >> 8));
        bytes.append(char(body.size() + 2));
        return bytes + body;
    };
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));
    QByteArray frame(9, '\0');
    frame[0] = 8;
    frame[1] = char(height >> 8);
    frame[2] = char(height);
    frame[3] = char(width >> 8);
    frame[4] = char(width);
    frame[5] = 1;
    frame[6] = 1;
    frame[7] = 0x11;
    frame[8] = 0;
    jpeg += segment(0xC2, frame);
    // DC table: one code, "0", for a difference of nothing. AC table: the fifteen end-of-band
    // run lengths, symbol r << 4 coded as r on four bits.
    QByteArray dcTable(17, '\0');
    dcTable[1] = 1;
    dcTable += QByteArray(1, '\0');
    QByteArray acTable(17, '\0');
    acTable[0] = 0x10;
    acTable[4] = 15;
    for (int r = 0; r < 15; ++r)
        acTable.append(char(r << 4));
    jpeg += segment(0xC4, dcTable) + segment(0xC4, acTable);
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    const auto scanHeader = [&](int first, int last) {
        return segment(0xDA, QByteArray("\x01\x01\x00", 3) + char(first) + char(last) + '\0');
    };
    JpegBitWriter dc;
    for (qint64 i = 0; i < blocks; ++i)
        dc.put(0, 1);
    jpeg += scanHeader(0, 0) + dc.finish();
    JpegBitWriter ac;
    for (qint64 left = blocks; left > 0;) {
        const auto run = quint32(std::min<qint64>(left, 32767));
        int r = 0;
        while ((2u << r) <= run)
            ++r;
        ac.put(quint32(r), 4);
        ac.put(run - (1u << r), r);
        left -= run;
    }
    const QByteArray acScan = scanHeader(1, 63) + ac.finish();
    for (int scan = 1; scan < scans; ++scan)
        jpeg += acScan;
    return jpeg + QByteArray("\xFF\xD9", 2);
}

inline QByteArray rgbQuadrantJpeg(bool progressive = false) {
    JpegFixture fixture;
    fixture.progressive = progressive;
    fixture.sample = quadrants({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, 32, 32);
    return makeJpeg(fixture);
}

// A different colour at every pixel (a hash of its position), so that a pixel taken from the
// wrong row or column shows.
inline Sample noise(int components) {
    return [components](int x, int y) {
        std::vector<int> pixel;
        quint32 h = quint32(x) * 73856093u ^ quint32(y) * 19349663u;
        for (int c = 0; c < components; ++c) {
            h = h * 2654435761u + 0x9E3779B9u;
            pixel.push_back(int((h >> 13) & 0xFF));
        }
        return pixel;
    };
}

// That noise over every component of `space`.
inline Sample noiseFor(J_COLOR_SPACE space) {
    return noise(componentsOf(space));
}

struct PngFixture {
    int width = 4;
    int height = 4;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    Sample sample;                      // samples at the given bit depth
    std::vector<png_color> palette;     // for PNG_COLOR_TYPE_PALETTE
    std::vector<png_byte> paletteAlpha; // tRNS of a palette image
};

inline void appendToByteArray(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<char*>(data), qsizetype(length));
}

// Packs samples MSB first for depths below 8, big-endian for 16.
inline std::vector<png_byte> packRow(const PngFixture& fixture, int y) {
    std::vector<png_byte> row;
    int bitsUsed = 0;
    for (int x = 0; x < fixture.width; ++x) {
        for (int value : fixture.sample(x, y)) {
            if (fixture.bitDepth == 16) {
                row.push_back(png_byte(value >> 8));
                row.push_back(png_byte(value));
            } else if (fixture.bitDepth == 8) {
                row.push_back(png_byte(value));
            } else {
                if (bitsUsed % 8 == 0)
                    row.push_back(0);
                row.back() |= png_byte(value << (8 - fixture.bitDepth - bitsUsed % 8));
                bitsUsed += fixture.bitDepth;
            }
        }
    }
    return row;
}

inline QByteArray makePng(const PngFixture& fixture) {
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, appendToByteArray, nullptr);
    png_set_IHDR(png, info, png_uint_32(fixture.width), png_uint_32(fixture.height),
                 fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!fixture.palette.empty())
        png_set_PLTE(png, info, fixture.palette.data(), int(fixture.palette.size()));
    if (!fixture.paletteAlpha.empty())
        png_set_tRNS(png, info, fixture.paletteAlpha.data(), int(fixture.paletteAlpha.size()),
                     nullptr);
    png_write_info(png, info);
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(packRow(fixture, y));
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

inline QByteArray rgbPng() {
    PngFixture fixture;
    fixture.sample = [](int x, int y) { return std::vector<int>{x * 60, y * 60, 200}; };
    return makePng(fixture);
}

// ---- Byte surgery -------------------------------------------------------------------------

inline quint32 readBigEndian32(const QByteArray& bytes, qsizetype at) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[at + i]);
    return value;
}

inline void writeBigEndian32(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

inline void writeBigEndian16(QByteArray& bytes, qsizetype at, quint16 value) {
    bytes[at] = char(value >> 8);
    bytes[at + 1] = char(value);
}

// The JPEG markers of a file, in order, up to the start of its entropy-coded data.
inline QList<int> jpegMarkers(const QByteArray& jpeg) {
    QList<int> markers;
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const int marker = quint8(jpeg[at + 1]);
        markers.append(marker);
        if (marker == 0xDA)
            break;
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return markers;
}

// Offset of the first frame marker (FF C0..CF but C4, C8, CC), walking the segments.
inline qsizetype findSof(const QByteArray& jpeg) {
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && quint8(jpeg[at]) == 0xFF) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return at;
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return -1;
}

inline QByteArray withJpegSize(QByteArray jpeg, int width, int height) {
    const qsizetype sof = findSof(jpeg);
    writeBigEndian16(jpeg, sof + 5, quint16(height));
    writeBigEndian16(jpeg, sof + 7, quint16(width));
    return jpeg;
}

// Offset of the first chunk of `type` (its length field).
inline qsizetype findChunk(const QByteArray& png, const char* type) {
    for (qsizetype at = 8; at + 8 <= png.size(); at += 12 + readBigEndian32(png, at))
        if (png.mid(at + 4, 4) == type)
            return at;
    return -1;
}

inline void fixChunkCrc(QByteArray& png, qsizetype chunk) {
    const quint32 length = readBigEndian32(png, chunk);
    const auto* data = reinterpret_cast<const Bytef*>(png.constData() + chunk + 4);
    writeBigEndian32(png, chunk + 8 + length, quint32(crc32(0, data, uInt(length + 4))));
}

inline QByteArray withPngSize(QByteArray png, quint32 width, quint32 height) {
    const qsizetype ihdr = findChunk(png, "IHDR");
    writeBigEndian32(png, ihdr + 8, width);
    writeBigEndian32(png, ihdr + 12, height);
    fixChunkCrc(png, ihdr);
    return png;
}

// A PNG put together chunk by chunk, for sizes libpng's writer refuses to write: IHDR with the
// given fields, one IDAT holding `raw` (the filtered rows) deflated, IEND.
inline QByteArray assemblePng(quint32 width, quint32 height, int bitDepth, int colorType,
                              const QByteArray& raw, bool interlaced = false) {
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray bytes(4, '\0');
        writeBigEndian32(bytes, 0, quint32(data.size()));
        bytes += QByteArray(type, 4) + data + QByteArray(4, '\0');
        fixChunkCrc(bytes, 0);
        return bytes;
    };
    QByteArray header(13, '\0');
    writeBigEndian32(header, 0, width);
    writeBigEndian32(header, 4, height);
    header[8] = char(bitDepth);
    header[9] = char(colorType);
    header[12] = char(interlaced ? 1 : 0);
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray deflated(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9);
    deflated.truncate(qsizetype(size));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", deflated) +
           chunk("IEND", {});
}

// A fully transparent interlaced RGBA picture of 16 bits a sample, assembled directly (libpng's
// writer would take seconds on a large one): every row of the seven passes filtered with None.
inline QByteArray transparentInterlacedPng16(quint32 width, quint32 height) {
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qsizetype rawSize = 0;
    for (const auto& pass : kPasses) {
        const qint64 columns = (qint64(width) - pass[0] + pass[2] - 1) / pass[2];
        const qint64 rows = (qint64(height) - pass[1] + pass[3] - 1) / pass[3];
        if (columns > 0 && rows > 0)
            rawSize += rows * (1 + columns * 8);
    }
    return assemblePng(width, height, 16, PNG_COLOR_TYPE_RGB_ALPHA, QByteArray(rawSize, '\0'),
                       true);
}

} // namespace codecfixtures
