// A photo's bytes through the header reader, read in place (the sanitizer sees any read past
// the end). What it finds lies inside the bytes and is shaped as the format says; a prefix of
// the bytes gives nothing the whole does not (and all of it unless it says it is cut short);
// where libjpeg or libpng accept the header, the sizes agree. A JPEG's ICC profile is joined from
// chunks inside the bytes.
#include "board/imagecodecs.h"
#include "board/photoheader.h"
#include "fuzzsupport.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace vizaro;
using fuzzsupport::check;

namespace {

void checkShape(const PhotoHeader& header, QByteArrayView bytes) {
    const bool jpeg = bytes.size() >= 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8;
    check((header.format == PhotoFormat::Jpeg) == jpeg, "JPEG not told by its SOI");
    check((header.format == PhotoFormat::Png) == hasPngSignature(bytes),
          "PNG not told by its signature");
    check(header.format != PhotoFormat::Unknown ||
              (!header.size && !header.frame && !header.exif && !header.cutShort),
          "fields for bytes of no known format");
    check(!header.frame || jpeg, "a frame outside a JPEG");
    if (header.format == PhotoFormat::Png && header.size)
        check(header.size->width() > 0 && header.size->height() > 0, "PNG size of 0");
    if (header.frame && !header.frame->components.empty()) {
        check(header.frame->componentCount == int(header.frame->components.size()),
              "component list and count disagree");
        for (const JpegComponent& c : header.frame->components)
            check(c.horizontal >= 0 && c.horizontal <= 15 && c.vertical >= 0 && c.vertical <= 15 &&
                      c.id >= 0 && c.id <= 255,
                  "a component out of its byte");
    }
    if (header.exif) {
        const char* begin = header.exif->data();
        check(begin >= bytes.data() && header.exif->size() >= 0 &&
                  begin + header.exif->size() <= bytes.data() + bytes.size(),
              "EXIF block outside the bytes");
        // Behind its JPEG header or its PNG chunk type.
        check(jpeg ? begin - bytes.data() >= 10 && std::memcmp(begin - 6, "Exif\0\0", 6) == 0
                   : begin - bytes.data() >= 16 && std::memcmp(begin - 4, "eXIf", 4) == 0,
              "EXIF block not where its header is");
    }
}

bool sameComponents(const JpegFrame& a, const JpegFrame& b) {
    if (a.components.size() != b.components.size())
        return false;
    for (size_t i = 0; i < a.components.size(); ++i)
        if (a.components[i].id != b.components[i].id ||
            a.components[i].horizontal != b.components[i].horizontal ||
            a.components[i].vertical != b.components[i].vertical)
            return false;
    return true;
}

// `part`, read from the first bytes of what gave `whole`.
void checkPrefix(const PhotoHeader& part, const PhotoHeader& whole) {
    if (part.format == PhotoFormat::Unknown)
        return;
    check(part.format == whole.format, "a prefix of another format");
    check(!part.size || part.size == whole.size, "a prefix gives another size");
    check(!part.exif || (whole.exif && part.exif->data() == whole.exif->data() &&
                         part.exif->size() == whole.exif->size()),
          "a prefix gives another EXIF block");
    if (part.frame) {
        check(whole.frame && part.frame->kind == whole.frame->kind, "a prefix gives another frame");
        check(!part.frame->componentCount ||
                  part.frame->componentCount == whole.frame->componentCount,
              "a prefix gives another component count");
        check(part.frame->components.empty() || sameComponents(*part.frame, *whole.frame),
              "a prefix gives other components");
    }
    if (part.cutShort)
        return;
    check(!whole.cutShort && part.size == whole.size && bool(part.exif) == bool(whole.exif) &&
              bool(part.frame) == bool(whole.frame),
          "a prefix not cut short misses a field");
    if (part.frame)
        check(part.frame->componentCount == whole.frame->componentCount &&
                  sameComponents(*part.frame, *whole.frame),
              "a prefix not cut short misses components");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PhotoHeader whole = readPhotoHeader(bytes);
    checkShape(whole, bytes);

    // Two prefixes: half the bytes, and a length picked by the last byte.
    const qsizetype picked = size == 0 ? 0 : qsizetype(data[size - 1]) * qsizetype(size) / 256;
    for (const qsizetype length : {qsizetype(size) / 2, picked}) {
        const QByteArrayView prefix = bytes.first(length);
        const PhotoHeader part = readPhotoHeader(prefix);
        checkShape(part, prefix);
        checkPrefix(part, whole);
    }

    if (const std::optional<QByteArray> profile = readJpegIccProfile(bytes))
        check(whole.format == PhotoFormat::Jpeg && profile->size() <= bytes.size(),
              "an ICC profile outside a JPEG's bytes");

    // The decoders read the same sizes (a PNG that libpng takes always has its IHDR read).
    const QByteArray copy = bytes.toByteArray();
    const QString name = QStringLiteral("fuzz");
    if (whole.format == PhotoFormat::Png) {
        if (const Result<QSize> decoded = pngDataSize(copy, name))
            check(whole.size == *decoded, "libpng reads another size");
    } else if (whole.format == PhotoFormat::Jpeg && whole.size) {
        if (const Result<QSize> decoded = jpegDataSize(copy, name))
            check(whole.size == *decoded, "libjpeg reads another size");
    }
    return 0;
}
