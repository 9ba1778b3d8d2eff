#pragma once
// The crop viewer's geometry, free of widgets: where the zoomed picture lies in the viewport, how
// the wheel and a drag change it, and which part of the photo's own pixels is visible.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace vizaro {

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0).
int roundHalfEven(double x);

// A picture narrower or lower than this many pixels cannot be cropped.
inline constexpr int kMinCropPixels = 6;
inline constexpr double kMaxCropZoom = 5.0;

bool isCroppableSize(QSize picture);

// State of one view. Zoom factors are screen pixels per picture pixel; minZoom 0 means no
// picture is shown and every zoom request does nothing.
struct CropGeometry {
    QSize picture;  // the photo's own size
    QSize viewport; // the viewer's client size
    double minZoom = 0;
    double maxZoom = 0;
    double zoom = 0;
    QRect thumb; // the zoomed picture, in viewport coordinates

    // Fits a new picture in the viewport: zoom limits, then the whole picture shown, centred.
    // A picture below the minimum size leaves the view empty (limits 0).
    void load(QSize pictureSize, QSize viewportSize);
    void clear();
    bool hasPicture() const { return minZoom > 0; }

    // Places the picture at (left, top), kept covering the viewport along each axis on which it
    // is at least as large, and centred along an axis on which it is smaller.
    void moveTo(int left, int top);

    // Changes the zoom (limited to minZoom..maxZoom); the picture point under `pointer` (in the
    // picture's own on-screen coordinates, possibly outside it) stays under it. Asking for the
    // minimum zoom keeps the position (only clamped).
    void setZoom(double z, QPoint pointer);

    // One wheel event: the square root of the zoom moves by 0.02, up for a positive delta, down
    // for a negative one, whatever the delta's size.
    void zoomStep(int delta, QPoint pointer);
    static double steppedZoom(double zoom, int delta);

    // Drag: the picture point `anchor` (picture's on-screen coordinates) goes under the pointer,
    // which is at `pointer` in the same coordinates.
    void dragTo(QPoint anchor, QPoint pointer);

    // Zooms and moves so that the part `source` of the photo (its own pixels) fills the
    // viewport, as near as whole screen pixels allow: a frame of the viewport's proportions is
    // then what visibleSource gives. The zoom stays within its limits.
    void showSource(QRect source);

    // The part of the photo, in its own pixels, that is visible in the viewport; empty without a
    // picture.
    QRect visibleSource() const;
};

} // namespace vizaro
