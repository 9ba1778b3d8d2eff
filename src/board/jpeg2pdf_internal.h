#pragma once
// What the one-image PDF (jpeg2pdf.cpp) and the book of pages (jpeg2pdf_book.cpp) share, internal
// to them: the outcome of a write, the counted PDF output and the pieces both write. Their
// definitions are in jpeg2pdf.cpp.
#include "board/jpeg2pdf.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <initializer_list>

namespace vizaro::pdfshared {

// What writing went to: written, not recognised, or failed with a message.
enum class PdfStatus { Written, NotRecognised, Failed };
struct PdfOutcome {
    PdfStatus status = PdfStatus::Failed;
    QString error;
    bool failed() const { return status == PdfStatus::Failed; }
};

PdfWriteResult toResult(const PdfOutcome& outcome);

// Locale-free decimal text of a number.
QByteArray decimal(qint64 value);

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

// Object `objectNumber`: the page's content stream, drawing image Im0 over the whole page box.
void WriteContentStream(PdfOutput& out, qint64& offset, int objectNumber, int width, int height);

// Scans the JPEG; on success `frame.found` says whether it can be embedded.
PdfOutcome scanJpeg(QIODevice& jpeg, JpegFrameInfo& frame);

} // namespace vizaro::pdfshared
