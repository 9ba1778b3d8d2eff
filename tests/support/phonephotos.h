#pragma once
// Phone photos made by the tests with the libraries' own encoders: a HEIC (libheif, HEVC) and a
// WebP (libwebp), each with an EXIF block when one is given, as a phone stores it (a HEIF's Exif
// item, a WebP's EXIF chunk after the picture). A test that includes this links the encoders
// (tests/CMakeLists.txt).
#include <QByteArray>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <initializer_list>
#include <libheif/heif.h>
#include <optional>
#include <utility>
#include <webp/encode.h>
#include <webp/mux.h>

namespace vizaro::testing {

// A little-endian TIFF structure whose EXIF sub-IFD holds DateTimeOriginal `when`
// ("YYYY:MM:DD HH:MM:SS").
inline QByteArray tiffTakenAt(const char* when) {
    QByteArray t("II*\0\x08\0\0\0", 8);
    const auto put16 = [&](quint16 v) { t.append(char(v)).append(char(v >> 8)); };
    const auto put32 = [&](quint32 v) {
        put16(quint16(v));
        put16(quint16(v >> 16));
    };
    put16(1); // IFD0: one entry, the EXIF pointer
    put16(0x8769);
    put16(4);
    put32(1);
    put32(26);
    put32(0); // no next IFD; the EXIF IFD at 26
    put16(1);
    put16(0x9003);
    put16(2);
    put32(20);
    put32(44);
    put32(0);
    t.append(when, 19).append('\0'); // at 44
    return t;
}

// `webp` with `chunks` (a name such as "EXIF" or "ICCP", and its content) added as a phone adds
// them; empty chunks are left out.
inline QByteArray withWebpChunks(const QByteArray& webp,
                                 std::initializer_list<std::pair<const char*, QByteArray>> chunks) {
    WebPMux* mux = WebPMuxNew();
    const WebPData image{reinterpret_cast<const uint8_t*>(webp.constData()), size_t(webp.size())};
    WebPMuxSetImage(mux, &image, 1);
    for (const auto& [name, content] : chunks) {
        if (content.isEmpty())
            continue;
        const WebPData chunk{reinterpret_cast<const uint8_t*>(content.constData()),
                             size_t(content.size())};
        WebPMuxSetChunk(mux, name, &chunk, 1);
    }
    WebPData assembled{};
    WebPMuxAssemble(mux, &assembled);
    QByteArray bytes(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return bytes;
}

// `picture` as a WebP (lossy at quality 90, or lossless), with `exif` (a TIFF structure) in an
// EXIF chunk when given.
inline QByteArray webpBytes(const QImage& picture, const QByteArray& exif = {},
                            bool lossless = false) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    uint8_t* out = nullptr;
    const size_t size = lossless ? WebPEncodeLosslessRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                                         int(rgb.bytesPerLine()), &out)
                                 : WebPEncodeRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                                 int(rgb.bytesPerLine()), 90, &out);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    WebPFree(out);
    EXPECT_FALSE(bytes.isEmpty()) << "libwebp did not encode";
    return exif.isEmpty() ? bytes : withWebpChunks(bytes, {{"EXIF", exif}});
}

// What a phone stores beside the picture of a HEIC.
struct HeicExtras {
    int orientation = 1; // in the container (irot/imir), as phones turn a HEIC
    QByteArray exifItem; // the Exif item as stored (libheif puts its offset header before it)
    QByteArray icc;      // a "prof" colour box
    std::optional<std::pair<int, int>> nclx; // colour primaries and transfer of an "nclx" box
};

// The Exif item of a TIFF structure as Apple stores it: after "Exif\0\0".
inline QByteArray appleExifItem(const QByteArray& tiff) {
    return tiff.isEmpty() ? QByteArray() : QByteArray("Exif\0\0", 6) + tiff;
}

// `picture` as a HEIC (HEVC, quality 90) with `extras`; empty when this libheif has no HEVC
// encoder.
inline QByteArray heicBytes(const QImage& picture, const HeicExtras& extras) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    QByteArray bytes;
    heif_image* image = nullptr;
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = heif_orientation(extras.orientation);
    // This libheif writes no nclx box unless asked to, for older macOS.
    options->macOS_compatibility_workaround_no_nclx_profile = !extras.nclx;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
        heif_error_Ok) {
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y),
                        size_t(rgb.width()) * 3);
        if (!extras.icc.isEmpty())
            heif_image_set_raw_color_profile(image, "prof", extras.icc.constData(),
                                             size_t(extras.icc.size()));
        if (extras.nclx) {
            heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
            nclx->color_primaries = heif_color_primaries(extras.nclx->first);
            nclx->transfer_characteristics = heif_transfer_characteristics(extras.nclx->second);
            heif_image_set_nclx_color_profile(image, nclx);
            heif_nclx_color_profile_free(nclx);
        }
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_image_handle* handle = nullptr;
        bool encoded = heif_context_encode_image(context, image, encoder, options, &handle).code ==
                       heif_error_Ok;
        if (encoded && !extras.exifItem.isEmpty())
            encoded = heif_context_add_exif_metadata(context, handle, extras.exifItem.constData(),
                                                     int(extras.exifItem.size()))
                          .code == heif_error_Ok;
        if (encoded) {
            heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* into) {
                                   static_cast<QByteArray*>(into)->append(
                                       static_cast<const char*>(data), qsizetype(size));
                                   return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                               }};
            heif_context_write(context, &writer, &bytes);
        }
        if (handle)
            heif_image_handle_release(handle);
    }
    if (image)
        heif_image_release(image);
    heif_encoding_options_free(options);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

// `picture` as a HEIC (HEVC, quality 90), with `exif` (a TIFF structure) as the Exif item of its
// image when given; empty when this libheif has no HEVC encoder.
inline QByteArray heicBytes(const QImage& picture, const QByteArray& exif = {}) {
    return heicBytes(picture, HeicExtras{.exifItem = exif});
}

} // namespace vizaro::testing
