/*
 * Saves a drawn board page in the format chosen by the extension of the output file's name.
 * outputFormatFor lowercases that extension and maps it to JPEG, PNG or PDF, with BMP for anything
 * else; saveBoardPage hands the page to the matching encoder. For a PDF, the page is first encoded
 * as a JPEG into a memory buffer, which is rewound and passed to the PDF writer, whose errors
 * become Failure values.
 */
#include "board/boardoutput.h"

#include "board/imagecodecs.h"
#include "board/jpeg2pdf.h"
#include "roster/textrules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

namespace vizaro {

namespace {

// Gives this file a translation context, so its messages go through tr under "BoardOutput".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(BoardOutput)
};

// The page as a JPEG in memory, handed to the PDF writer. A JPEG the writer does not recognise
// is a failure: no file was written.
Result<void> savePdf(const QImage& page, const QString& outputPath) {
    QBuffer jpeg;
    jpeg.open(QIODevice::ReadWrite);
    if (Result<void> encoded = encodeJpeg(page, jpeg, kBoardJpegQuality); !encoded)
        return encoded;
    // Writing leaves the buffer's position at its end, so it is rewound before the writer reads
    // the JPEG.
    jpeg.seek(0);
    const PdfWriteResult written = WriteJpegPdf(jpeg, outputPath);
    if (written)
        return {};
    // A JPEG the writer rejects gets its own translated message; every other writer error passes
    // the writer's message through.
    if (written.error().kind == PdfError::NotRecognised)
        return Failure{Text::tr("l'image de la page n'a pas été reconnue par l'écriture du PDF"),
                       {}};
    return Failure{written.error().message, {}};
}

} // namespace

OutputFormat outputFormatFor(const QString& outputPath) {
    // Only the file name is looked at, so dots in folder names never decide the format.
    const QString extension = extensionOf(QFileInfo(outputPath).fileName()).toString().toLower();
    if (extension == u".jpg" || extension == u".jpeg")
        return OutputFormat::Jpeg;
    if (extension == u".png")
        return OutputFormat::Png;
    if (extension == u".pdf")
        return OutputFormat::Pdf;
    return OutputFormat::Bmp;
}

Result<void> saveBoardPage(const QImage& page, const QString& outputPath) {
    switch (outputFormatFor(outputPath)) {
    case OutputFormat::Jpeg:
        return encodeJpegFile(page, outputPath, kBoardJpegQuality);
    case OutputFormat::Png:
        return encodePngFile(page, outputPath);
    case OutputFormat::Pdf:
        return savePdf(page, outputPath);
    case OutputFormat::Bmp:
        return encodeBmpFile(page, outputPath);
    }
    // Reached only by a value outside the four enumerators, which the switch returns for.
    return Failure{};
}

} // namespace vizaro
