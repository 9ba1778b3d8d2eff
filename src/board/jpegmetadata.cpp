// The EXIF block rewritten in place for an upright copy, and the APP1 and APP2 segments put into
// a JPEG. Every read of the TIFF structure is checked against its end before it is made.
#include "board/jpegmetadata.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vizaro {
namespace {

constexpr quint16 kTagOrientation = 0x0112;
constexpr quint16 kTagExifIfd = 0x8769;
constexpr quint16 kTagGpsIfd = 0x8825;
constexpr quint16 kTagInteroperabilityIfd = 0xA005;
constexpr quint16 kTagPixelXDimension = 0xA002;
constexpr quint16 kTagPixelYDimension = 0xA003;
constexpr quint16 kTagThumbnailOffset = 0x0201; // JPEGInterchangeFormat
constexpr quint16 kTagThumbnailLength = 0x0202; // JPEGInterchangeFormatLength
constexpr quint16 kTypeShort = 3;
constexpr quint16 kTypeLong = 4;

// The size of one value of a TIFF field type; 0 for a type TIFF and EXIF do not define.
qsizetype typeSize(quint16 type) {
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
        return 8;
    default:
        return 0;
    }
}

struct Entry {
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    qsizetype at = 0; // where the entry lies; its value or the value's offset at `at + 8`
};

struct Ifd {
    std::vector<Entry> entries;
    qsizetype link = 0; // where its link to the next IFD lies
};

// A TIFF structure being rewritten in place.
class Tiff {
public:
    explicit Tiff(QByteArrayView tiff) : bytes_(tiff.toByteArray()) {}

    bool readHeader() {
        if (bytes_.size() < 8)
            return false;
        intel_ = bytes_.startsWith("II");
        if (!intel_ && !bytes_.startsWith("MM"))
            return false;
        return word16(2) == 42;
    }

    qsizetype size() const { return bytes_.size(); }
    QByteArray& bytes() { return bytes_; }

    quint32 word16(qsizetype at) const {
        const auto b = [this](qsizetype i) { return quint32(uchar(bytes_[i])); };
        return intel_ ? b(at) | (b(at + 1) << 8) : (b(at) << 8) | b(at + 1);
    }
    quint32 word32(qsizetype at) const {
        return intel_ ? word16(at) | (word16(at + 2) << 16) : (word16(at) << 16) | word16(at + 2);
    }
    void setWord16(qsizetype at, quint32 value) {
        bytes_[intel_ ? at : at + 1] = char(value & 0xFF);
        bytes_[intel_ ? at + 1 : at] = char((value >> 8) & 0xFF);
    }
    void setWord32(qsizetype at, quint32 value) {
        setWord16(intel_ ? at : at + 2, value & 0xFFFF);
        setWord16(intel_ ? at + 2 : at, value >> 16);
    }

    // The IFD at `offset`, when its entries and its link lie whole in the structure.
    std::optional<Ifd> ifdAt(quint32 offset) const {
        if (offset < 8 || qint64(offset) + 2 > size())
            return std::nullopt;
        const qsizetype count = word16(offset);
        const qsizetype link = qsizetype(offset) + 2 + count * 12;
        if (link + 4 > size())
            return std::nullopt;
        Ifd ifd;
        ifd.link = link;
        for (qsizetype at = qsizetype(offset) + 2; at < link; at += 12)
            ifd.entries.push_back(
                {quint16(word16(at)), quint16(word16(at + 2)), word32(at + 4), at});
        return ifd;
    }

    // Sets the value of `entry`, a SHORT or LONG of one value held in the entry itself; false for
    // any other, or a value a SHORT cannot hold.
    bool setNumber(const Entry& entry, quint32 value) {
        if (entry.count != 1)
            return false;
        if (entry.type == kTypeShort && value <= 0xFFFF) {
            setWord16(entry.at + 8, value);
            return true;
        }
        if (entry.type == kTypeLong) {
            setWord32(entry.at + 8, value);
            return true;
        }
        return false;
    }

    // Where the bytes an IFD and its values take end, at least; nothing when a value's type is
    // unknown or lies outside the structure, so that its extent cannot be told.
    std::optional<qsizetype> endOf(const Ifd& ifd) const {
        qsizetype end = ifd.link + 4;
        for (const Entry& entry : ifd.entries) {
            const qsizetype unit = typeSize(entry.type);
            if (unit == 0)
                return std::nullopt;
            const qint64 length = qint64(entry.count) * unit;
            if (length <= 4)
                continue;
            const qint64 valueEnd = qint64(word32(entry.at + 8)) + length;
            if (valueEnd > size())
                return std::nullopt;
            end = std::max(end, qsizetype(valueEnd));
        }
        return end;
    }

private:
    QByteArray bytes_;
    bool intel_ = true;
};

const Entry* find(const Ifd& ifd, quint16 tag) {
    const auto found = std::find_if(ifd.entries.begin(), ifd.entries.end(),
                                    [tag](const Entry& entry) { return entry.tag == tag; });
    return found == ifd.entries.end() ? nullptr : &*found;
}

// The offset a pointer entry (an IFD's place) gives; nothing when it is no single LONG or IFD.
std::optional<quint32> pointerOf(const Tiff& tiff, const Ifd& ifd, quint16 tag) {
    const Entry* entry = find(ifd, tag);
    if (!entry || entry->count != 1 || (entry->type != kTypeLong && entry->type != 13))
        return std::nullopt;
    return tiff.word32(entry->at + 8);
}

void appendSegment(QByteArray& out, uchar marker, QByteArrayView header, QByteArrayView data) {
    const qsizetype length = 2 + header.size() + data.size();
    out.append(char(0xFF)).append(char(marker));
    out.append(char(length >> 8)).append(char(length & 0xFF));
    out.append(header).append(data);
}

} // namespace

std::optional<QByteArray> uprightExif(QByteArrayView source, QSize upright) {
    Tiff tiff(source);
    if (!tiff.readHeader())
        return std::nullopt;
    const quint32 firstOffset = tiff.word32(4);
    const std::optional<Ifd> first = tiff.ifdAt(firstOffset);
    if (!first)
        return std::nullopt;
    // Every Orientation entry, should there be more than one.
    for (const Entry& entry : first->entries)
        if (entry.tag == kTagOrientation && !tiff.setNumber(entry, 1))
            return std::nullopt;

    // Where everything but the small picture ends, as far as it can be told.
    std::optional<qsizetype> kept = tiff.endOf(*first);
    const auto keep = [&](const Ifd& ifd) {
        const std::optional<qsizetype> end = tiff.endOf(ifd);
        kept = kept && end ? std::optional(std::max(*kept, *end)) : std::nullopt;
    };
    const auto subIfd = [&](const Ifd& parent, quint16 tag) -> std::optional<Ifd> {
        const std::optional<quint32> offset = pointerOf(tiff, parent, tag);
        if (!offset)
            return std::nullopt;
        std::optional<Ifd> ifd = tiff.ifdAt(*offset);
        if (ifd)
            keep(*ifd);
        else
            kept.reset(); // a sub-IFD that cannot be read: its bytes cannot be told apart
        return ifd;
    };
    if (const std::optional<Ifd> exif = subIfd(*first, kTagExifIfd)) {
        for (const auto& [tag, value] : {std::pair{kTagPixelXDimension, upright.width()},
                                         std::pair{kTagPixelYDimension, upright.height()}}) {
            const Entry* entry = find(*exif, tag);
            if (entry && !tiff.setNumber(*entry, quint32(value)))
                return std::nullopt;
        }
        subIfd(*exif, kTagInteroperabilityIfd);
    }
    subIfd(*first, kTagGpsIfd);

    // The small picture: IFD1, linked from IFD0. Its link is cut; its IFD, values and picture
    // are cut off too when they make the end of the structure, after everything else.
    const quint32 secondOffset = tiff.word32(first->link);
    if (secondOffset != 0) {
        tiff.setWord32(first->link, 0);
        const std::optional<Ifd> second = tiff.ifdAt(secondOffset);
        std::optional<qsizetype> end = second ? tiff.endOf(*second) : std::nullopt;
        qint64 start = secondOffset;
        const Entry* pictureAt = second ? find(*second, kTagThumbnailOffset) : nullptr;
        const Entry* pictureLength = second ? find(*second, kTagThumbnailLength) : nullptr;
        if (end && pictureAt && pictureLength) {
            const qint64 at = tiff.word32(pictureAt->at + 8);
            const qint64 pictureEnd = at + tiff.word32(pictureLength->at + 8);
            start = std::min(start, at);
            end = pictureEnd <= tiff.size() ? std::optional(std::max(*end, qsizetype(pictureEnd)))
                                            : std::nullopt;
        }
        if (kept && end && start >= *kept && *end == tiff.size())
            tiff.bytes().truncate(qsizetype(start));
    }
    if (tiff.size() > kMaxJpegExif)
        return std::nullopt;
    return tiff.bytes();
}

bool isRgbIccProfile(QByteArrayView profile) {
    // The header: the profile's size (big-endian) at 0, its data colour space at 16.
    if (profile.size() < 128)
        return false;
    const auto byte = [&](qsizetype i) { return quint32(uchar(profile[i])); };
    const quint32 declared = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    return declared == quint32(profile.size()) && profile.sliced(16, 4) == "RGB ";
}

QByteArray withExifAndIccProfile(const QByteArray& jpeg, QByteArrayView tiff, QByteArrayView icc) {
    if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8)
        return jpeg;
    // After SOI and the JFIF APP0 segment the writer puts first.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) == 0xE0) {
        const qsizetype length = (qsizetype(uchar(jpeg[at + 2])) << 8) | uchar(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > jpeg.size())
            break;
        at += 2 + length;
    }
    QByteArray segments;
    // EXIF first: it stays within the first bytes that are read for a photo's date.
    if (!tiff.isEmpty() && tiff.size() <= kMaxJpegExif)
        appendSegment(segments, 0xE1, QByteArrayView("Exif\0\0", 6), tiff);
    const qsizetype chunks = (icc.size() + kMaxIccChunk - 1) / kMaxIccChunk;
    if (chunks <= 255) {
        for (qsizetype i = 0; i < chunks; ++i) {
            QByteArray header("ICC_PROFILE\0", 12);
            header.append(char(i + 1)).append(char(chunks));
            appendSegment(segments, 0xE2, header,
                          icc.sliced(i * kMaxIccChunk,
                                     std::min(kMaxIccChunk, icc.size() - i * kMaxIccChunk)));
        }
    }
    return jpeg.left(at) + segments + jpeg.mid(at);
}

} // namespace vizaro
