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

struct PortraitFrame {
    QRect frame;        // in the photo's pixels; empty when the photo is to be left as it is
    bool tight = false; // smaller than the framing asks for, or the face off centre (a close-up)
    bool leaveAsIs() const { return frame.isEmpty(); }
};

// The frame of ratio `cropRatio` (width ÷ height) for the face box `face` on a photo of size
// `picture`. When the photo is too small for the whole frame, the largest frame of that ratio
// that keeps the eyes on the third line, as centred on the face as the photo allows, and marked
// tight. Left as it is (empty frame) when the frame would cover at least 98 % of the photo both
// ways, and when no frame of at least a few pixels fits.
PortraitFrame portraitFrame(QRect face, QSize picture, double cropRatio);

} // namespace vizaro
