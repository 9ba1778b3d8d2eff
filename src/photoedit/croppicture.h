#pragma once
// What the crop viewer shows of a photo, read in one go: the picture reduced for the screen, the
// photo's upright size, the bytes every cut is made from, and the frame proposed on the face.
// Either all of that or the reason the photo cannot be shown, worded for the viewer. No widget;
// any thread (the viewer reads on its background job).
#include "roster/result.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

namespace vizaro {

class FaceFinder;

struct CropPicture {
    QImage picture;      // at least `target` where the photo allows; smooth when much larger
    QSize size;          // the photo's whole upright size
    QByteArray bytes;    // the bytes read: a cut is made from them, not from the file
    QRect proposedFrame; // the frame on the face, in `size`'s pixels; empty when none
};

// Reads the photo at `path` for a viewer of `target` pixels. With a `finder` and a crop ratio
// above 0, plans its framing (portraitframing.h) and proposes the frame when the photo is to be
// framed. The failure's message is the reason to show under the viewer's "Image invalide": the
// decoder's message, or that the photo is too small to be cropped, naming the photo by its file
// name alone (its folder is listed beside the viewer), with non-breaking spaces inside the
// quotes so that they stay with the name when the text wraps.
Result<CropPicture> readCropPicture(const QString& path, QSize target, FaceFinder* finder,
                                    double framingRatio);

} // namespace vizaro
