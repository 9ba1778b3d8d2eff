// The book of pages: JPEGs copied whole, without decoding, one page each, into one PDF with a
// bookmark per page.
#include "board/codecfile.h"
#include "board/jpeg2pdf.h"
#include "board/jpeg2pdf_internal.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSaveFile>
#include <QStringList>
#include <vector>

namespace vizaro {

using namespace pdfshared;

namespace {

// Gives the free functions below a tr() that looks up translations in the Jpeg2Pdf context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Jpeg2Pdf)
};

// The book's messages, made outside its members so that lupdate files them under Jpeg2Pdf.
QString cannotCreateMessage(const QString& fileName, const QString& reason) {
    return Text::tr("Impossible de créer le fichier %1 : %2").arg(fileName, reason);
}

QString writeErrorMessage(const QString& reason) {
    return Text::tr("Erreur d'écriture du PDF : %1").arg(reason);
}

QString noPageMessage() {
    return Text::tr("Le PDF n'a aucune page.");
}

// Text for a PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
QByteArray pdfText(const QString& text) {
    // Each UTF-16 code unit becomes four upper-case hex digits, so "Aé" gives <FEFF004100E9>;
    // characters outside the BMP pass as their two surrogate units.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// The object numbers of a book: 1 the catalog, 2 the page tree, 3 the outline root; then four
// per page (page, image, content, bookmark).
constexpr int kBookFirstPageObject = 4;
// Page i (from 0) takes objects 4+4i to 7+4i; the third page (i=2) has page 12, image 13, content
// 14 and bookmark 15.
constexpr int kObjectsPerPage = 4;

} // namespace

// Shared by every call on the book; offsets[n-1] holds the byte position of object n for the
// cross-reference table.
struct JpegPdfBook::State {
    explicit State(const QString& name) : file(name), out(file) {}
    QSaveFile file;
    PdfOutput out;
    bool opened = false;
    QString openError;
    std::vector<qint64> offsets; // of objects 1, 2, ... (0 until written)
    QStringList bookmarks;

    int pageCount() const { return int(bookmarks.size()); }
    // Grows the table with zeros so objects can be written out of number order: slots 1 to 3 are
    // made by the first page and filled only in finish().
    void begin(int number) {
        if (offsets.size() < size_t(number))
            offsets.resize(size_t(number), 0);
        out.beginObject(number, offsets[size_t(number - 1)]);
    }
};

// An empty name or a failed open is kept in openError, and every later addPage or finish returns
// it; the header goes out first so that object offsets count from the file's start.
JpegPdfBook::JpegPdfBook(const QString& fileName) : d(std::make_unique<State>(fileName)) {
    if (fileName.isEmpty()) {
        d->openError = QStringLiteral("SaveName is nil");
        return;
    }
    d->opened = d->file.open(QIODevice::WriteOnly);
    if (!d->opened) {
        d->openError = cannotCreateMessage(fileName, d->file.errorString());
        return;
    }
    d->out.line("%PDF-1.4");
}

// Unless finish() reached its commit, the save file is dropped and the name keeps what it held.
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
    // Scanned before any byte is written, so a NotRecognised or failed scan leaves the book
    // unchanged.
    if (const PdfOutcome scan = scanJpeg(source, frame); !frame.found)
        return toResult(scan);
    // Numbered from the pages already bookmarked; the bookmark is appended only after this page's
    // objects are written.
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
    // The stream is the JPEG unchanged, so its length is the byte count of the data.
    s.out.line("/Length " + decimal(jpeg.size()) + " >>");
    s.out.line("stream");
    s.out.raw(jpeg);
    s.out.lines({"endstream", "endobj"});
    // Adds the slot of the content object (index page+1), which WriteContentStream fills itself;
    // the bookmark slot waits for finish().
    s.offsets.resize(size_t(page + 2), 0);
    WriteContentStream(s.out, s.offsets[size_t(page + 1)], page + 2, frame.width, frame.height);
    s.bookmarks.append(bookmark);
    // One check suffices: after the first failed write PdfOutput skips the rest.
    if (!s.out.ok())
        return PdfFailure{{writeErrorMessage(s.out.error()), {}}, PdfError::Failed};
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
        return failed(noPageMessage());
    // Same numbering as addPage: page 4+4i, bookmark three objects later.
    const auto pageObject = [](int i) { return kBookFirstPageObject + kObjectsPerPage * i; };
    const auto bookmarkObject = [&](int i) { return pageObject(i) + 3; };

    // The bookmarks: one entry per page, in page order, each opening its page whole.
    for (int i = 0; i < pages; ++i) {
        s.begin(bookmarkObject(i));
        s.out.line("<< /Title " + pdfText(s.bookmarks.at(i)) + " /Parent 3 0 R");
        // Siblings link both ways; a one-page book has neither /Prev nor /Next.
        if (i > 0)
            s.out.line("/Prev " + decimal(bookmarkObject(i - 1)) + " 0 R");
        if (i + 1 < pages)
            s.out.line("/Next " + decimal(bookmarkObject(i + 1)) + " 0 R");
        s.out.line("/Dest [" + decimal(pageObject(i)) + " 0 R /Fit] >>");
        s.out.line("endobj");
    }
    // The outline root, written after its entries; a positive /Count shows every bookmark open.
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
    // Opens with the bookmark panel shown and the first page fitted to the window.
    s.out.line("<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R /PageMode /UseOutlines");
    s.out.line("/OpenAction [" + decimal(pageObject(0)) + " 0 R /Fit] >>");
    s.out.line("endobj");

    // The highest object number; with two pages the objects end at 11, so /Size is 12, counting
    // the free object 0.
    const int count = int(s.offsets.size());
    const qint64 xrefOffset = s.out.written();
    s.out.line("xref");
    s.out.line("0 " + decimal(count + 1));
    // Each entry is 20 bytes: ten-digit offset, five-digit generation, a type letter, then a space
    // and the newline.
    s.out.line("0000000000 65535 f ");
    for (const qint64 offset : s.offsets)
        s.out.line(decimal(offset).rightJustified(10, '0') + " 00000 n ");
    s.out.lines({"trailer", "<<"});
    s.out.line("/Size " + decimal(count + 1));
    s.out.lines({"/Root 1 0 R", ">>", "startxref"});
    s.out.line(decimal(xrefOffset));
    s.out.raw("%%EOF");
    if (!s.out.ok())
        return failed(writeErrorMessage(s.out.error()));
    // Cleared before the commit so the destructor never cancels the file, whether the commit
    // succeeds or fails.
    s.opened = false;
    if (const Result<void> committed = codec::commitWhole(s.file); !committed)
        return failed(writeErrorMessage(committed.error().message));
    return {};
}

} // namespace vizaro
