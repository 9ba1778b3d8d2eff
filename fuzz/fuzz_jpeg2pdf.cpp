// A JPEG's bytes through the marker scan and the one-image PDF writer, into memory. A PDF
// written is read back: its cross-reference table points at its objects, its image has the
// frame's size and holds the JPEG byte for byte.
#include "board/jpeg2pdf.h"
#include "fuzzsupport.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace vizaro;
using fuzzsupport::check;

namespace {

// The number after `key` in `text` from `from`, or -1.
qint64 numberAfter(const QByteArray& text, const QByteArray& key, qsizetype from) {
    // Reads only the digits right after `key`; with no digits the slice is empty, toLongLong fails
    // and -1 comes back, so "/Width 640\n" gives 640 but "/Width x" gives -1.
    const qsizetype at = text.indexOf(key, from);
    if (at < 0)
        return -1;
    qsizetype end = at + key.size();
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    bool ok = false;
    const qint64 value = text.mid(at + key.size(), end - at - key.size()).toLongLong(&ok);
    return ok ? value : -1;
}

void checkPdf(const QByteArray& pdf, const QByteArray& jpeg, const JpegFrameInfo& frame) {
    check(pdf.startsWith("%PDF-1.2\n") && pdf.endsWith("%%EOF"), "PDF header or trailer");
    // The search starts 40 bytes before the end, so `startxref` must sit in the PDF's tail.
    const qint64 xref = numberAfter(pdf, "startxref\n", pdf.size() - 40);
    check(xref > 0 && xref < pdf.size() && pdf.mid(xref, 5) == "xref\n", "startxref");
    for (int object = 1; object <= 5; ++object) {
        // The table's first entry is the free object 0, so object 1's entry begins at xref + 5 + 4
        // + 20 = xref + 29; its first 10 characters are the byte offset.
        const qsizetype entry = xref + 5 + 4 + 20 * object; // "xref\n" "0 6\n", 20-byte entries
        const qint64 offset = pdf.mid(entry, 10).toLongLong();
        check(pdf.mid(offset, 8) == QByteArray::number(object) + " 0 obj\n", "object offset",
              QString::number(object));
    }
    const qsizetype image = pdf.indexOf("/Subtype /Image");
    check(numberAfter(pdf, "/Width ", image) == frame.width, "image width");
    check(numberAfter(pdf, "/Height ", image) == frame.height, "image height");
    check(numberAfter(pdf, "/Length ", image) == jpeg.size(), "image length");
    const qsizetype stream = pdf.indexOf(">>\nstream\n", image) + 10;
    // The CMYK colour space must be named before the stream exactly when the frame is CMYK.
    check(pdf.left(stream).contains("/DeviceCMYK") == frame.cmyk, "colour space");
    check(pdf.mid(stream, jpeg.size()) == jpeg, "the JPEG is not embedded as it is");
    check(pdf.mid(stream + jpeg.size(), 10) == "endstream\n", "end of the image stream");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    const QByteArray jpeg(reinterpret_cast<const char*>(data), qsizetype(size));

    QBuffer in;
    in.setData(jpeg);
    in.open(QIODevice::ReadOnly);
    const Result<JpegFrameInfo> scanned = readJpegFrameInfo(in);
    const JpegFrameInfo frame = scanned ? *scanned : JpegFrameInfo{};

    // The scan has moved the buffer's position, and the writer must read the JPEG from its first
    // byte.
    in.seek(0);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const PdfWriteResult written = writeJpegPdfTo(in, out);
    // Data the scan refuses or finds no frame in must give no PDF, and a scan that failed outright
    // must show up as a Failed error from the writer.
    if (!scanned || !frame.found) {
        check(!written.ok(), "a PDF written for data the scan does not take");
        check(scanned.ok() || written.error().kind == PdfError::Failed,
              "a read error not reported");
        return 0;
    }
    // The message is read only on failure, since error() is asked of a result that holds one.
    check(written.ok(), "no PDF for a frame found",
          written.ok() ? QString() : written.error().message);
    check(frame.width >= 0 && frame.height >= 0, "negative frame size");
    checkPdf(out.data(), jpeg, frame);
    return 0;
}
