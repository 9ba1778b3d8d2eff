#include "photoedit/portraitframe.h"

#include "photoedit/cropgeometry.h"

#include <algorithm>
#include <cmath>

namespace vizaro {

namespace {
// A face shifted from the frame's centre by more than this share of the frame's width is off
// centre.
constexpr double kCentredTolerance = 0.02;
// A frame this much smaller than asked for is tight (rounding aside).
constexpr double kSizeTolerance = 0.995;
} // namespace

PortraitFrame portraitFrame(QRect face, QSize picture, double cropRatio) {
    if (face.isEmpty() || picture.isEmpty() || !(cropRatio > 0))
        return {};
    const double boxHeight = face.height();
    const double eyeY = face.top() + kEyeLineInFaceBox * boxHeight;
    const double centreX = face.left() + face.width() / 2.0;
    const double wanted = kHeadHeightInFaceBox * boxHeight / kHeadShareOfFrame;

    // Already framed: the photo is the frame this box asks for, give or take the box's spread.
    // A frame asked for larger than the photo is a close-up framed as tight as it allows.
    const double spread = kFaceBoxSpread * boxHeight;
    if (std::abs(picture.width() - cropRatio * picture.height()) <= 1 &&
        std::abs(eyeY - kEyeLineInFrame * picture.height()) <= spread &&
        wanted >= picture.height() - kHeadHeightInFaceBox / kHeadShareOfFrame * spread)
        return {};

    // The eyes stay on the third line: the frame's height is bounded by the room above and
    // below them, and by the photo's width.
    double height = wanted;
    height = std::min(height, eyeY / kEyeLineInFrame);
    height = std::min(height, (picture.height() - eyeY) / (1 - kEyeLineInFrame));
    height = std::min(height, picture.width() / cropRatio);
    int frameHeight = std::min(int(std::lround(height)), picture.height());
    int frameWidth = std::min(int(std::lround(frameHeight * cropRatio)), picture.width());
    if (frameWidth < kMinCropPixels || frameHeight < kMinCropPixels)
        return {};
    if (frameWidth >= kAlreadyFramedShare * picture.width() &&
        frameHeight >= kAlreadyFramedShare * picture.height())
        return {};

    const double idealLeft = centreX - frameWidth / 2.0;
    const int left = std::clamp(int(std::lround(idealLeft)), 0, picture.width() - frameWidth);
    const int top = std::clamp(int(std::lround(eyeY - kEyeLineInFrame * frameHeight)), 0,
                               picture.height() - frameHeight);
    PortraitFrame result;
    result.frame = QRect(left, top, frameWidth, frameHeight);
    result.tight = height < kSizeTolerance * wanted ||
                   std::abs(left - idealLeft) > kCentredTolerance * frameWidth;
    return result;
}

} // namespace vizaro
