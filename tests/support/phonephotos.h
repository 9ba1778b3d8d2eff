#pragma once
// Phone photos made by the tests with the libraries' own encoders: a HEIC (libheif, HEVC) and a
// WebP (libwebp), each with an EXIF block when one is given, as a phone stores it (a HEIF's Exif
// item, a WebP's EXIF chunk after the picture). A test that includes this links the encoders
// (tests/CMakeLists.txt).
#include <QByteArray>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>
#include <libheif/heif.h>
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
    if (exif.isEmpty())
        return bytes;
    WebPMux* mux = WebPMuxNew();
    const WebPData image{reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
    const WebPData chunk{reinterpret_cast<const uint8_t*>(exif.constData()), size_t(exif.size())};
    WebPMuxSetImage(mux, &image, 1);
    WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    WebPData assembled{};
    WebPMuxAssemble(mux, &assembled);
    QByteArray withExif(reinterpret_cast<const char*>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return withExif;
}

// `picture` as a HEIC (HEVC, quality 90), with `exif` (a TIFF structure) as the Exif item of its
// image when given; empty when this libheif has no HEVC encoder.
inline QByteArray heicBytes(const QImage& picture, const QByteArray& exif = {}) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    QByteArray bytes;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
        heif_error_Ok) {
        heif_image* image = nullptr;
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y)
            std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y),
                        size_t(rgb.width()) * 3);
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_image_handle* handle = nullptr;
        bool encoded = heif_context_encode_image(context, image, encoder, nullptr, &handle).code ==
                       heif_error_Ok;
        if (encoded && !exif.isEmpty())
            encoded =
                heif_context_add_exif_metadata(context, handle, exif.constData(), int(exif.size()))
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
        heif_image_release(image);
        heif_encoder_release(encoder);
    }
    heif_context_free(context);
    return bytes;
}

} // namespace vizaro::testing
