#pragma once
// The differential check of the decoders' fuzz targets: the board's sampled decoding of a photo
// shows, pixel for pixel, the whole upright picture stretched into the cell.
#include "board/photosampling.h"
#include "fuzzsupport.h"

#include <QImage>

namespace fuzzsupport {

// `expected(pixel)` is what the cell shows for a pixel of the whole upright picture.
template <class Expected>
void checkSampledPixels(const QImage& fitted, const QImage& upright,
                        const vizaro::PhotoSampling& sampling, Expected expected) {
    check(fitted.size() == sampling.drawnSize(), "fitted size");
    for (size_t j = 0; j < sampling.rows.size(); ++j)
        for (size_t i = 0; i < sampling.columns.size(); ++i)
            check(fitted.pixel(int(i), int(j)) ==
                      expected(upright.pixel(sampling.columns[i], sampling.rows[j])),
                  "a fitted pixel differs from the whole picture's");
}

} // namespace fuzzsupport
