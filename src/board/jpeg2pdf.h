#pragma once
// jpeg2pdf: a one-page PDF whose whole content is one JPEG image, embedded byte for byte.
// One image pixel is one PDF unit. Numbers are written without locale. Any thread.
#include "roster/result.h"

#include <QIODevice>
#include <QString>
#include <memory>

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

// A PDF of several pages, each page one JPEG embedded byte for byte as in the one-page PDF above
// (one image pixel is one PDF unit), with a bookmark (an outline entry) per page that opens it.
// Pages go to the file as they are added, so that only one page's JPEG is held at a time; the
// file replaces whatever stood at its name only when finish() succeeds, and is never left half
// written.
class JpegPdfBook {
public:
    explicit JpegPdfBook(const QString& fileName);
    ~JpegPdfBook();
    JpegPdfBook(const JpegPdfBook&) = delete;
    JpegPdfBook& operator=(const JpegPdfBook&) = delete;

    // Adds a page showing `jpeg`, bookmarked `bookmark`. NotRecognised for data the one-page
    // writer would not take either; the book can go on.
    PdfWriteResult addPage(const QByteArray& jpeg, const QString& bookmark);
    // Writes the page tree, the bookmarks and the cross-reference table, then puts the file in
    // place. A book without pages is a failure.
    PdfWriteResult finish();

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace vizaro
