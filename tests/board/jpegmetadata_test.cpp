// What an imported photo keeps of its source: the EXIF block made true of the upright picture (in
// place, everything else where it was), the ICC profile split into APP2 chunks, and the JPEG's
// pixels untouched by either.
#include "board/exiffixtures.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/jpegmetadata.h"
#include "board/photoheader.h"
#include "support/exifvalues.h"
#include "support/jpegbytes.h"

#include <QColorSpace>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <memory>

using namespace vizaro;

namespace {

using vizaro::testing::exifValue;

QByteArray smallPicture() {
    return vizaro::testing::solidJpegBytes({16, 12}, qRgb(10, 200, 10));
}

} // namespace

// Each case builds a camera TIFF block whose EXIF pixel dimensions, where present, are 32x16. It
// asks uprightExif for a block that describes the 16x32 upright picture. The result must read as
// upright, keep the date taken, make and model, and drop the small picture.
TEST(JpegMetadata, TheExifBlockIsMadeTrueOfTheUprightPicture) {
    // One case: a label for SCOPED_TRACE and the fields cameraTiff writes.
    struct Case {
        const char* what;
        exiffixtures::CameraExif exif;
    };
    // Shared by the cases so that the size bound below can subtract this exact length.
    const QByteArray thumbnail = smallPicture();
    const Case cases[] = {
        {"Motorola order, a small picture at the end",
         {.orientation = 6, .pixels = {32, 16}, .thumbnail = thumbnail}},
        {"Intel order, a small picture at the end",
         {.bigEndian = false, .orientation = 8, .pixels = {32, 16}, .thumbnail = thumbnail}},
        {"a small picture followed by padding, which stays",
         {.orientation = 6, .pixels = {32, 16}, .thumbnail = thumbnail, .after = "pad"}},
        {"no orientation, no small picture", {.orientation = 0, .pixels = {32, 16}}},
        {"no pixel dimensions", {.orientation = 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray source = exiffixtures::cameraTiff(c.exif);
        // QSize(16, 32) is the upright size the result's pixel dimensions are rewritten to,
        // whatever orientation the source gave.
        const std::optional<QByteArray> upright = uprightExif(source, QSize(16, 32));
        ASSERT_TRUE(upright.has_value());
        // Upright in every case, including a source with no Orientation entry at all.
        EXPECT_EQ(exifOrientationOfTiff(*upright), kOrientationUpright);
        // Only a source that had an Orientation entry is expected to keep one; it must now hold
        // the upright value as exifValue renders it.
        if (c.exif.orientation != 0)
            EXPECT_EQ(exifValue(*upright, EXIF_IFD_0, EXIF_TAG_ORIENTATION), "Top-left");
        // The date taken comes through unchanged. The assertion after it makes sure there is a
        // date, so that two missing dates cannot pass as equal.
        EXPECT_EQ(exifTakenAtOfTiff(*upright), exifTakenAtOfTiff(source));
        ASSERT_TRUE(exifTakenAtOfTiff(*upright).has_value());
        // The fixture's default make and model must come through untouched, in every case.
        EXPECT_EQ(exifValue(*upright, EXIF_IFD_0, EXIF_TAG_MAKE), "Apple");
        EXPECT_EQ(exifValue(*upright, EXIF_IFD_0, EXIF_TAG_MODEL), "iPhone 13 Pro Max");
        // The dimensions are swapped to the upright 16 by 32, and are checked only when the source
        // had them.
        if (!c.exif.pixels.isEmpty()) {
            EXPECT_EQ(exifValue(*upright, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION), "16");
            EXPECT_EQ(exifValue(*upright, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION), "32");
        }
        EXPECT_FALSE(exifThumbnailOfTiff(*upright).has_value())
            << "the small picture is stored in the source's orientation";
        // Three size rules. With bytes after the small picture, the block keeps its size, since
        // the edits are in place and the padding stays. With the small picture at the end, at
        // least its bytes go: a source of N bytes with a T-byte small picture gives at most N - T.
        // With neither, the size is unchanged.
        if (!c.exif.after.isEmpty()) {
            EXPECT_EQ(upright->size(), source.size());
        } else if (!c.exif.thumbnail.isEmpty()) {
            // Confirms the source really holds a small picture, so the bound is not checked
            // against nothing.
            ASSERT_TRUE(exifThumbnailOfTiff(source).has_value());
            EXPECT_LE(upright->size(), source.size() - thumbnail.size())
                << "the small picture's bytes are cut off too";
        } else {
            EXPECT_EQ(upright->size(), source.size());
        }
    }
}

TEST(JpegMetadata, ADamagedOrOversizedExifBlockIsNotCarried) {
    // The sound block is checked to succeed further down, so each failing case fails through its
    // one change alone.
    const QByteArray sound = exiffixtures::cameraTiff({.orientation = 6});
    QByteArray firstIfdOutside = sound;
    // In a big-endian header, bytes 4 to 7 are IFD0's offset; with byte 5 set to 0x7F the offset
    // is at least 0x7F0000 bytes in.
    firstIfdOutside[5] = char(0x7F); // IFD0 far past the end ("MM": big-endian offset)
    QByteArray orientationAsText = sound;
    // The Orientation entry is IFD0's third (at 8 + 2 + 2 * 12): its type made ASCII.
    orientationAsText[8 + 2 + 24 + 3] = 2;
    const struct {
        const char* what;
        QByteArray tiff;
    } cases[] = {
        {"empty", {}},
        {"no TIFF header", QByteArray("Exif\0\0", 6) + sound},
        {"IFD0 outside the block", firstIfdOutside},
        {"an Orientation that cannot be set", orientationAsText},
        {"too large for one APP1 segment",
         exiffixtures::cameraTiff({.orientation = 6, .model = QByteArray(70000, 'x')})},
    };
    // Control: the unchanged block must be accepted, or the failures below would prove nothing.
    ASSERT_TRUE(uprightExif(sound, {16, 32}).has_value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(uprightExif(c.tiff, {16, 32}).has_value());
    }
}

TEST(JpegMetadata, TheSegmentsAddedLeaveThePixelsAsTheyWere) {
    // A gradient, so that any change to the scan data would show in the pixel comparison.
    QImage picture(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 10, y * 15, 128));
    const QByteArray jpeg = vizaro::testing::jpegBytes(picture);
    const QByteArray tiff = exiffixtures::cameraTiff({});
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(displayP3.isEmpty());
    // At most 65519 bytes a chunk: what is left of a segment's 65535 after its length, the
    // identifier, the chunk's number and the count.
    QByteArray large(2 * 65519 + 100, '\0');
    // A pattern that varies from byte to byte, so that chunks put back in the wrong order or split
    // at the wrong place would not compare equal.
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 7 + i / 251);
    // 65519 bytes fill one chunk exactly, one byte more needs two, and 2 * 65519 + 100 bytes need
    // three.
    const struct {
        const char* what;
        QByteArray icc;
        int chunks;
    } cases[] = {
        {"Display P3", displayP3, 1},
        {"exactly one chunk", large.left(65519), 1},
        {"one byte more", large.left(65520), 2},
        {"three chunks", large, 3},
    };
    // The reference pixels, decoded once from the JPEG before any segment is added.
    const Result<QImage> pixels = decodePhotoData(jpeg, QStringLiteral("a.jpg"));
    ASSERT_TRUE(pixels.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray written = withExifAndIccProfile(jpeg, tiff, c.icc);
        EXPECT_EQ(readJpegIccProfile(written), c.icc);
        // Each chunk carries the identifier once, so counting it counts the chunks.
        EXPECT_EQ(written.count(QByteArrayView("ICC_PROFILE\0", 12)), c.chunks);
        // The EXIF block must read back byte for byte through the general header reader, not only
        // through this module.
        const PhotoHeader header = readPhotoHeader(written);
        ASSERT_TRUE(header.exif.has_value());
        EXPECT_EQ(header.exif->toByteArray(), tiff);
        // New segments go in after the first 20 bytes. The check after this one requires
        // everything from byte 20 on to be the written file's tail.
        EXPECT_TRUE(written.startsWith(jpeg.left(20))) << "SOI and the JFIF segment stay first";
        EXPECT_TRUE(written.endsWith(jpeg.mid(20)));
        const Result<QImage> decoded = decodePhotoData(written, QStringLiteral("a.jpg"));
        ASSERT_TRUE(decoded.ok()) << decoded.error().message.toStdString();
        // The decoded picture must equal the reference exactly, not merely come close.
        EXPECT_EQ(*decoded, *pixels);
    }
    // With no EXIF and no profile, the JPEG comes back as it was.
    EXPECT_EQ(withExifAndIccProfile(jpeg, {}, {}), jpeg);
}

TEST(JpegMetadata, AJpegsProfileIsReadOnlyWhenItsChunksMakeOneWhole) {
    const QByteArray jpeg = vizaro::testing::solidJpegBytes({8, 8}, qRgb(1, 2, 3));
    // Builds one APP2 segment: FF E2, a big-endian length counting itself, then the identifier,
    // the chunk's number, the count and the data. For "abc" the payload is 12 + 2 + 3 = 17 bytes,
    // so the length is 19.
    const auto chunk = [](int sequence, int count, const QByteArray& data) {
        const QByteArray payload =
            QByteArray("ICC_PROFILE\0", 12) + char(sequence) + char(count) + data;
        QByteArray segment("\xFF\xE2", 2);
        segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
        return segment + payload;
    };
    // Puts the segments right after SOI, ahead of the encoder's own segments.
    const auto with = [&](const QByteArray& segments) {
        return jpeg.left(2) + segments + jpeg.mid(2);
    };
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<QByteArray> profile;
    } cases[] = {
        {"none", jpeg, std::nullopt},
        {"in order", with(chunk(1, 2, "abc") + chunk(2, 2, "def")), QByteArray("abcdef")},
        {"out of order", with(chunk(2, 2, "def") + chunk(1, 2, "abc")), QByteArray("abcdef")},
        {"one missing", with(chunk(1, 2, "abc")), std::nullopt},
        {"one repeated", with(chunk(1, 2, "abc") + chunk(1, 2, "xyz") + chunk(2, 2, "def")),
         std::nullopt},
        {"counts that disagree", with(chunk(1, 2, "abc") + chunk(2, 3, "def")), std::nullopt},
        {"a number outside the count", with(chunk(1, 1, "abc") + chunk(2, 1, "def")), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readJpegIccProfile(c.bytes), c.profile);
    }
    // The same two chunks as the in-order case, whole, before being cut.
    const QByteArray whole = with(chunk(1, 2, "abc") + chunk(2, 2, "def"));
    // 2 + 18 + 3 is the end of the first segment: SOI, then 4 bytes of marker and length, 12 of
    // identifier, 2 of number and count, 3 of data. Ten more bytes stop inside the second
    // segment's identifier.
    EXPECT_FALSE(readJpegIccProfile(whole.left(2 + 18 + 3 + 10)).has_value()) << "cut short";
}

// Bytes 16 to 19 of an ICC profile's header name its colour space, so overwriting them turns the
// same profile grey or CMYK.
TEST(JpegMetadata, OnlyAnRgbProfileGoesWithAJpegEncodedAgain) {
    const QByteArray displayP3 = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    QByteArray grey = displayP3;
    grey.replace(16, 4, "GRAY");
    QByteArray cmyk = displayP3;
    cmyk.replace(16, 4, "CMYK");
    EXPECT_TRUE(isRgbIccProfile(displayP3));
    EXPECT_TRUE(isRgbIccProfile(QColorSpace(QColorSpace::SRgb).iccProfile()));
    EXPECT_FALSE(isRgbIccProfile(grey));
    EXPECT_FALSE(isRgbIccProfile(cmyk));
    // One byte short, so the length the profile declares no longer matches its data.
    EXPECT_FALSE(isRgbIccProfile(displayP3.left(displayP3.size() - 1))) << "size disagrees";
    // 100 bytes is less than the 128-byte ICC header.
    EXPECT_FALSE(isRgbIccProfile(displayP3.left(100)));
}
