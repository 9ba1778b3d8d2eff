// The one-image PDF: the frame of a JPEG found by its markers (readJpegFrameInfo), then the JPEG
// copied whole, without decoding, as the only image of a one-page PDF. It also holds the pieces
// of PDF the book of pages (jpeg2pdf_book.cpp) shares (jpeg2pdf_internal.h).
#include "board/jpeg2pdf.h"

#include "board/codecfile.h"
#include "board/jpeg2pdf_internal.h"
#include "board/photoheader.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <algorithm>
#include <array>

namespace vizaro {

using namespace pdfshared;

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Jpeg2Pdf)
};

QString readErrorMessage() {
    return Text::tr("Erreur de lecture du flux JPEG");
}

constexpr int kObjectCount = 5;

// The first piece of the JPEG read for its headers, and the largest piece read at once after it.
constexpr qint64 kFirstPiece = 64 * 1024;
constexpr qint64 kLargestPiece = 4 * 1024 * 1024;

using ObjectOffsets = std::array<qint64, kObjectCount>;

// The cross-reference table of `count` objects; every entry is 20 bytes long.
void WriteXref(PdfOutput& out, const ObjectOffsets& offsets, int count) {
    out.line("xref");
    out.line("0 " + decimal(count + 1));
    out.line("0000000000 65535 f ");
    for (int i = 0; i < count; ++i)
        out.line(decimal(offsets[i]).rightJustified(10, '0') + " 00000 n ");
}

// Copies the whole JPEG, from its first byte, into the PDF. False on a read error.
bool copyJpegBytes(QIODevice& jpeg, PdfOutput& out, qint64 size) {
    if (!jpeg.seek(0))
        return false;
    constexpr qint64 kChunk = 1 << 16;
    for (qint64 left = size; left > 0 && out.ok();) {
        const QByteArray chunk = jpeg.read(std::min(left, kChunk));
        if (chunk.isEmpty())
            return false;
        out.raw(chunk);
        left -= chunk.size();
    }
    return true;
}

// Writes the whole file for a recognised JPEG.
PdfOutcome writePdfBody(QIODevice& jpeg, const JpegFrameInfo& frame, QIODevice& device) {
    PdfOutput out(device);
    ObjectOffsets offsets{};
    const QByteArray w = decimal(frame.width);
    const QByteArray h = decimal(frame.height);
    const qint64 jpegSize = jpeg.size();

    out.line("%PDF-1.2");
    out.beginObject(1, offsets[0]);
    out.lines({"<<", "/Type /Catalog", "/Pages 2 0 R", "/OpenAction [3 0 R /Fit -32768 -32768 1 ]",
               ">>", "endobj"});
    out.beginObject(2, offsets[1]);
    out.lines({"<<", "/Type /Pages", "/Kids [ 3 0 R ]", "/Count 1", ">>", "endobj"});
    out.beginObject(3, offsets[2]);
    out.lines({"<<", "/Type /Page", "/Parent 2 0 R", "/Resources", "<<",
               "/XObject << /Im0 4 0 R >>", "/ProcSet [ /PDF /ImageC ]", ">>"});
    out.line("/MediaBox [ 0 0 " + w + " " + h + " ]");
    out.lines({"/Contents 5 0 R", ">>", "endobj"});
    out.beginObject(4, offsets[3]);
    out.lines({"<<", "/Type /XObject", "/Subtype /Image", "/Name /Im0"});
    out.line("/Width " + w);
    out.line("/Height " + h);
    out.lines({"/BitsPerComponent 8", "/Filter [/DCTDecode]"});
    if (frame.cmyk)
        out.lines({"/ColorSpace /DeviceCMYK", "/Decode[1 0 1 0 1 0 1 0]"});
    else
        out.line("/ColorSpace /DeviceRGB");
    out.line("/Length " + decimal(jpegSize) + " >>");
    out.line("stream");
    if (!copyJpegBytes(jpeg, out, jpegSize))
        return {PdfStatus::Failed, readErrorMessage()};
    out.lines({"endstream", "endobj"});
    WriteContentStream(out, offsets[4], 5, frame.width, frame.height);
    const qint64 xrefOffset = out.written();
    WriteXref(out, offsets, kObjectCount);
    out.lines({"trailer", "<<"});
    out.line("/Size " + decimal(kObjectCount + 1));
    out.lines({"/Root 1 0 R", ">>", "startxref"});
    out.line(decimal(xrefOffset));
    out.raw("%%EOF");

    if (!out.ok())
        return {PdfStatus::Failed, Text::tr("Erreur d'écriture du PDF : %1").arg(out.error())};
    return {PdfStatus::Written, {}};
}

} // namespace

namespace pdfshared {

PdfWriteResult toResult(const PdfOutcome& outcome) {
    switch (outcome.status) {
    case PdfStatus::Written:
        return {};
    case PdfStatus::NotRecognised:
        return PdfFailure{{Text::tr("Les données ne sont pas une image JPEG en couleurs "
                                    "que le PDF puisse contenir."),
                           {}},
                          PdfError::NotRecognised};
    case PdfStatus::Failed:
        break;
    }
    return PdfFailure{{outcome.error, {}}, PdfError::Failed};
}

// Locale-free decimal text of a number.
QByteArray decimal(qint64 value) {
    return QByteArray::number(value);
}

// Object `objectNumber`: the page's content stream, drawing image Im0 over the whole page box.
void WriteContentStream(PdfOutput& out, qint64& offset, int objectNumber, int width, int height) {
    const QByteArray text =
        "q\n" + decimal(width) + " 0 0 " + decimal(height) + " 0 0 cm\n" + "/Im0 Do\nQ\n";
    out.beginObject(objectNumber, offset);
    out.line("<< /Length " + decimal(text.size()) + " >>");
    out.line("stream");
    out.raw(text);
    out.lines({"endstream", "endobj"});
}

// Scans the JPEG; on success `frame.found` says whether it can be embedded.
PdfOutcome scanJpeg(QIODevice& jpeg, JpegFrameInfo& frame) {
    const Result<JpegFrameInfo> scanned = readJpegFrameInfo(jpeg);
    if (!scanned) {
        frame = {};
        return {PdfStatus::Failed, scanned.error().message};
    }
    frame = *scanned;
    if (!frame.found)
        return {PdfStatus::NotRecognised, {}};
    return {PdfStatus::Written, {}};
}

} // namespace pdfshared

Result<JpegFrameInfo> readJpegFrameInfo(QIODevice& jpeg) {
    const Failure readError{readErrorMessage(), {}};
    if (!jpeg.isSequential() && !jpeg.seek(0))
        return readError;
    // The headers are read in growing pieces until they tell: a board's JPEG is not copied
    // whole for the few hundred bytes in front of its scan.
    QByteArray head;
    for (qint64 piece = kFirstPiece;; piece = std::min(2 * piece, kLargestPiece)) {
        const QByteArray more = jpeg.read(piece);
        head += more;
        const bool ended = more.size() < piece;
        const PhotoHeader header = readPhotoHeader(head);
        if (header.size && header.frame && header.frame->componentCount) {
            const int components = *header.frame->componentCount;
            JpegFrameInfo info;
            info.found = (header.frame->kind == JpegFrameKind::Baseline ||
                          header.frame->kind == JpegFrameKind::Progressive) &&
                         (components == 3 || components == 4);
            info.width = header.size->width();
            info.height = header.size->height();
            info.cmyk = components == 4;
            return info;
        }
        // Fewer than the two bytes of SOI cannot tell either.
        const bool undecided =
            head.size() < 2 || (header.format == PhotoFormat::Jpeg && header.cutShort);
        if (!undecided)
            return JpegFrameInfo{};
        if (ended)
            return readError;
    }
}

namespace {

PdfOutcome writeTo(QIODevice& jpeg, QIODevice& out) {
    JpegFrameInfo frame;
    const PdfOutcome scan = scanJpeg(jpeg, frame);
    if (!frame.found)
        return scan;
    return writePdfBody(jpeg, frame, out);
}

PdfOutcome writeFile(QIODevice& jpeg, const QString& fileName) {
    if (fileName.isEmpty())
        return {PdfStatus::Failed, QStringLiteral("SaveName is nil")};
    JpegFrameInfo frame;
    const PdfOutcome scan = scanJpeg(jpeg, frame);
    if (!frame.found)
        return scan;
    // Written beside the target and renamed over it at the end: a failure keeps the old file.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return {
            PdfStatus::Failed,
            Text::tr("Impossible de créer le fichier %1 : %2").arg(fileName, file.errorString())};
    PdfOutcome result = writePdfBody(jpeg, frame, file);
    if (result.failed()) {
        file.cancelWriting();
        return result;
    }
    if (const Result<void> committed = codec::commitWhole(file); !committed)
        result = {PdfStatus::Failed,
                  Text::tr("Erreur d'écriture du PDF : %1").arg(committed.error().message)};
    return result;
}

} // namespace

PdfWriteResult writeJpegPdfTo(QIODevice& jpeg, QIODevice& out) {
    return toResult(writeTo(jpeg, out));
}

PdfWriteResult WriteJpegPdf(QIODevice& jpeg, const QString& fileName) {
    return toResult(writeFile(jpeg, fileName));
}

} // namespace vizaro
