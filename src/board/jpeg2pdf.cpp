#include "board/jpeg2pdf.h"

#include "board/codecfile.h"
#include "board/photoheader.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

namespace vizaro {

namespace {

// What writing went to: written, not recognised, or failed with a message.
enum class PdfStatus { Written, NotRecognised, Failed };
struct PdfOutcome {
    PdfStatus status = PdfStatus::Failed;
    QString error;
    bool failed() const { return status == PdfStatus::Failed; }
};

PdfWriteResult toResult(const PdfOutcome& outcome) {
    switch (outcome.status) {
    case PdfStatus::Written:
        return {};
    case PdfStatus::NotRecognised:
        return PdfFailure{{QStringLiteral("Les données ne sont pas une image JPEG en couleurs "
                                          "que le PDF puisse contenir."),
                           {}},
                          PdfError::NotRecognised};
    case PdfStatus::Failed:
        break;
    }
    return PdfFailure{{outcome.error, {}}, PdfError::Failed};
}

const QString kReadError = QStringLiteral("Erreur de lecture du flux JPEG");
constexpr int kObjectCount = 5;

// The first piece of the JPEG read for its headers, and the largest piece read at once after it.
constexpr qint64 kFirstPiece = 64 * 1024;
constexpr qint64 kLargestPiece = 4 * 1024 * 1024;

// Locale-free decimal text of a number.
QByteArray decimal(qint64 value) {
    return QByteArray::number(value);
}

// The PDF being written: counts the bytes so that object offsets can be recorded, and remembers
// the first write failure (later writes are then skipped).
class PdfOutput {
public:
    explicit PdfOutput(QIODevice& device) : device_(device) {}

    void raw(const QByteArray& bytes) {
        if (!ok_)
            return;
        ok_ = device_.write(bytes) == bytes.size();
        written_ += bytes.size();
    }
    void line(const QByteArray& text) { raw(text + '\n'); }
    void lines(std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            line(text);
    }
    // Records the current offset into `offset`, then writes "<number> 0 obj".
    void beginObject(int number, qint64& offset) {
        offset = written_;
        line(decimal(number) + " 0 obj");
    }

    qint64 written() const { return written_; }
    bool ok() const { return ok_; }
    QString error() const { return device_.errorString(); }

private:
    QIODevice& device_;
    qint64 written_ = 0;
    bool ok_ = true;
};

using ObjectOffsets = std::array<qint64, kObjectCount>;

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
        return {PdfStatus::Failed, kReadError};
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
        return {PdfStatus::Failed,
                QStringLiteral("Erreur d'écriture du PDF : %1").arg(out.error())};
    return {PdfStatus::Written, {}};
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

} // namespace

Result<JpegFrameInfo> readJpegFrameInfo(QIODevice& jpeg) {
    const Failure readError{kReadError, {}};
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
        return {PdfStatus::Failed, QStringLiteral("Impossible de créer le fichier %1 : %2")
                                       .arg(fileName, file.errorString())};
    PdfOutcome result = writePdfBody(jpeg, frame, file);
    if (result.failed()) {
        file.cancelWriting();
        return result;
    }
    if (const Result<void> committed = codec::commitWhole(file); !committed)
        result = {PdfStatus::Failed,
                  QStringLiteral("Erreur d'écriture du PDF : %1").arg(committed.error().message)};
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

namespace vizaro {

namespace {

// Text for a PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray pdfText(const QString& text) {
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// The object numbers of a book: 1 the catalog, 2 the page tree, 3 the outline root; then four
// per page (page, image, content, bookmark).
constexpr int kBookFirstPageObject = 4;
constexpr int kObjectsPerPage = 4;

} // namespace

struct JpegPdfBook::State {
    explicit State(const QString& name) : file(name), out(file) {}
    QSaveFile file;
    PdfOutput out;
    bool opened = false;
    QString openError;
    std::vector<qint64> offsets; // of objects 1, 2, ... (0 until written)
    QStringList bookmarks;

    int pageCount() const { return int(bookmarks.size()); }
    void begin(int number) {
        if (offsets.size() < size_t(number))
            offsets.resize(size_t(number), 0);
        out.beginObject(number, offsets[size_t(number - 1)]);
    }
};

JpegPdfBook::JpegPdfBook(const QString& fileName) : d(std::make_unique<State>(fileName)) {
    if (fileName.isEmpty()) {
        d->openError = QStringLiteral("SaveName is nil");
        return;
    }
    d->opened = d->file.open(QIODevice::WriteOnly);
    if (!d->opened) {
        d->openError = QStringLiteral("Impossible de créer le fichier %1 : %2")
                           .arg(fileName, d->file.errorString());
        return;
    }
    d->out.line("%PDF-1.4");
}

JpegPdfBook::~JpegPdfBook() {
    if (d->opened)
        d->file.cancelWriting();
}

PdfWriteResult JpegPdfBook::addPage(const QByteArray& jpeg, const QString& bookmark) {
    if (!d->opened)
        return PdfFailure{{d->openError, {}}, PdfError::Failed};
    QBuffer source;
    source.setData(jpeg);
    source.open(QIODevice::ReadOnly);
    JpegFrameInfo frame;
    if (const PdfOutcome scan = scanJpeg(source, frame); !frame.found)
        return toResult(scan);
    const int page = kBookFirstPageObject + kObjectsPerPage * d->pageCount();
    const QByteArray w = decimal(frame.width);
    const QByteArray h = decimal(frame.height);
    State& s = *d;
    s.begin(page);
    s.out.lines({"<<", "/Type /Page", "/Parent 2 0 R", "/Resources", "<<"});
    s.out.line("/XObject << /Im0 " + decimal(page + 1) + " 0 R >>");
    s.out.lines({"/ProcSet [ /PDF /ImageC ]", ">>"});
    s.out.line("/MediaBox [ 0 0 " + w + " " + h + " ]");
    s.out.line("/Contents " + decimal(page + 2) + " 0 R");
    s.out.lines({">>", "endobj"});
    s.begin(page + 1);
    s.out.lines({"<<", "/Type /XObject", "/Subtype /Image", "/Name /Im0"});
    s.out.line("/Width " + w);
    s.out.line("/Height " + h);
    s.out.lines({"/BitsPerComponent 8", "/Filter [/DCTDecode]"});
    if (frame.cmyk)
        s.out.lines({"/ColorSpace /DeviceCMYK", "/Decode[1 0 1 0 1 0 1 0]"});
    else
        s.out.line("/ColorSpace /DeviceRGB");
    s.out.line("/Length " + decimal(jpeg.size()) + " >>");
    s.out.line("stream");
    s.out.raw(jpeg);
    s.out.lines({"endstream", "endobj"});
    s.offsets.resize(size_t(page + 2), 0);
    WriteContentStream(s.out, s.offsets[size_t(page + 1)], page + 2, frame.width, frame.height);
    s.bookmarks.append(bookmark);
    if (!s.out.ok())
        return PdfFailure{{QStringLiteral("Erreur d'écriture du PDF : %1").arg(s.out.error()), {}},
                          PdfError::Failed};
    return {};
}

PdfWriteResult JpegPdfBook::finish() {
    const auto failed = [](const QString& message) {
        return PdfFailure{{message, {}}, PdfError::Failed};
    };
    if (!d->opened)
        return failed(d->openError);
    State& s = *d;
    const int pages = s.pageCount();
    if (pages == 0)
        return failed(QStringLiteral("Le PDF n'a aucune page."));
    const auto pageObject = [](int i) { return kBookFirstPageObject + kObjectsPerPage * i; };
    const auto bookmarkObject = [&](int i) { return pageObject(i) + 3; };

    // The bookmarks: one entry per page, in page order, each opening its page whole.
    for (int i = 0; i < pages; ++i) {
        s.begin(bookmarkObject(i));
        s.out.line("<< /Title " + pdfText(s.bookmarks.at(i)) + " /Parent 3 0 R");
        if (i > 0)
            s.out.line("/Prev " + decimal(bookmarkObject(i - 1)) + " 0 R");
        if (i + 1 < pages)
            s.out.line("/Next " + decimal(bookmarkObject(i + 1)) + " 0 R");
        s.out.line("/Dest [" + decimal(pageObject(i)) + " 0 R /Fit] >>");
        s.out.line("endobj");
    }
    s.begin(3);
    s.out.line("<< /Type /Outlines /First " + decimal(bookmarkObject(0)) + " 0 R /Last " +
               decimal(bookmarkObject(pages - 1)) + " 0 R /Count " + decimal(pages) + " >>");
    s.out.line("endobj");
    s.begin(2);
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += decimal(pageObject(i)) + " 0 R ";
    s.out.line("<< /Type /Pages /Kids [ " + kids + "] /Count " + decimal(pages) + " >>");
    s.out.line("endobj");
    s.begin(1);
    s.out.line("<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R /PageMode /UseOutlines");
    s.out.line("/OpenAction [" + decimal(pageObject(0)) + " 0 R /Fit] >>");
    s.out.line("endobj");

    const int count = int(s.offsets.size());
    const qint64 xrefOffset = s.out.written();
    s.out.line("xref");
    s.out.line("0 " + decimal(count + 1));
    s.out.line("0000000000 65535 f ");
    for (const qint64 offset : s.offsets)
        s.out.line(decimal(offset).rightJustified(10, '0') + " 00000 n ");
    s.out.lines({"trailer", "<<"});
    s.out.line("/Size " + decimal(count + 1));
    s.out.lines({"/Root 1 0 R", ">>", "startxref"});
    s.out.line(decimal(xrefOffset));
    s.out.raw("%%EOF");
    if (!s.out.ok())
        return failed(QStringLiteral("Erreur d'écriture du PDF : %1").arg(s.out.error()));
    s.opened = false;
    if (const Result<void> committed = codec::commitWhole(s.file); !committed)
        return failed(
            QStringLiteral("Erreur d'écriture du PDF : %1").arg(committed.error().message));
    return {};
}

} // namespace vizaro
