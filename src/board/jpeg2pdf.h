#pragma once
// jpeg2pdf: a one-page PDF whose whole content is one JPEG image, embedded byte for byte.
// One image pixel is one PDF unit. Numbers are written without locale. Any thread.
#include "roster/result.h"

#include <QIODevice>
#include <QString>

namespace vizaro {

struct JpegFrameInfo {
    bool found = false;
    int width = 0;
    int height = 0;
    bool cmyk = false; // four components; three components is RGB
};

// Why no PDF was written.
enum class PdfError {
    NotRecognised, // the data is not a JPEG the writer takes (nothing written, no error raised)
    Failed,        // "SaveName is nil", a read error, a write error
};
struct PdfFailure : Failure {
    PdfError kind = PdfError::Failed;
};
using PdfWriteResult = Result<void, PdfFailure>;

// The JPEG's frame header, read from its start (position 0 unless the device is sequential)
// through readPhotoHeader: `found` when it is a baseline or progressive frame of three or four
// components. A failure (a read error) when the data ends before the frame header or the scan.
Result<JpegFrameInfo> readJpegFrameInfo(QIODevice& jpeg);

// Writes the PDF of `jpeg` (read from position 0) into `out`. NotRecognised writes nothing.
PdfWriteResult writeJpegPdfTo(QIODevice& jpeg, QIODevice& out);

// Writes the PDF file `fileName`. No file is created when the JPEG is not recognised or its
// data ends early; the file is replaced only once it is complete, so a failed write keeps
// whatever stood there before.
PdfWriteResult WriteJpegPdf(QIODevice& jpeg, const QString& fileName);

} // namespace vizaro
