#pragma once
// What the parts of the JPEG codec share, internal to them: jpegcodec.cpp (a JPEG's header, the
// picture decoded whole or DCT-scaled), jpegcodec_sampled.cpp (the board's sampled decoding) and
// jpegcodec_encode.cpp (encoding). Their definitions are in jpegcodec.cpp.
//
// libjpeg reports a fatal error by calling error_exit, which by default ends the process. Ours
// records the message and longjmps back to the setjmp of the stage that called into libjpeg.
// A longjmp skips destructors, so every stage that can be jumped out of (readHeader,
// decodeRows, compressRows) touches only C data between its setjmp and its return: the QImage
// and the buffers it fills are owned by the caller, created before the stage starts, and
// outlive the jump. The libjpeg handles themselves live in RAII holders in the caller too.
#include "roster/result.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace vizaro::jpegshared {

// 32-bit pixels laid out as QImage::Format_RGB32 in memory. The A variants (not X) make
// libjpeg set the fourth byte to 0xFF, as Format_RGB32 requires.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_ARGB;
#endif

struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    // The data ended before the first row of blocks was complete: nothing of the photo would
    // show, only libjpeg's grey filling.
    bool endedBeforeFirstRow;
    bool sawEndOfData;
};

void installErrorManager(JpegErrorManager& err);

struct ScanLimit {
    jpeg_progress_mgr pub;
    JpegErrorManager* err;
    int chargedScan;   // the last scan whose blocks were counted
    qint64 scanBlocks; // the blocks of every scan started so far
};

// The progress monitor that refuses a file whose scans would cost too much work.
void refuseEndlessScans(j_common_ptr common);

// One decompression job; jpeg_destroy_decompress is safe on a never-created (zeroed) struct.
struct JpegDecoder {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};
    ScanLimit limit{};

    JpegDecoder() {
        installErrorManager(err);
        cinfo.err = &err.pub;
        limit.pub.progress_monitor = refuseEndlessScans;
        limit.err = &err;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;
};

bool isCmyk(J_COLOR_SPACE space);
// CMYK samples as libjpeg hands them, to RGB in place. Adobe writers store inverted values
// (0 = full ink), which is what saw_Adobe_marker tells; other files are inverted first.
void cmykToRgb32(QImage& image, bool adobeInverted);

// Reads the header of the JPEG held in `bytes` (which outlive the decoder) and checks its
// dimensions against the decoders' limit.
Result<QSize> readCheckedHeader(JpegDecoder& decoder, const QByteArray& bytes, const QString& path);

} // namespace vizaro::jpegshared
