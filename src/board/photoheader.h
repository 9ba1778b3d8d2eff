#pragma once
// The one reader of photo headers: what a JPEG's segments or a PNG's chunks declare before the
// image data (format, stored size, the JPEG frame's kind and components, the EXIF block, a
// JPEG's ICC profile), without decoding any pixel. Every read is checked against the end of the
// bytes: a header that is damaged or cut short leaves the fields it should have given empty,
// never more. A pure function of the bytes: any thread.
#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <optional>
#include <vector>

namespace vizaro {

// The formats of the photos the program reads, by their signatures: the one list of them.
enum class PhotoFormat {
    Unknown, // none of these
    Jpeg,    // starts with SOI (FF D8)
    Png,     // starts with the PNG signature (hasPngSignature)
    Heif,    // an ISO base media file whose brand is HEIF's (heic, heix, mif1, msf1...)
    Webp,    // a RIFF file of form WEBP
};

// The format the bytes' signature says.
PhotoFormat photoFormatOf(QByteArrayView bytes);

// HEIC/HEIF and WebP: the formats phones store, read (phonecodecs.h) but never written back.
inline bool isPhoneFormat(PhotoFormat format) {
    return format == PhotoFormat::Heif || format == PhotoFormat::Webp;
}

// The frame header's marker: SOF0, SOF2, or any other SOFn (extended, lossless, hierarchical,
// arithmetic), which the program does not write and the PDF writer does not take.
enum class JpegFrameKind { Baseline, Progressive, Other };

struct JpegComponent {
    int id = 0;
    int horizontal = 0; // sampling factors, 0..15 as stored (1..4 in a sound file)
    int vertical = 0;
};

// The first frame header (SOFn) met before the scan.
struct JpegFrame {
    JpegFrameKind kind = JpegFrameKind::Other;
    std::optional<int> componentCount;     // as declared; empty when the header stops before it
    std::vector<JpegComponent> components; // all of them, or none when the list is cut short
};

struct PhotoHeader {
    PhotoFormat format = PhotoFormat::Unknown; // Unknown, Jpeg or Png
    // The width and height as stored (before any EXIF orientation): the JPEG frame header's,
    // the PNG's first IHDR's (met before IDAT, wherever libpng would reach it). A JPEG may
    // declare a height of 0 (given later by a DNL marker); a PNG IHDR with a side of 0 or above
    // 2^31 - 1, a length other than 13 or a wrong CRC gives none.
    std::optional<QSize> size;
    std::optional<JpegFrame> frame; // JPEG only
    // The EXIF data as a TIFF structure ("II*\0" or "MM\0*"...), pointing into the bytes read:
    // a JPEG's first APP1 segment that starts with "Exif\0\0" (without that header), met before
    // the scan and whole; a PNG's eXIf chunk met before the first IDAT, whole and with its CRC
    // right. Its first bytes are not checked.
    std::optional<QByteArrayView> exif;
    // The bytes end before the reader could settle every field (before the JPEG's SOS or EOI,
    // the PNG's first IDAT or IEND, a damaged segment or chunk, or a field found): a field not
    // found may lie further on. When false, more bytes would change nothing.
    bool cutShort = false;
};

// Reads the headers at the start of `bytes`. JPEG: the segments from SOI up to the first SOS or
// EOI (fill bytes, RSTn and TEM skipped), stopping at a byte that is no marker, a length below 2
// or a second SOI; the frame header's fields are read only inside its declared length. PNG: the
// chunks from the signature up to the first IDAT or IEND, stopping at a chunk whose length goes
// past the end; the size comes from the first chunk only when it is IHDR.
PhotoHeader readPhotoHeader(QByteArrayView bytes);

// The ICC colour profile of the JPEG in `bytes`: the data of its APP2 "ICC_PROFILE" segments met
// before the scan, joined in the order of their sequence numbers. Nothing when there is none, or
// when the chunks do not make one whole profile (one missing or cut short, a number repeated or
// outside the count, counts that disagree).
std::optional<QByteArray> readJpegIccProfile(QByteArrayView bytes);

} // namespace vizaro
