// A JPEG's bytes through the decoder with its limits: whole, at a DCT scaling, and sampled into
// a cell as the board does it. A decoded picture has the size its header gives (or that size
// scaled), the three decodings accept and refuse the same files, and the board's sampled
// decoding shows exactly the pixels of the whole upright picture stretched into the cell.
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/photosampling.h"
#include "fuzzsupport.h"
#include "sampledcheck.h"

#include <QByteArray>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>

using namespace vizaro;
using fuzzsupport::check;

namespace {

struct HeaderError {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void jumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<HeaderError*>(cinfo->err)->jump, 1);
}

void quiet(j_common_ptr, int) {}

struct Header {
    bool read = false;
    QSize size;
    QSize scaled; // at the scaling chosen for `target`
};

// libjpeg's own reading of the header, and the output size of the scaling 1/denominator.
Header readHeader(const QByteArray& bytes, int denominator) {
    Header header;
    jpeg_decompress_struct cinfo{};
    HeaderError err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jumpBack;
    err.pub.emit_message = quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return header;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    header.size = QSize(int(cinfo.image_width), int(cinfo.image_height));
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(denominator);
    jpeg_calc_output_dimensions(&cinfo);
    header.scaled = QSize(int(cinfo.output_width), int(cinfo.output_height));
    header.read = true;
    jpeg_destroy_decompress(&cinfo);
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString name = QStringLiteral("fuzz.jpg");

    const Result<QImage> whole = decodeJpegData(bytes, name);
    const Header header = readHeader(bytes, 1);
    if (whole) {
        check(header.read, "decoded without a header libjpeg reads");
        check(whole->size() == header.size, "decoded size differs from the header");
        check(whole->format() == QImage::Format_RGB32, "decoded format");
    } else {
        check(!whole.error().message.isEmpty(), "a refusal without a message");
    }

    // A target picked from the last byte: the scaling is the smallest not below it.
    if (whole && !whole->isNull()) {
        const int denominator = 1 << (data[size - 1] & 3);
        const QSize target((whole->width() + denominator - 1) / denominator,
                           (whole->height() + denominator - 1) / denominator);
        const Result<QImage> scaled = decodeJpegData(bytes, name, target);
        check(scaled.ok(), "refused at a scaling, taken whole");
        check(scaled->width() >= target.width() && scaled->height() >= target.height(),
              "scaled below the target");
        check(scaled->width() <= whole->width() && scaled->height() <= whole->height(),
              "scaled above the whole picture");
    }

    // The board's decoding: a photo that shows nothing in the cell is not decoded at all;
    // otherwise it is accepted and refused as the whole decoding is.
    const QSize area(1 + (data[0] & 0x7F) * 3, 1 + (data[size / 2] & 0x7F) * 3);
    const Result<FittedPhoto> fitted = codec::fitJpegData(bytes, name, area, QColor(Qt::white));
    if (!header.read) {
        check(!whole.ok() && !fitted.ok(), "decoded without a header libjpeg reads");
        return 0;
    }
    if (qint64(header.size.width()) * header.size.height() > kMaxPixels) {
        check(!whole.ok() && !fitted.ok(), "a picture above the limit decoded");
        return 0;
    }
    // The board places the photo upright, by its EXIF orientation.
    const int orientation = exifOrientation(bytes);
    const PhotoSampling sampling = photoSampling(orientedSize(header.size, orientation), area);
    if (fitted && sampling.isEmpty())
        check(fitted->pixels.isNull(), "fitted pixels for nothing shown");
    if (sampling.isEmpty())
        return 0;
    check(fitted.ok() == whole.ok(), "the board's decoding and the whole one disagree",
          fitted.ok() ? whole.error().message : fitted.error().message);
    if (!fitted || !whole)
        return 0;
    fuzzsupport::checkSampledPixels(fitted->pixels, applyOrientation(*whole, orientation), sampling,
                                    [](QRgb pixel) { return pixel; });
    return 0;
}
