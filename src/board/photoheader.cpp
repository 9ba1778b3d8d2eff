// The JPEG segment walk and the PNG chunk walk behind readPhotoHeader. Offsets are qsizetype and
// every read is compared with the end of the bytes (or of its segment) before it is made.
#include "board/photoheader.h"

#include "board/imagecodecs.h"

#include <cstring>
#include <zlib.h>

namespace vizaro {

namespace {

bool hasBrand(QByteArrayView brand) {
    static constexpr const char* kHeifBrands[] = {"heic", "heix", "heim", "heis",
                                                  "hevc", "hevx", "mif1", "msf1"};
    return std::any_of(std::begin(kHeifBrands), std::end(kHeifBrands),
                       [&](const char* known) { return brand == QByteArrayView(known, 4); });
}

// The header of EXIF data in a JPEG APP1 segment, in front of the TIFF structure.
constexpr char kExifHeader[6] = {'E', 'x', 'i', 'f', '\0', '\0'};
// The identifier in front of each chunk of an ICC profile in a JPEG APP2 segment.
constexpr char kIccProfileIdentifier[12] = {'I', 'C', 'C', '_', 'P', 'R',
                                            'O', 'F', 'I', 'L', 'E', '\0'};

class Bytes {
public:
    explicit Bytes(QByteArrayView bytes)
        : data_(reinterpret_cast<const uchar*>(bytes.data())), size_(bytes.size()) {}

    qsizetype size() const { return size_; }
    uchar at(qsizetype offset) const { return data_[offset]; }
    const uchar* pointer(qsizetype offset) const { return data_ + offset; }
    quint32 bigEndian16(qsizetype offset) const {
        return (quint32(data_[offset]) << 8) | data_[offset + 1];
    }
    quint32 bigEndian32(qsizetype offset) const {
        return (bigEndian16(offset) << 16) | bigEndian16(offset + 2);
    }
    QByteArrayView view(qsizetype offset, qsizetype length) const {
        return QByteArrayView(data_ + offset, length);
    }

private:
    const uchar* data_;
    qsizetype size_;
};

bool isFrameMarker(uchar marker) {
    // SOF0..SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

JpegFrameKind frameKind(uchar marker) {
    switch (marker) {
    case 0xC0:
        return JpegFrameKind::Baseline;
    case 0xC2:
        return JpegFrameKind::Progressive;
    default:
        return JpegFrameKind::Other;
    }
}

// The frame header whose marker is at `at`, read no further than `end` (the end of its segment
// or of the bytes, whichever comes first): P, Y, X, Nf, then Nf times C, H|V, Tq.
void readFrame(const Bytes& d, qsizetype at, qsizetype end, PhotoHeader& header) {
    JpegFrame& frame = header.frame.emplace();
    frame.kind = frameKind(d.at(at + 1));
    if (at + 9 > end)
        return;
    header.size = QSize(int(d.bigEndian16(at + 7)), int(d.bigEndian16(at + 5)));
    if (at + 10 > end)
        return;
    const int count = d.at(at + 9);
    frame.componentCount = count;
    if (at + 10 + 3 * qsizetype(count) > end)
        return;
    frame.components.reserve(size_t(count));
    for (qsizetype c = at + 10; c < at + 10 + 3 * qsizetype(count); c += 3)
        frame.components.push_back({d.at(c), d.at(c + 1) >> 4, d.at(c + 1) & 0x0F});
}

// Walks a JPEG's segments from SOI up to the first SOS or EOI (fill bytes, RSTn and TEM skipped),
// stopping at a byte that is no marker, a length below 2 or a second SOI. `visit(marker, at,
// length, whole)` is called for each segment that has a length (`at`: its marker; `whole`: it
// lies whole in the bytes) and returns false to stop there. True when the bytes ended before
// the walk did (a segment cut short, or no SOS or EOI reached).
template <typename Visit> bool walkJpegSegments(const Bytes& d, Visit&& visit) {
    const qsizetype n = d.size();
    qsizetype at = 2;
    while (at + 2 <= n) {
        if (d.at(at) != 0xFF)
            return false; // not a marker: the segments stop making sense here
        const uchar marker = d.at(at + 1);
        if (marker == 0xFF) { // a fill byte before the marker
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // TEM, RSTn: no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8) // SOS, EOI, a second SOI
            return false;
        if (at + 4 > n)
            return true;
        const qsizetype length = d.bigEndian16(at + 2);
        if (length < 2)
            return false;
        const bool whole = length <= n - at - 2;
        if (!visit(marker, at, length, whole))
            return false;
        if (!whole)
            return true;
        at += 2 + length;
    }
    return true;
}

void readJpeg(const Bytes& d, PhotoHeader& header) {
    header.cutShort =
        walkJpegSegments(d, [&](uchar marker, qsizetype at, qsizetype length, bool whole) {
            if (isFrameMarker(marker) && !header.frame)
                readFrame(d, at, whole ? at + 2 + length : d.size(), header);
            if (!whole)
                return true;
            if (marker == 0xE1 && !header.exif && length - 2 >= qsizetype(sizeof kExifHeader) &&
                std::memcmp(d.pointer(at + 4), kExifHeader, sizeof kExifHeader) == 0)
                header.exif = d.view(at + 4 + qsizetype(sizeof kExifHeader),
                                     length - 2 - qsizetype(sizeof kExifHeader));
            return !(header.frame && header.exif); // nothing further can change them
        });
}

// CRC-32 of a PNG chunk (ISO 3309) over its type and data: zlib's.
quint32 chunkCrc(const uchar* typeAndData, qsizetype size) {
    return quint32(::crc32(::crc32(0L, Z_NULL, 0), typeAndData, uInt(size)));
}

bool isType(const Bytes& d, qsizetype chunk, const char (&type)[5]) {
    return std::memcmp(d.pointer(chunk + 4), type, 4) == 0;
}

// Whether the chunk at `chunk`, of `length` data bytes and lying whole in the bytes, carries the
// CRC of its type and data.
bool crcIsRight(const Bytes& d, qsizetype chunk, qsizetype length) {
    return chunkCrc(d.pointer(chunk + 4), length + 4) == d.bigEndian32(chunk + 8 + length);
}

void readPng(const Bytes& d, PhotoHeader& header) {
    const qsizetype n = d.size();
    qsizetype at = 8;
    // The first IHDR and the first eXIf are the ones, sound or not. IHDR should come first, but
    // libpng skips the chunks it ignores in front of it, and reads the picture.
    bool ihdrMet = false;
    bool exifMet = false;
    while (at + 8 <= n) {
        if (isType(d, at, "IDAT") || isType(d, at, "IEND"))
            return;
        const quint32 declared = d.bigEndian32(at);
        if (declared > 0x7FFFFFFFu)
            return; // not a chunk length
        const qsizetype length = qsizetype(declared);
        if (length > n - at - 12)
            break; // cut short, its CRC included
        if (!ihdrMet && isType(d, at, "IHDR")) {
            ihdrMet = true;
            if (length == 13 && crcIsRight(d, at, length)) {
                const quint32 width = d.bigEndian32(at + 8);
                const quint32 height = d.bigEndian32(at + 12);
                if (width != 0 && height != 0 && width <= 0x7FFFFFFFu && height <= 0x7FFFFFFFu)
                    header.size = QSize(int(width), int(height));
            }
        } else if (!exifMet && isType(d, at, "eXIf")) {
            exifMet = true;
            if (crcIsRight(d, at, length))
                header.exif = d.view(at + 8, length);
        }
        if (ihdrMet && exifMet)
            return;
        at += 12 + length;
    }
    header.cutShort = true;
}

} // namespace

PhotoFormat photoFormatOf(QByteArrayView bytes) {
    if (bytes.size() >= 12 && bytes.first(4) == "RIFF" && bytes.sliced(8, 4) == "WEBP")
        return PhotoFormat::Webp;
    // An ISO base media file starts with its "ftyp" box: size, "ftyp", the major brand, a
    // version, then compatible brands.
    if (bytes.size() >= 16 && bytes.sliced(4, 4) == "ftyp") {
        const quint32 boxSize = (quint32(uchar(bytes[0])) << 24) |
                                (quint32(uchar(bytes[1])) << 16) | (quint32(uchar(bytes[2])) << 8) |
                                quint32(uchar(bytes[3]));
        const qsizetype end = std::min<qsizetype>(bytes.size(), qsizetype(boxSize));
        if (hasBrand(bytes.sliced(8, 4)))
            return PhotoFormat::Heif;
        for (qsizetype at = 16; at + 4 <= end; at += 4)
            if (hasBrand(bytes.sliced(at, 4)))
                return PhotoFormat::Heif;
    }
    if (hasPngSignature(bytes))
        return PhotoFormat::Png;
    if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8)
        return PhotoFormat::Jpeg;
    return PhotoFormat::Unknown;
}

PhotoHeader readPhotoHeader(QByteArrayView bytes) {
    PhotoHeader header;
    const Bytes d(bytes);
    if (d.size() >= 2 && d.at(0) == 0xFF && d.at(1) == 0xD8) {
        header.format = PhotoFormat::Jpeg;
        readJpeg(d, header);
    } else if (hasPngSignature(bytes)) {
        header.format = PhotoFormat::Png;
        readPng(d, header);
    }
    return header;
}

std::optional<QByteArray> readJpegIccProfile(QByteArrayView bytes) {
    const Bytes d(bytes);
    if (d.size() < 2 || d.at(0) != 0xFF || d.at(1) != 0xD8)
        return std::nullopt;
    // Each chunk: the identifier, its sequence number (from 1), the number of chunks, its data.
    constexpr qsizetype kChunkHeader = sizeof kIccProfileIdentifier + 2;
    std::vector<std::optional<QByteArrayView>> chunks;
    bool sound = true;
    walkJpegSegments(d, [&](uchar marker, qsizetype at, qsizetype length, bool whole) {
        if (!whole || marker != 0xE2 || length - 2 < kChunkHeader ||
            std::memcmp(d.pointer(at + 4), kIccProfileIdentifier, sizeof kIccProfileIdentifier) !=
                0)
            return true;
        const int sequence = d.at(at + 4 + sizeof kIccProfileIdentifier);
        const int count = d.at(at + 5 + sizeof kIccProfileIdentifier);
        if (chunks.empty())
            chunks.resize(size_t(count));
        sound = count > 0 && size_t(count) == chunks.size() && sequence >= 1 && sequence <= count &&
                !chunks[size_t(sequence - 1)];
        if (sound)
            chunks[size_t(sequence - 1)] = d.view(at + 4 + kChunkHeader, length - 2 - kChunkHeader);
        return sound;
    });
    if (!sound || chunks.empty())
        return std::nullopt;
    QByteArray profile;
    for (const std::optional<QByteArrayView>& chunk : chunks) {
        if (!chunk)
            return std::nullopt; // a chunk missing, or beyond the bytes read
        profile.append(*chunk);
    }
    return profile;
}

} // namespace vizaro
