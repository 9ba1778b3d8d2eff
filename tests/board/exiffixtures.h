#pragma once
// Fixtures for the orientation tests: a minimal EXIF block (a TIFF structure whose first IFD
// holds one Orientation entry) written byte by byte, in either byte order, with the faults a
// damaged or hostile block may carry; and the surgery that puts it into a JPEG (an APP1 segment
// right after SOI) or a PNG (an eXIf chunk right after IHDR).
#include "codecfixtures.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <utility>
#include <vector>

namespace exiffixtures {

struct TiffBlock {
    bool bigEndian = false; // "MM" (Motorola) rather than "II" (Intel)
    int orientation = 1;    // the entry's value
    quint16 type = 3;       // SHORT, as the tag is defined
    quint32 count = 1;
    quint32 ifd0Offset = 8;       // where the first IFD lies (8: right after the header)
    quint32 nextIfd = 0;          // the first IFD's link to the next one (0: none)
    quint32 valueOffset = 0;      // for a value that does not fit in the entry: where it lies
    bool withExifPointer = false; // a second entry: the EXIF sub-IFD, placed at `exifIfd`
    quint32 exifIfd = 8;
};

// The TIFF structure: header, then the first IFD at `ifd0Offset` (its entries sorted by tag).
inline QByteArray tiffBlock(const TiffBlock& b) {
    QByteArray out;
    const auto put16 = [&](quint16 v) {
        if (b.bigEndian) {
            out.append(char(v >> 8));
            out.append(char(v));
        } else {
            out.append(char(v));
            out.append(char(v >> 8));
        }
    };
    const auto put32 = [&](quint32 v) {
        if (b.bigEndian) {
            put16(quint16(v >> 16));
            put16(quint16(v));
        } else {
            put16(quint16(v));
            put16(quint16(v >> 16));
        }
    };
    out.append(b.bigEndian ? "MM" : "II");
    put16(42);
    put32(b.ifd0Offset);
    while (out.size() < qsizetype(b.ifd0Offset) && b.ifd0Offset < 4096)
        out.append('\0');
    put16(b.withExifPointer ? 2 : 1);
    put16(0x0112); // Orientation
    put16(b.type);
    put32(b.count);
    if (b.valueOffset != 0) {
        put32(b.valueOffset);
    } else if (b.type == 3) {
        put16(quint16(b.orientation));
        put16(0);
    } else {
        put32(quint32(b.orientation));
    }
    if (b.withExifPointer) {
        put16(0x8769); // the EXIF sub-IFD
        put16(4);      // LONG
        put32(1);
        put32(b.exifIfd);
    }
    put32(b.nextIfd);
    return out;
}

inline QByteArray exifPayload(const QByteArray& tiff) {
    return QByteArray("Exif\0\0", 6) + tiff;
}

// `jpeg` with an APP1 segment holding `payload` right after its SOI marker.
inline QByteArray withApp1(const QByteArray& jpeg, const QByteArray& payload) {
    QByteArray segment("\xFF\xE1\0\0", 4);
    codecfixtures::writeBigEndian16(segment, 2, quint16(payload.size() + 2));
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// `jpeg` with an APP2 segment holding `payload` right after its SOI marker.
inline QByteArray withApp2(const QByteArray& jpeg, const QByteArray& payload) {
    QByteArray segment("\xFF\xE2\0\0", 4);
    codecfixtures::writeBigEndian16(segment, 2, quint16(payload.size() + 2));
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

inline QByteArray withJpegExif(const QByteArray& jpeg, const QByteArray& tiff) {
    return withApp1(jpeg, exifPayload(tiff));
}

// A PNG chunk of `type` holding `data`, its CRC right.
inline QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray bytes(4, '\0');
    codecfixtures::writeBigEndian32(bytes, 0, quint32(data.size()));
    bytes += QByteArray(type, 4) + data + QByteArray(4, '\0');
    codecfixtures::fixChunkCrc(bytes, 0);
    return bytes;
}

// `png` with an eXIf chunk holding `tiff` right after IHDR (or, `afterImageData`, right before
// IEND).
inline QByteArray withPngExif(const QByteArray& png, const QByteArray& tiff,
                              bool afterImageData = false) {
    const qsizetype at = afterImageData ? codecfixtures::findChunk(png, "IEND")
                                        : 8 + 12 + codecfixtures::readBigEndian32(png, 8);
    return png.left(at) + pngChunk("eXIf", tiff) + png.mid(at);
}

// A little-endian TIFF structure whose first IFD holds Orientation `orientation` and links to a
// second IFD pointing at `thumbnail` (JPEGInterchangeFormat and its length), as cameras store
// their small picture. `declaredLength` other than -1 replaces the length written.
inline QByteArray tiffWithThumbnail(int orientation, const QByteArray& thumbnail,
                                    qint64 declaredLength = -1) {
    QByteArray t("II*\0\x08\0\0\0", 8);
    const auto put16 = [&](quint16 v) { t.append(char(v)).append(char(v >> 8)); };
    const auto put32 = [&](quint32 v) {
        put16(quint16(v));
        put16(quint16(v >> 16));
    };
    put16(1); // IFD0 at 8: Orientation, then the link to IFD1 at 26
    put16(0x0112);
    put16(3);
    put32(1);
    put16(quint16(orientation));
    put16(0);
    put32(26);
    put16(2); // IFD1 at 26: where the thumbnail lies (56) and its length
    put16(0x0201);
    put16(4);
    put32(1);
    put32(56);
    put16(0x0202);
    put16(4);
    put32(1);
    put32(quint32(declaredLength >= 0 ? declaredLength : thumbnail.size()));
    put32(0);
    return t + thumbnail; // at 56
}

// What a camera or a phone writes in its EXIF block, for the tests of what a copy keeps.
struct CameraExif {
    bool bigEndian = true; // "MM", as Apple writes it
    int orientation = 1;   // 0: no Orientation entry
    QByteArray make = "Apple";
    QByteArray model = "iPhone 13 Pro Max";
    QByteArray takenAt = "2022:02:16 12:55:41"; // DateTimeOriginal
    QSize pixels;                               // PixelXDimension and PixelYDimension, if any
    QByteArray thumbnail; // IFD1's small picture, stored last; none when empty
    QByteArray after;     // bytes no entry points at, after everything (a writer's padding)
};

// The TIFF structure laid out as cameras do: IFD0 (Make, Model, Orientation, the EXIF pointer)
// and its values, the EXIF sub-IFD and its values, then IFD1 and the small picture.
inline QByteArray cameraTiff(const CameraExif& c) {
    QByteArray out;
    const auto word16 = [&](quint32 v) {
        QByteArray word(2, '\0');
        word[c.bigEndian ? 0 : 1] = char(v >> 8);
        word[c.bigEndian ? 1 : 0] = char(v);
        return word;
    };
    const auto word32 = [&](quint32 v) {
        return c.bigEndian ? word16(v >> 16) + word16(v & 0xFFFF)
                           : word16(v & 0xFFFF) + word16(v >> 16);
    };
    struct Field {
        quint16 tag, type;
        quint32 count;
        QByteArray value; // in the block's byte order
    };
    const auto ascii = [](quint16 tag, const QByteArray& text) {
        return Field{tag, 2, quint32(text.size() + 1), text + '\0'};
    };
    // Writes an IFD at the end, its long values after it; gives where its entries and link lie.
    struct Written {
        quint32 offset;
        std::vector<qsizetype> entries;
        qsizetype link;
    };
    const auto writeIfd = [&](const std::vector<Field>& fields) {
        Written w{quint32(out.size()), {}, 0};
        out += word16(quint32(fields.size()));
        std::vector<std::pair<qsizetype, QByteArray>> later;
        for (const Field& f : fields) {
            w.entries.push_back(out.size());
            out += word16(f.tag) + word16(f.type) + word32(f.count);
            if (f.value.size() <= 4) {
                out += f.value + QByteArray(4 - f.value.size(), '\0');
            } else {
                later.emplace_back(out.size(), f.value);
                out += word32(0);
            }
        }
        w.link = out.size();
        out += word32(0);
        for (const auto& [at, value] : later) {
            out.replace(at, 4, word32(quint32(out.size())));
            out += value;
            if (out.size() % 2)
                out += '\0';
        }
        return w;
    };
    out = QByteArray(c.bigEndian ? "MM" : "II") + word16(42) + word32(8);
    std::vector<Field> first{ascii(0x010F, c.make), ascii(0x0110, c.model)};
    if (c.orientation != 0)
        first.push_back({0x0112, 3, 1, word16(quint32(c.orientation))});
    first.push_back({0x8769, 4, 1, word32(0)});
    const Written ifd0 = writeIfd(first);
    std::vector<Field> exif{ascii(0x9003, c.takenAt)};
    if (!c.pixels.isEmpty()) {
        exif.push_back({0xA002, 4, 1, word32(quint32(c.pixels.width()))});
        exif.push_back({0xA003, 4, 1, word32(quint32(c.pixels.height()))});
    }
    const quint32 exifAt = quint32(out.size());
    writeIfd(exif);
    out.replace(ifd0.entries.back() + 8, 4, word32(exifAt));
    if (!c.thumbnail.isEmpty()) {
        out.replace(ifd0.link, 4, word32(quint32(out.size())));
        const Written ifd1 = writeIfd(
            {{0x0201, 4, 1, word32(0)}, {0x0202, 4, 1, word32(quint32(c.thumbnail.size()))}});
        out.replace(ifd1.entries.front() + 8, 4, word32(quint32(out.size())));
        out += c.thumbnail;
    }
    return out + c.after;
}

} // namespace exiffixtures
