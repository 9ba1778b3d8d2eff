// The portrait frame from a face box: eyes on the upper third line, face centred, head filling
// half the frame, a close-up framed as large as it allows and marked tight, a photo already
// framed left alone.
#include "photoedit/portraitframe.h"

#include <cmath>
#include <gtest/gtest.h>

using vizaro::PortraitFrame;
using vizaro::portraitFrame;

namespace {

double eyeLine(QRect face) {
    return face.top() + vizaro::kEyeLineInFaceBox * face.height();
}
double headHeight(QRect face) {
    return vizaro::kHeadHeightInFaceBox * face.height();
}

} // namespace

TEST(PortraitFrame, PutsTheEyesOnTheThirdLineAndKeepsTheRatioInsideThePhoto) {
    struct Case {
        const char* what;
        QRect face;
        QSize picture;
        double ratio;
        bool tight;
        bool centred;   // the face in the middle of the frame
        bool wholeHead; // the head fills half the frame's height
    };
    const Case cases[] = {
        {"room all round", {900, 700, 200, 200}, {2000, 2400}, 0.75, false, true, true},
        {"room all round, wide cells", {900, 700, 200, 200}, {2000, 2400}, 1.6, false, true, true},
        {"small face on a large photo",
         {2000, 1500, 60, 60},
         {4000, 3000},
         0.9375,
         false,
         true,
         true},
        {"face near the left edge", {10, 700, 200, 200}, {2000, 2400}, 0.75, true, false, true},
        {"face near the right edge", {1790, 700, 200, 200}, {2000, 2400}, 0.75, true, false, true},
        {"close-up: the head fills the photo",
         {100, 150, 400, 400},
         {700, 800},
         0.75,
         true,
         true,
         false},
        {"eyes near the top", {400, 10, 200, 200}, {1000, 2000}, 0.75, true, true, false},
        {"eyes near the bottom", {400, 1800, 100, 100}, {1000, 2000}, 0.75, true, true, false},
        {"photo too narrow for the ratio",
         {40, 400, 120, 120},
         {200, 2000},
         0.75,
         true,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PortraitFrame framed = portraitFrame(c.face, c.picture, c.ratio);
        ASSERT_FALSE(framed.leaveAsIs());
        const QRect f = framed.frame;
        EXPECT_TRUE(QRect(QPoint(0, 0), c.picture).contains(f))
            << f.x() << ',' << f.y() << ' ' << f.width() << 'x' << f.height();
        EXPECT_NEAR(double(f.width()) / f.height(), c.ratio, 1.0 / f.height() + 1e-9);
        EXPECT_NEAR(eyeLine(c.face) - f.top(), f.height() / 3.0, 1.0);
        const double faceCentre = c.face.left() + c.face.width() / 2.0;
        if (c.centred)
            EXPECT_NEAR(faceCentre - f.left(), f.width() / 2.0, 1.0);
        else
            EXPECT_GT(std::abs(faceCentre - f.left() - f.width() / 2.0), 0.02 * f.width());
        if (c.wholeHead)
            EXPECT_NEAR(headHeight(c.face) / f.height(), 0.5, 0.01);
        else
            EXPECT_GT(headHeight(c.face) / f.height(), 0.5);
        EXPECT_EQ(framed.tight, c.tight);
    }
}

TEST(PortraitFrame, LeavesAPhotoAlreadyFramedOrWithoutRoom) {
    struct Case {
        const char* what;
        QRect face;
        QSize picture;
        double ratio;
        bool leave;
    };
    // A face box of 100 asks for a frame 290 high, 217.5 wide at 0.75, its eyes 96.7 below the
    // top.
    const Case cases[] = {
        {"the photo is the frame", {59, 69, 100, 100}, {218, 290}, 0.75, true},
        {"the photo 1 % larger than the frame", {61, 71, 100, 100}, {220, 293}, 0.75, true},
        {"the photo 5 % taller than the frame", {59, 69, 100, 100}, {218, 305}, 0.75, false},
        {"the photo 5 % wider than the frame", {64, 69, 100, 100}, {229, 290}, 0.75, false},
        // Framed already, the face found again a little off: within the detector's spread of
        // the box that made the frame, the photo is left as it is...
        {"framed, the box found 5 % smaller", {61, 72, 95, 95}, {218, 290}, 0.75, true},
        {"framed, the box found 7 % larger", {55, 66, 107, 107}, {218, 290}, 0.75, true},
        {"framed, the eyes found 4 % of the box lower", {59, 73, 100, 100}, {218, 290}, 0.75, true},
        {"framed tight, the face against the left edge",
         {-40, 69, 100, 100},
         {218, 290},
         0.75,
         true},
        // ...but not beyond it, nor at another ratio.
        {"the face 12 % smaller than its frame asks", {65, 76, 88, 88}, {218, 290}, 0.75, false},
        {"the eyes 12 % of the box too low", {59, 81, 100, 100}, {218, 290}, 0.75, false},
        {"another ratio, the box 5 % smaller", {63, 72, 95, 95}, {222, 290}, 0.75, false},
        {"no face", {}, {300, 300}, 0.75, true},
        {"no room above the eyes", {0, -28, 100, 100}, {300, 300}, 0.75, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portraitFrame(c.face, c.picture, c.ratio).leaveAsIs(), c.leave) << c.what;
}
