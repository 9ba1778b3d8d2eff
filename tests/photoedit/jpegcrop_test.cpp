// Cutting a frame out of a JPEG without decoding it, turned upright by its EXIF orientation in
// the same transform: the frame moved onto the block grid, and the pixels of the cut those of the
// upright photo inside the frame.
#include "board/codecfixtures.h"
#include "board/exiffixtures.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "photoedit/jpegturn.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

struct Sampling {
    const char* name;
    J_COLOR_SPACE space;
    int lumaH, lumaV;
    QSize mcu;
};

const Sampling kSamplings[] = {
    {"grey", JCS_GRAYSCALE, 1, 1, {8, 8}}, {"4:4:4", JCS_RGB, 1, 1, {8, 8}},
    {"4:2:0", JCS_RGB, 2, 2, {16, 16}},    {"4:2:2", JCS_RGB, 2, 1, {16, 8}},
    {"4:4:0", JCS_RGB, 1, 2, {8, 16}},
};

// A stored picture whose sides are no whole number of blocks for any of the samplings, in
// colours that differ from pixel to pixel, so that a block out of place shows.
constexpr QSize kStored(75, 53);

QByteArray photo(const Sampling& sampling, int orientation) {
    codecfixtures::JpegFixture fixture{
        .width = kStored.width(),
        .height = kStored.height(),
        .space = sampling.space,
        .lumaH = sampling.lumaH,
        .lumaV = sampling.lumaV,
        .quality = 95,
        .sample = [](int x, int y) {
            return std::vector<int>{20 + x * 37 % 230, 20 + y * 53 % 230, (x * 7 + y * 11) % 256};
        }};
    if (sampling.space == JCS_GRAYSCALE)
        fixture.sample = [](int x, int y) { return std::vector<int>{(x * 37 + y * 53) % 256}; };
    const QByteArray jpeg = codecfixtures::makeJpeg(fixture);
    return orientation == 1 ? jpeg
                            : exiffixtures::withJpegExif(
                                  jpeg, exiffixtures::tiffBlock({.orientation = orientation}));
}

QImage upright(const QByteArray& bytes) {
    const Result<QImage> picture = decodePhotoData(bytes, QStringLiteral("photo.jpg"));
    EXPECT_TRUE(picture.ok());
    return picture ? picture->convertToFormat(QImage::Format_RGB32) : QImage();
}

// The largest difference of one channel between two pictures of the same size, `border` pixels
// from their edges left out (where chroma is smoothed from neighbours the cut no longer has).
int largestInnerDifference(const QImage& a, const QImage& b, int border) {
    int largest = 0;
    for (int y = border; y < a.height() - border; ++y)
        for (int x = border; x < a.width() - border; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

TEST(LosslessCrop, GridStartsAfterThePartialBlocksTurnedToTheLeftOrTop) {
    // 75 x 53 in blocks of 16 x 8: 11 columns and 5 rows of pixels are partial blocks. Turned
    // on its side, the cut starts on the larger side's grid both ways.
    const QSize stored(75, 53), mcu(16, 8);
    const struct {
        int orientation;
        QPoint origin;
        QSize block;
    } cases[] = {
        {1, {0, 0}, {16, 8}},   {2, {11, 0}, {16, 8}},  {3, {11, 5}, {16, 8}},
        {4, {0, 5}, {16, 8}},   {5, {0, 0}, {16, 16}},  {6, {5, 0}, {16, 16}},
        {7, {5, 11}, {16, 16}}, {8, {0, 11}, {16, 16}}, {0, {0, 0}, {16, 8}},
    };
    for (const auto& c : cases) {
        const LosslessCropGrid grid = losslessCropGrid(stored, mcu, c.orientation);
        EXPECT_EQ(grid.origin, c.origin) << "orientation " << c.orientation;
        EXPECT_EQ(grid.block, c.block) << "orientation " << c.orientation;
    }
}

TEST(LosslessCrop, FrameMovesToTheNearestGridCornerInsideThePicture) {
    const LosslessCropGrid grid{{5, 0}, {8, 16}};
    const QSize upright(53, 75);
    const struct {
        QRect frame;
        std::optional<QRect> expected;
    } cases[] = {
        {{13, 20, 30, 40}, QRect(13, 16, 30, 40)}, // already on the grid across, up by 4
        {{16, 25, 30, 40}, QRect(13, 32, 30, 40)}, // nearer the next row down
        {{2, 0, 30, 40}, QRect(5, 0, 30, 40)},     // pushed past the blocks left out
        {{23, 0, 30, 40}, QRect(21, 0, 30, 40)},   // the nearer corner would go past the edge
        {{0, 0, 53, 75}, std::nullopt},            // no room past the blocks left out
        {{0, 0, 60, 40}, std::nullopt},            // outside the picture
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameOnGrid(c.frame, grid, upright), c.expected)
            << c.frame.x() << "," << c.frame.y();
}

TEST(LosslessCrop, CutHoldsTheUprightPhotoInsideTheFrame) {
    const QRect asked(13, 9, 40, 30);
    for (const Sampling& sampling : kSamplings) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(::testing::Message() << sampling.name << ", orientation " << orientation);
            const QByteArray bytes = photo(sampling, orientation);
            const std::optional<QRect> frame = losslessCropFrame(bytes, asked, orientation);
            ASSERT_TRUE(frame.has_value());
            EXPECT_EQ(frame->size(), asked.size());
            const int square = std::max(sampling.mcu.width(), sampling.mcu.height());
            const QSize block =
                orientationSwapsSides(orientation) ? QSize(square, square) : sampling.mcu;
            EXPECT_LT(std::abs(frame->x() - asked.x()), block.width());
            EXPECT_LT(std::abs(frame->y() - asked.y()), block.height());

            const Result<QByteArray> cut = cropJpegLosslessly(bytes, *frame, orientation);
            ASSERT_TRUE(cut.ok()) << cut.error().message.toStdString();
            EXPECT_EQ(exifOrientation(*cut), kOrientationUpright);
            const QImage expected = upright(bytes).copy(*frame);
            const QImage got = upright(*cut);
            ASSERT_EQ(got.size(), expected.size());
            // The same blocks decoded again: equal but for the rounding of a turned block's
            // inverse DCT, and chroma at the cut's edges.
            const int border = sampling.mcu == QSize(8, 8) ? 0 : 2;
            EXPECT_LE(largestInnerDifference(got, expected, border), 3);
        }
    }
}

TEST(LosslessCrop, RefusesAFrameOffTheGridAndWhatIsNotAPlainJpeg) {
    const QByteArray bytes = photo(kSamplings[2], 1);
    EXPECT_FALSE(cropJpegLosslessly(bytes, QRect(13, 9, 40, 30), 1).ok());
    EXPECT_TRUE(cropJpegLosslessly(bytes, QRect(16, 0, 40, 30), 1).ok());

    const QByteArray cmyk =
        codecfixtures::makeJpeg({.space = JCS_CMYK, .sample = codecfixtures::noiseFor(JCS_CMYK)});
    EXPECT_EQ(losslessCropFrame(cmyk, QRect(0, 0, 16, 16), 1), std::nullopt);
    EXPECT_EQ(losslessCropFrame(QByteArrayLiteral("not a jpeg"), QRect(0, 0, 16, 16), 1),
              std::nullopt);
    const QByteArray torn = bytes.left(bytes.size() / 2);
    EXPECT_FALSE(cropJpegLosslessly(torn, QRect(0, 0, 40, 30), 1).ok());
}
