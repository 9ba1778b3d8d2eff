#pragma once
// Pictures over memory mapped for them alone and advised to be backed by huge pages: a
// 12-megapixel picture then costs a few dozen page faults instead of twelve thousand, which on
// a virtual machine is most of the time spent making one. For the large pictures made whole
// (a photo decoded for its quarter turn, a photo turned upright). Any thread.
#include <QImage>
#include <QSize>

namespace vizaro {

// An uninitialised picture of `size` in a 32-bit `format`, its memory unmapped with its last
// copy (below 2 MB of pixels, an ordinary QImage); a null picture when the memory cannot be had.
QImage mappedPicture(QSize size, QImage::Format format);

} // namespace vizaro
