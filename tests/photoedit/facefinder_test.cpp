// The face finder on a portrait that a Debian package ships: the face found on the photo, the
// same face found on crops of it within the spread the framing allows for, the face found at
// any size up to filling the photo, the face rather than a larger but poorer face-like box, a
// second person told, nothing on a picture without a face, a failure for bytes that are no
// photo.
#include "photoedit/facefinder.h"
#include "photoedit/portraitframe.h"
#include "support/files.h"
#include "support/portraits.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

QByteArray pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::string described(QRect box) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .toStdString();
}

} // namespace

TEST(FaceFinder, FindsTheFaceOnAPortraitAndNothingElsewhere) {
    FaceFinder finder;
    const Result<FoundFaces> plain = finder.find(pngBytes(gradient({640, 480})), "a.png");
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain->face.has_value()) << described(*plain->face);
    EXPECT_TRUE(plain->rivals.isEmpty());
    EXPECT_FALSE(finder.find("not a photo", QStringLiteral("b.jpg")).ok());

    if (!QFile::exists(kTestPortrait))
        GTEST_SKIP() << kNoTestPortrait;
    const Result<FoundFaces> face = finder.findInFile(kTestPortrait);
    ASSERT_TRUE(face.ok());
    ASSERT_TRUE(face->face.has_value());
    EXPECT_TRUE(face->rivals.isEmpty());
    const QRect box = *face->face;
    EXPECT_TRUE(QRect(0, 0, 512, 600).contains(box)) << described(box);
    EXPECT_NEAR(box.height(), 190, 25) << described(box);
    EXPECT_NEAR(box.center().x(), 256, 40) << described(box);
}

// Framing twice leaves a photo alone only if the face is found on its frame where it was found
// on the whole photo, within kFaceBoxSpread: the portrait at several sizes, cut to the frames
// of three ratios and to crops starting at places that meet the detector's cells differently.
TEST(FaceFinder, FindsTheSameBoxOnAFrameOrCropWithinTheSpreadTheFramingAllows) {
    if (!QFile::exists(kTestPortrait))
        GTEST_SKIP() << kNoTestPortrait;
    const QImage portrait(kTestPortrait);
    ASSERT_FALSE(portrait.isNull());
    FaceFinder finder;
    for (const double scale : {0.6, 1.0, 1.2, 2.2}) {
        const QImage photo = portrait.scaled(portrait.size() * scale, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        const Result<FoundFaces> found = finder.find(pngBytes(photo), "whole.png");
        ASSERT_TRUE(found.ok() && found->face.has_value()) << scale;
        const QRect whole = *found->face;
        const double spread = kFaceBoxSpread * whole.height();
        QList<QRect> crops;
        for (const double ratio : {0.75, 0.9375, 1.1})
            crops << portraitFrame(whole, photo.size(), ratio).frame;
        for (const QPoint start : {QPoint(3, 5), QPoint(7, 2), QPoint(13, 11)})
            crops << QRect(start, photo.size()).intersected(photo.rect());
        for (const QRect& crop : crops) {
            SCOPED_TRACE(std::to_string(scale) + " times, cut to " + described(crop));
            ASSERT_FALSE(crop.isEmpty());
            const Result<FoundFaces> again =
                finder.find(pngBytes(photo.copy(crop)), QStringLiteral("crop.png"));
            ASSERT_TRUE(again.ok() && again->face.has_value());
            const QRect box = again->face->translated(crop.topLeft());
            const std::string boxes = described(box) + " against " + described(whole);
            EXPECT_NEAR(box.height(), whole.height(), spread) << boxes;
            EXPECT_NEAR(box.top(), whole.top(), spread) << boxes;
            EXPECT_NEAR(box.center().x(), whole.center().x(), spread) << boxes;
        }
    }
}

namespace {

// The face box found on the portrait as it is, moved and scaled as the portrait was pasted.
QRect pastedBox(QRect onPortrait, double scale, QPoint at) {
    return QRectF(at + QPointF(onPortrait.topLeft()) * scale, QSizeF(onPortrait.size()) * scale)
        .toRect();
}

// `box` is `expected` within the spread the framing allows for: size, top and centre.
void expectSameFace(QRect box, QRect expected) {
    const double spread = kFaceBoxSpread * expected.height();
    const std::string boxes = described(box) + " against " + described(expected);
    EXPECT_NEAR(box.height(), expected.height(), spread) << boxes;
    EXPECT_NEAR(box.top(), expected.top(), spread) << boxes;
    EXPECT_NEAR(box.center().x(), expected.center().x(), spread) << boxes;
}

class FaceFinderOnPastings : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(kTestPortrait))
            GTEST_SKIP() << kNoTestPortrait;
        portrait = QImage(kTestPortrait);
        ASSERT_FALSE(portrait.isNull());
        const Result<FoundFaces> found = finder.find(pngBytes(portrait), "portrait.png");
        ASSERT_TRUE(found.ok() && found->face.has_value());
        face = *found->face;
    }
    QImage portrait;
    QRect face; // on the portrait as it is
    FaceFinder finder;
};

} // namespace

// The detector looks at a reduced copy of the photo and sees faces of 80 pixels and more on it:
// a face from an eighth of the photo's height to three quarters of it is found where it is.
TEST_F(FaceFinderOnPastings, FindsTheFaceWhateverItsShareOfThePhoto) {
    const struct {
        QSize canvas;
        double scale;
        QPoint at;
    } cases[] = {
        {{1200, 1600}, 0.6, {40, 500}},   // face 8 % of the photo's height
        {{2400, 3000}, 2.2, {600, 800}},  // 15 %
        {{1000, 1200}, 2.2, {-60, -100}}, // 37 %
        {{800, 900}, 2.4, {-200, -200}},  // 54 %
        {{600, 700}, 2.6, {-370, -300}},  // 75 %, cut by the edges
    };
    for (const auto& c : cases) {
        const QRect expected = pastedBox(face, c.scale, c.at);
        SCOPED_TRACE(described(expected) + " on " + std::to_string(c.canvas.width()) + "x" +
                     std::to_string(c.canvas.height()));
        const Result<FoundFaces> found =
            finder.find(pngBytes(pastedPortrait(portrait, c.canvas, c.scale, c.at)), "pasted.png");
        ASSERT_TRUE(found.ok() && found->face.has_value());
        expectSameFace(*found->face, expected);
        EXPECT_TRUE(found->rivals.isEmpty());
    }
}

// A larger copy of the face beside the portrait, spoilt so that it is a poorer face: blurred,
// it gives the detector a larger box than the face, though a less sure one; turned, a box the
// detector's first look is surer of than the face, which its closer looks are not. Either way
// the portrait's face is taken, and the copy is no rival.
TEST_F(FaceFinderOnPastings, TakesTheSurestFaceNotTheLargestBox) {
    const double scale = 1.2;
    const QPoint at(20, 500);
    const struct {
        const char* distractor;
        QImage picture;
        double scale;
        QPoint at;
        double degrees;
    } cases[] = {
        {"blurred", portrait.scaled(portrait.size() / 8), 2.2 * 8, {650, 50}, 0},
        {"turned", portrait, 2.2, {637, 40}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distractor);
        QImage photo = pastedPortrait(portrait, {1800, 1400}, scale, at);
        paste(photo, c.picture, c.scale, c.at, c.degrees);
        const Result<FoundFaces> found = finder.find(pngBytes(photo), "distracted.png");
        ASSERT_TRUE(found.ok() && found->face.has_value());
        expectSameFace(*found->face, pastedBox(face, scale, at));
        EXPECT_TRUE(found->rivals.isEmpty()) << described(found->rivals.value(0));
    }
}

// Two people side by side, at several sizes: one is taken, the other is its rival.
TEST_F(FaceFinderOnPastings, TellsASecondPersonAsARival) {
    for (const double scale : {0.8, 1.0, 1.3}) {
        SCOPED_TRACE(scale);
        const QPoint first(50, 100), second(700, 150);
        const QImage photo = withSecondPerson(pastedPortrait(portrait, {1400, 1000}, scale, first),
                                              portrait, 0.9 * scale, second);
        const Result<FoundFaces> found = finder.find(pngBytes(photo), "two.png");
        ASSERT_TRUE(found.ok() && found->face.has_value());
        ASSERT_EQ(found->rivals.size(), 1);
        const QRect left =
            found->face->left() < found->rivals[0].left() ? *found->face : found->rivals[0];
        const QRect right = left == *found->face ? found->rivals[0] : *found->face;
        expectSameFace(left, pastedBox(face, scale, first));
        const QRect mirrored(portrait.width() - face.right() - 1, face.top(), face.width(),
                             face.height());
        expectSameFace(right, pastedBox(mirrored, 0.9 * scale, second));
    }
}
