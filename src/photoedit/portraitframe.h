#pragma once
// Where a portrait is framed from its face: the framing of a series of school portraits, the
// eyes on the upper third line, the face centred, the head (crown to chin) filling about half
// the frame's height, so that every photo of a class shows its face at the same place and size.
// Pure geometry: no picture, no file.
#include <QRect>
#include <QSize>

namespace vizaro {

// What the face detector's box (facefinder.h) says of a head, as fractions of the box's height,
// measured on portraits whose eyes, chin and crown were placed by hand: the eyes lie at 0.25 to
// 0.30 of the box below its top, the head from crown to chin is 1.25 to 1.7 times as high as
// the box (hair and tilt make most of the spread).
inline constexpr double kEyeLineInFaceBox = 0.28;
inline constexpr double kHeadHeightInFaceBox = 1.45;
// The share of the frame's height the head fills, and where the eyes lie from the frame's top.
inline constexpr double kHeadShareOfFrame = 0.5;
inline constexpr double kEyeLineInFrame = 1.0 / 3.0;
// A frame at least this share of the photo both ways leaves the photo as it is: a photo already
// framed is not framed again.
inline constexpr double kAlreadyFramedShare = 0.98;
// How far the face finder's box moves between a photo and its framed crop, as a share of the
// box's height. Measured on one portrait at 4 sizes (boxes of 110 to 420 pixels), each cut to
// the frames of ratios 0.75, 0.9375 and 1.1 and to 3 crops starting off the detector's cell
// grid: the box's height changed by -2.0 % to +5.0 %, its eye line by up to 2.3 %, its centre
// by up to 2.9 %. The frame asked for changes as much as the box's height, far more than the
// 2 % kAlreadyFramedShare allows.
inline constexpr double kFaceBoxSpread = 0.08;

struct PortraitFrame {
    QRect frame;        // in the photo's pixels; empty when the photo is to be left as it is
    bool tight = false; // smaller than the framing asks for, or the face off centre (a close-up)
    bool leaveAsIs() const { return frame.isEmpty(); }
};

// The frame of ratio `cropRatio` (width ÷ height) for the face box `face` on a photo of size
// `picture`. When the photo is too small for the whole frame, the largest frame of that ratio
// that keeps the eyes on the third line, as centred on the face as the photo allows, and marked
// tight. Left as it is (empty frame) when the frame would cover at least 98 % of the photo both
// ways, when no frame of at least a few pixels fits, and when the photo is already framed as
// far as the face box can tell: it has the frame's proportions (to the pixel), its eyes lie on
// the third line and the frame asked for is no smaller than the photo, both within
// kFaceBoxSpread of the box's height. That makes framing a fixed point: a framed photo framed
// again is left as it is.
PortraitFrame portraitFrame(QRect face, QSize picture, double cropRatio);

} // namespace vizaro
