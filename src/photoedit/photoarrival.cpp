#include "photoedit/photoarrival.h"

#include "board/photoheader.h"

namespace vizaro {

namespace {

quint32 bigEndian16(QByteArrayView bytes, qsizetype at) {
    return quint32(quint8(bytes[at])) << 8 | quint8(bytes[at + 1]);
}

quint64 bigEndian32(QByteArrayView bytes, qsizetype at) {
    return quint64(bigEndian16(bytes, at)) << 16 | bigEndian16(bytes, at + 2);
}

quint64 littleEndian32(QByteArrayView bytes, qsizetype at) {
    return quint64(quint8(bytes[at])) | quint64(quint8(bytes[at + 1])) << 8 |
           quint64(quint8(bytes[at + 2])) << 16 | quint64(quint8(bytes[at + 3])) << 24;
}

bool isRestartOrFill(quint8 marker) {
    return marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7);
}

// Segments by their lengths; after a start of scan, the entropy-coded data up to the next marker
// (FF followed by neither 00 nor a restart marker); whole at the end marker, after a scan.
bool isWholeJpeg(QByteArrayView bytes) {
    qsizetype at = 2; // past SOI
    bool scanned = false;
    while (true) {
        if (at >= bytes.size() || quint8(bytes[at]) != 0xFF)
            return false;
        while (at < bytes.size() && quint8(bytes[at]) == 0xFF)
            ++at; // fill bytes
        if (at >= bytes.size())
            return false;
        const quint8 marker = quint8(bytes[at++]);
        if (marker == 0xD9)
            return scanned;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        if (at + 2 > bytes.size())
            return false;
        const quint32 length = bigEndian16(bytes, at);
        if (length < 2)
            return false;
        at += length; // past the end: the next turn finds no marker
        if (marker != 0xDA)
            continue;
        scanned = true;
        while (at + 1 < bytes.size() &&
               !(quint8(bytes[at]) == 0xFF && !isRestartOrFill(quint8(bytes[at + 1]))))
            ++at;
        if (at + 1 >= bytes.size())
            return false;
    }
}

// Chunks by their lengths up to IEND, after image data.
bool isWholePng(QByteArrayView bytes) {
    qsizetype at = 8; // past the signature
    bool imageData = false;
    while (at + 12 <= bytes.size()) {
        const quint64 length = bigEndian32(bytes, at);
        if (length > quint64(bytes.size() - at - 12))
            return false;
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        if (type == QByteArrayView("IEND"))
            return imageData;
        imageData = imageData || type == QByteArrayView("IDAT");
        at += qsizetype(length) + 12;
    }
    return false;
}

bool isWholeWebp(QByteArrayView bytes) {
    return bytes.size() >= 12 && littleEndian32(bytes, 4) + 8 <= quint64(bytes.size());
}

// Top-level boxes by their sizes, to the end of the file exactly; a box "to the end of the file"
// (size 0) can only be the last one.
bool isWholeHeif(QByteArrayView bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (at + 8 > bytes.size())
            return false;
        quint64 size = bigEndian32(bytes, at);
        if (size == 1) {
            if (at + 16 > bytes.size())
                return false;
            size = bigEndian32(bytes, at + 8) << 32 | bigEndian32(bytes, at + 12);
        } else if (size == 0) {
            return true;
        }
        if (size < 8 || size > quint64(bytes.size() - at))
            return false;
        at += qsizetype(size);
    }
    return true; // the boxes fill the file exactly
}

bool endsWithAny(QStringView name, std::initializer_list<const char*> suffixes) {
    for (const char* suffix : suffixes)
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

ArrivalKind arrivalKindOf(QStringView fileName) {
    if (fileName.startsWith(u'.') || fileName.endsWith(u'~') ||
        endsWithAny(fileName, {".part", ".tmp", ".crdownload", ".partial"}))
        return ArrivalKind::Temporary;
    if (endsWithAny(fileName, {".jpg", ".jpeg", ".png", ".heic", ".heif", ".webp"}))
        return ArrivalKind::Photo;
    if (endsWithAny(fileName, {".cr2", ".cr3", ".nef", ".arw", ".dng", ".raf", ".orf"}))
        return ArrivalKind::Raw;
    return ArrivalKind::Other;
}

bool isWholePhoto(QByteArrayView bytes) {
    switch (photoFormatOf(bytes)) {
    case PhotoFormat::Jpeg:
        return isWholeJpeg(bytes);
    case PhotoFormat::Png:
        return isWholePng(bytes);
    case PhotoFormat::Webp:
        return isWholeWebp(bytes);
    case PhotoFormat::Heif:
        return isWholeHeif(bytes);
    case PhotoFormat::Unknown:
        break;
    }
    return false;
}

} // namespace vizaro
