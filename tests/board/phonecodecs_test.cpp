// HEIC/HEIF and WebP through the one decoding entry point: recognised by their signature, decoded
// upright (a WebP's EXIF orientation), reduced on request, refused when damaged.
#include "board/exiffixtures.h"
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "support/phonephotos.h"

#include <QImage>
#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <webp/encode.h>
#include <webp/mux.h>

using namespace vizaro;

namespace {

// Left half red, right half blue: a turn shows where the halves went.
QImage halves(int width, int height) {
    // RGB888 keeps each line as packed R, G, B bytes, the layout the WebP and HEIF encoders below
    // are given.
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, x < width / 2 ? QColor(220, 30, 30) : QColor(30, 30, 220));
    return image;
}

// Encodes at quality 90 with the image's line stride. The library's buffer is copied into the
// QByteArray before WebPFree releases it. Any orientation other than 1 adds an EXIF chunk carrying
// it.
QByteArray webpOf(const QImage& rgb, int orientation = 1) {
    uint8_t* out = nullptr;
    const size_t size = WebPEncodeRGB(rgb.constBits(), rgb.width(), rgb.height(),
                                      int(rgb.bytesPerLine()), 90, &out);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    WebPFree(out);
    if (orientation == 1)
        return bytes;
    // The same picture with an EXIF chunk, as a phone writes it.
    return vizaro::testing::withWebpChunks(
        bytes, {{"EXIF", exiffixtures::tiffBlock({.orientation = orientation})}});
}

// The pictures as the images of one HEIC, the one at `primary` its primary image, each stored
// with `orientation` in the container (its irot/imir boxes) and `bitDepth` bits a sample; nothing
// when this libheif cannot encode that.
QByteArray heicOf(const QList<QImage>& pictures, int primary = 0, int orientation = 1,
                  int bitDepth = 8) {
    // `encoded` carries the first failure. Without an HEVC encoder the loop never runs, and the
    // empty array returned tells the caller.
    heif_encoder* encoder = nullptr;
    heif_context* context = heif_context_alloc();
    QByteArray bytes;
    bool encoded =
        heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code ==
        heif_error_Ok;
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The orientation goes into the container through the encoding options, not into the pixels.
    options->image_orientation = heif_orientation(orientation);
    for (qsizetype i = 0; encoded && i < pictures.size(); ++i) {
        const QImage& rgb = pictures[i];
        // Above 8 bits each sample takes two bytes, low byte first.
        const bool deep = bitDepth > 8;
        heif_image* image = nullptr;
        heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          deep ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB,
                          &image);
        heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), bitDepth);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgb.height(); ++y) {
            const uchar* in = rgb.constScanLine(y);
            // Width * 3 bytes a line: R, G and B for each pixel.
            for (int x = 0; x < rgb.width() * 3; ++x) {
                if (deep) {
                    // The 8-bit value is scaled up to the bit depth. For 10 bits, 220 << 2 = 880 =
                    // 0x370 is written as 0x70 and then 0x03.
                    const int sample = in[x] << (bitDepth - 8);
                    plane[y * stride + 2 * x] = uint8_t(sample);
                    plane[y * stride + 2 * x + 1] = uint8_t(sample >> 8);
                } else {
                    plane[y * stride + x] = in[x];
                }
            }
        }
        heif_encoder_set_lossy_quality(encoder, 90);
        heif_image_handle* handle = nullptr;
        encoded = heif_context_encode_image(context, image, encoder, options, &handle).code ==
                  heif_error_Ok;
        // Only the image at `primary` is named the primary one; the others stay in the file as
        // secondary images.
        if (encoded && i == primary)
            heif_context_set_primary_image(context, handle);
        // The handle and image are released on each pass whether or not encoding succeeded.
        heif_image_handle_release(handle);
        heif_image_release(image);
    }
    if (encoded) {
        // Version 1 writer: the callback appends each block the context writes to the QByteArray
        // passed as userdata.
        heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* userdata) {
                               static_cast<QByteArray*>(userdata)->append(
                                   static_cast<const char*>(data), qsizetype(size));
                               return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                           }};
        heif_context_write(context, &writer, &bytes);
    }
    // Reached on success and failure alike; the encoder is released only if one was obtained.
    heif_encoding_options_free(options);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

// The two half colours, (220, 30, 30) and (30, 30, 220), fall well on either side of these
// thresholds.
bool reddish(QRgb p) {
    return qRed(p) > 150 && qBlue(p) < 100;
}

} // namespace

// The format comes from the leading bytes alone. An ftyp box with an HEIC brand is Heif, while an
// MP4's brands are Unknown, and four JPEG bytes are enough for Jpeg.
TEST(PhoneCodecs, RecognisedBySignature) {
    const QByteArray webp = webpOf(halves(16, 8));
    EXPECT_EQ(photoFormatOf(webp), PhotoFormat::Webp);
    EXPECT_EQ(photoFormatOf(QByteArray("\x00\x00\x00\x18"
                                       "ftypheic\x00\x00\x00\x00mif1heic",
                                       24)),
              PhotoFormat::Heif);
    EXPECT_EQ(photoFormatOf(QByteArray("\x00\x00\x00\x18"
                                       "ftypisom\x00\x00\x00\x00mp41avc1",
                                       24)),
              PhotoFormat::Unknown)
        << "an MP4 video is no photo";
    EXPECT_EQ(photoFormatOf(QByteArray("\xFF\xD8\xFF\xE0", 4)), PhotoFormat::Jpeg);
}

TEST(PhoneCodecs, AWebpIsDecodedUprightAndReducedOnRequest) {
    const QByteArray plain = webpOf(halves(64, 32));
    const Result<QImage> whole = decodePhotoData(plain, QStringLiteral("a.webp"));
    ASSERT_TRUE(whole.ok()) << whole.error().message.toStdString();
    EXPECT_EQ(whole->size(), QSize(64, 32));
    // (5, 16) lies in the left, red half of the 64x32 picture.
    EXPECT_TRUE(reddish(whole->pixel(5, 16)));
    // Asking for 16x8 gives a picture of exactly that size.
    EXPECT_EQ(decodePhotoData(plain, QStringLiteral("a.webp"), QSize(16, 8))->size(), QSize(16, 8));

    // Orientation 6: stored on its side, seen turned a quarter clockwise: the left half on top.
    const QByteArray turned = webpOf(halves(64, 32), 6);
    // The size reported for an orientation-6 WebP is already turned: 64x32 stored, 32x64 shown.
    EXPECT_EQ(photoDataSize(turned, QStringLiteral("b.webp")).value(), QSize(32, 64));
    const Result<QImage> upright = decodePhotoData(turned, QStringLiteral("b.webp"));
    ASSERT_TRUE(upright.ok());
    EXPECT_EQ(upright->size(), QSize(32, 64));
    // After the quarter turn the red half is on top, so (16, 5) is red.
    EXPECT_TRUE(reddish(upright->pixel(16, 5)));

    // Half of the file's bytes must be refused, not decoded into part of a picture.
    EXPECT_FALSE(decodePhotoData(plain.left(plain.size() / 2), QStringLiteral("c.webp")).ok());
}

TEST(PhoneCodecs, AHeicIsDecodedFromItsPrimaryImage) {
    const QByteArray heic = heicOf({halves(64, 48)});
    // Skipped, not failed, when this libheif cannot make the test photo.
    if (heic.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make the test photo";
    EXPECT_EQ(photoFormatOf(heic), PhotoFormat::Heif);
    EXPECT_EQ(photoDataSize(heic, QStringLiteral("a.heic")).value(), QSize(64, 48));
    const Result<QImage> decoded = decodePhotoData(heic, QStringLiteral("a.heic"));
    ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
    EXPECT_EQ(decoded->size(), QSize(64, 48));
    // The left half is red and the right half is not, so a mirrored decode would fail here.
    EXPECT_TRUE(reddish(decoded->pixel(8, 24)));
    EXPECT_FALSE(reddish(decoded->pixel(56, 24)));
    const Result<QImage> torn = decodePhotoData(heic.left(heic.size() / 2), "b.heic");
    EXPECT_FALSE(torn.ok());
}

// What phones write beyond the plain case: several images (a burst, a depth map) of which the
// container names the primary one, a turn kept in the container, 10 bits a sample.
TEST(PhoneCodecs, AHeicIsShownAsItsContainerSays) {
    // The image that is not the primary one is all blue, so decoding it instead would fail the red
    // check.
    QImage blue(32, 32, QImage::Format_RGB888);
    blue.fill(QColor(30, 30, 220));
    struct Case {
        const char* what;
        QByteArray heic;
        QSize shown;
        QPoint red; // a pixel that must be red (the picture's left half)
    };
    const Case cases[] = {
        {"the second of two images is the primary one",
         heicOf({blue, halves(64, 48)}, 1),
         {64, 48},
         {8, 24}},
        {"turned a quarter clockwise", heicOf({halves(64, 48)}, 0, 6), {48, 64}, {24, 8}},
        {"10 bits a sample", heicOf({halves(64, 48)}, 0, 1, 10), {64, 48}, {8, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Here a file that could not be encoded counts as a failure, not a skip; the loop moves on
        // to the next case.
        if (c.heic.isEmpty()) {
            ADD_FAILURE() << "could not be encoded";
            continue;
        }
        EXPECT_EQ(photoDataSize(c.heic, QStringLiteral("a.heic")).value(), c.shown);
        const Result<QImage> decoded = decodePhotoData(c.heic, QStringLiteral("a.heic"));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
        EXPECT_EQ(decoded->size(), c.shown);
        EXPECT_TRUE(reddish(decoded->pixel(c.red)));
    }
}
