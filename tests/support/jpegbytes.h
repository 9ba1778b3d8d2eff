#pragma once
// A picture as the bytes of a JPEG file, made by the program's own encoder: for tests that
// build photo files in memory (EXIF blocks put around them, phone photos, thumbnails).
#include "board/imagecodecs.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace vizaro::testing {

inline QByteArray jpegBytes(const QImage& picture, int quality = 90) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(encodeJpeg(picture, out, quality).ok());
    return out.data();
}

// A JPEG of one colour.
inline QByteArray solidJpegBytes(QSize size, QRgb colour, int quality = 90) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return jpegBytes(picture, quality);
}

} // namespace vizaro::testing
