// The one-page PDF writer: marker scan, exact bytes and offsets, failures, and an outside reader.
#include "board/jpeg2pdf.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

// Writes the low byte of each half, so only values 0 to 65535 come out as given; 1400 becomes 05
// 78, and larger values lose their high bits.
QByteArray bigEndian16(int value) {
    QByteArray bytes;
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
    return bytes;
}

// A marker segment: FF, marker, two-byte length (counting itself), payload.
QByteArray segment(int marker, const QByteArray& payload) {
    // The length field counts its own two bytes but not the FF and marker bytes, so a 14-byte
    // payload gets length 16 and the whole segment is 18 bytes.
    return QByteArray(1, char(0xFF)) + char(marker) + bigEndian16(payload.size() + 2) + payload;
}

// A frame header (SOFn) of `components` components, 8 bits each.
QByteArray frameHeader(int marker, int width, int height, int components) {
    // Payload layout: precision, height, then width (height comes first), component count, then
    // three bytes per component: id, sampling factors 0x11 and table 0. Three components give a
    // 15-byte payload and a 19-byte segment.
    QByteArray payload(1, char(8));
    payload += bigEndian16(height) + bigEndian16(width) + char(components);
    for (int c = 1; c <= components; ++c)
        payload += QByteArray(1, char(c)) + char(0x11) + char(0);
    return segment(marker, payload);
}

// Bare two-byte markers with no length field, used on their own to build broken inputs and by
// fakeJpeg to frame the segments.
const QByteArray kStartOfImage("\xFF\xD8", 2);
const QByteArray kEndOfImage("\xFF\xD9", 2);
// An APP0 segment with a 14-byte payload, so 18 bytes in all; it sits before the frame header in
// most cases to show that the scan steps over a leading segment.
const QByteArray kApp0 = segment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

// A fake JPEG: start of image, the segments, zero padding up to `totalSize`, end of image.
QByteArray fakeJpeg(const QByteArray& segments, int totalSize = 1000) {
    // Padding is whatever is left after the markers and segments, never negative. For rgbJpeg's
    // default: 2 + 18 + 19 = 39 bytes, so 1000 - 39 - 2 = 959 zeros make exactly 1000 bytes. When
    // the segments already exceed totalSize, no padding is added and the result is longer than
    // asked.
    QByteArray data = kStartOfImage + segments;
    data += QByteArray(std::max(0, totalSize - int(data.size()) - 2), '\0');
    return data + kEndOfImage;
}

QByteArray rgbJpeg(int width, int height, int totalSize = 1000) {
    return fakeJpeg(kApp0 + frameHeader(0xC0, width, height, 3), totalSize);
}

// QBuffer needs a non-const QByteArray pointer, so the input is copied first; the output buffer
// grows as the writer appends, and on failure whatever stayed in `pdf` is what the tests inspect.
PdfWriteResult writeToBuffer(const QByteArray& jpegBytes, QByteArray& pdf) {
    QByteArray input = jpegBytes;
    QBuffer jpeg(&input);
    jpeg.open(QIODevice::ReadOnly);
    QBuffer out(&pdf);
    out.open(QIODevice::WriteOnly);
    return writeJpegPdfTo(jpeg, out);
}

// A failed read and a read that simply found no usable frame are told apart. readOk reports the
// Result's status, while a failed Result yields a default JpegFrameInfo whose fields the caller
// should not trust.
JpegFrameInfo scan(const QByteArray& bytes, bool* readOk = nullptr) {
    QByteArray input = bytes;
    QBuffer jpeg(&input);
    jpeg.open(QIODevice::ReadOnly);
    const Result<JpegFrameInfo> info = readJpegFrameInfo(jpeg);
    if (readOk)
        *readOk = info.ok();
    return info ? *info : JpegFrameInfo{};
}

// The file around the JPEG bytes for a 1400 x 990, 1000-byte RGB JPEG, as the writer must give it.
const char kExpectedHead[] = "%PDF-1.2\n"
                             "1 0 obj\n"
                             "<<\n"
                             "/Type /Catalog\n"
                             "/Pages 2 0 R\n"
                             "/OpenAction [3 0 R /Fit -32768 -32768 1 ]\n"
                             ">>\n"
                             "endobj\n"
                             "2 0 obj\n"
                             "<<\n"
                             "/Type /Pages\n"
                             "/Kids [ 3 0 R ]\n"
                             "/Count 1\n"
                             ">>\n"
                             "endobj\n"
                             "3 0 obj\n"
                             "<<\n"
                             "/Type /Page\n"
                             "/Parent 2 0 R\n"
                             "/Resources\n"
                             "<<\n"
                             "/XObject << /Im0 4 0 R >>\n"
                             "/ProcSet [ /PDF /ImageC ]\n"
                             ">>\n"
                             "/MediaBox [ 0 0 1400 990 ]\n"
                             "/Contents 5 0 R\n"
                             ">>\n"
                             "endobj\n"
                             "4 0 obj\n"
                             "<<\n"
                             "/Type /XObject\n"
                             "/Subtype /Image\n"
                             "/Name /Im0\n"
                             "/Width 1400\n"
                             "/Height 990\n"
                             "/BitsPerComponent 8\n"
                             "/Filter [/DCTDecode]\n"
                             "/ColorSpace /DeviceRGB\n"
                             "/Length 1000 >>\n"
                             "stream\n";
// Worked offsets: the head is 482 bytes, so the 1000 JPEG bytes end at 1482. "endstream\n" and
// "endobj\n" add 17, giving 1499 for object 5. Object 5 is 8 + 17 + 7 + 32 + 10 + 7 = 81 bytes, so
// xref starts at 1580. The content stream's 32 is 2 + 20 + 8 + 2 for its four lines.
const char kExpectedTail[] = "endstream\n"
                             "endobj\n"
                             "5 0 obj\n"
                             "<< /Length 32 >>\n"
                             "stream\n"
                             "q\n"
                             "1400 0 0 990 0 0 cm\n"
                             "/Im0 Do\n"
                             "Q\n"
                             "endstream\n"
                             "endobj\n"
                             "xref\n"
                             "0 6\n"
                             "0000000000 65535 f \n"
                             "0000000009 00000 n \n"
                             "0000000100 00000 n \n"
                             "0000000159 00000 n \n"
                             "0000000318 00000 n \n"
                             "0000001499 00000 n \n"
                             "trailer\n"
                             "<<\n"
                             "/Size 6\n"
                             "/Root 1 0 R\n"
                             ">>\n"
                             "startxref\n"
                             "1580\n"
                             "%%EOF";

// The example only stays exact while rgbJpeg(1400, 990) is 1000 bytes. Any change to the helpers
// shifts every offset in the expected text.
TEST(Jpeg2Pdf, LandscapeBoardExampleIsWrittenByteForByte) {
    const QByteArray jpeg = rgbJpeg(1400, 990);
    ASSERT_EQ(jpeg.size(), 1000);
    QByteArray pdf;
    const PdfWriteResult result = writeToBuffer(jpeg, pdf);
    ASSERT_TRUE(result.ok()) << result.error().message.toStdString();

    EXPECT_EQ(pdf, QByteArray(kExpectedHead) + jpeg + QByteArray(kExpectedTail));
    // 482 head bytes + 1000 JPEG bytes + 281 tail bytes.
    EXPECT_EQ(pdf.size(), 1763);
    // Each recorded offset points at its object's first line.
    const std::pair<int, const char*> objects[] = {
        {9, "1 0 obj"}, {100, "2 0 obj"}, {159, "3 0 obj"}, {318, "4 0 obj"}, {1499, "5 0 obj"}};
    for (const auto& [offset, text] : objects)
        EXPECT_EQ(pdf.mid(offset, 7), QByteArray(text)) << text;
    EXPECT_EQ(pdf.mid(1580, 5), QByteArray("xref\n"));
    EXPECT_TRUE(pdf.endsWith("\n%%EOF"));
}

TEST(Jpeg2Pdf, FourComponentsGiveCmykWithInvertedDecode) {
    QByteArray pdf;
    // Progressive frame (C2) with width 990 and height 1440. This checks that the writer reads
    // height before width and puts them into the MediaBox in the right order.
    const QByteArray jpeg = fakeJpeg(kApp0 + frameHeader(0xC2, 990, 1440, 4));
    ASSERT_TRUE(writeToBuffer(jpeg, pdf).ok());
    // Four components switch the colour space and add a Decode array that inverts each of the four
    // channels, placed between Filter and Length.
    EXPECT_TRUE(pdf.contains("/Filter [/DCTDecode]\n"
                             "/ColorSpace /DeviceCMYK\n"
                             "/Decode[1 0 1 0 1 0 1 0]\n"
                             "/Length 1000 >>\n"));
    EXPECT_TRUE(pdf.contains("/MediaBox [ 0 0 990 1440 ]\n"));
    EXPECT_FALSE(pdf.contains("DeviceRGB"));
}

// One scan expectation. readOk is whether readJpegFrameInfo succeeded, found is whether it
// accepted a frame, and width, height and cmyk are compared only when found is true.
struct ScanCase {
    const char* what;
    QByteArray data;
    bool readOk;
    bool found;
    int width;
    int height;
    bool cmyk;
};

TEST(Jpeg2Pdf, MarkerScanFindsTheFrameHeader) {
    // A complete frame header inside an APP1 payload must be skipped along with its segment, or
    // the thumbnail's 160 x 120 would be reported instead of the main frame.
    const QByteArray thumbnail =
        segment(0xE1, QByteArray("Exif\0\0", 6) + frameHeader(0xC0, 160, 120, 3));
    // Metadata well past the first piece of the device read for the headers.
    QByteArray bigMetadata;
    // Five 60004-byte segments, about 300 kB, so the frame header lies far beyond any small first
    // read; the 400000 total size leaves room for padding.
    for (int i = 0; i < 5; ++i)
        bigMetadata += segment(0xE2, QByteArray(60000, char('a' + i)));
    // A start-of-scan segment with a 10-byte payload. Anything after it counts as entropy-coded
    // data, so a frame header placed there must not be found.
    const QByteArray scanStart =
        segment(0xDA, QByteArray("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
    // Cases that end in readOk false are inputs cut short (empty, truncated, or a length running
    // past the end). Cases with readOk true and found false are complete but unusable: wrong start
    // bytes, end of image or fill bytes before any frame, an unknown frame type, one or two
    // components, or a length below 2.
    const ScanCase cases[] = {
        {"baseline RGB", rgbJpeg(1400, 990), true, true, 1400, 990, false},
        {"frame header behind 300 kB of metadata",
         fakeJpeg(kApp0 + bigMetadata + frameHeader(0xC0, 321, 123, 3), 400000), true, true, 321,
         123, false},
        {"fill bytes before the frame header",
         fakeJpeg(kApp0 + QByteArray("\xFF\xFF", 2) + frameHeader(0xC2, 64, 48, 3)), true, true, 64,
         48, false},
        {"RSTn and TEM before the frame header",
         fakeJpeg(QByteArray("\xFF\xD0\xFF\x01", 4) + frameHeader(0xC0, 64, 48, 4)), true, true, 64,
         48, true},
        {"a frame header after the start of scan is image data",
         fakeJpeg(kApp0 + scanStart + frameHeader(0xC0, 64, 48, 3)), true, false, 0, 0, false},
        {"metadata cut short past the first piece",
         (kStartOfImage + kApp0 + bigMetadata).chopped(1), false, false, 0, 0, false},
        {"progressive RGB", fakeJpeg(frameHeader(0xC2, 800, 600, 3)), true, true, 800, 600, false},
        {"progressive CMYK", fakeJpeg(frameHeader(0xC2, 640, 480, 4)), true, true, 640, 480, true},
        {"largest 16-bit size", fakeJpeg(frameHeader(0xC0, 65535, 65535, 3)), true, true, 65535,
         65535, false},
        {"thumbnail frame inside APP1 is skipped",
         fakeJpeg(kApp0 + thumbnail + frameHeader(0xC0, 4000, 3000, 3)), true, true, 4000, 3000,
         false},
        {"greyscale", fakeJpeg(frameHeader(0xC0, 100, 100, 1)), true, false, 100, 100, false},
        {"two components", fakeJpeg(frameHeader(0xC2, 100, 100, 2)), true, false, 100, 100, false},
        {"not starting with FF D8", QByteArray("\x89PNG\r\n\x1a\n", 8) + rgbJpeg(10, 10), true,
         false, 0, 0, false},
        {"end of image before any frame", kStartOfImage + kApp0 + kEndOfImage + rgbJpeg(10, 10),
         true, false, 0, 0, false},
        {"FF FF before any frame", kStartOfImage + QByteArray("\xFF\xFF", 2) + rgbJpeg(10, 10),
         true, false, 0, 0, false},
        {"lossless frame C3 is not a frame we know", fakeJpeg(frameHeader(0xC3, 10, 10, 3)), true,
         false, 0, 0, false},
        {"segment length below 2", kStartOfImage + QByteArray("\xFF\xE0\x00\x01", 4) + kEndOfImage,
         true, false, 0, 0, false},
        {"empty data", QByteArray(), false, false, 0, 0, false},
        {"only the start of image", kStartOfImage, false, false, 0, 0, false},
        {"data ends inside a segment", (kStartOfImage + kApp0).left(10), false, false, 0, 0, false},
        {"segment length passes the end",
         kStartOfImage + QByteArray("\xFF\xE0\x10\x00", 4) + QByteArray(100, 'x'), false, false, 0,
         0, false},
        {"data ends inside the frame header",
         (kStartOfImage + frameHeader(0xC0, 10, 10, 3)).left(8), false, false, 0, 0, false},
    };
    // EXPECT rather than ASSERT, so every failing case is reported by its description in a single
    // run.
    for (const ScanCase& c : cases) {
        bool readOk = false;
        const JpegFrameInfo info = scan(c.data, &readOk);
        EXPECT_EQ(readOk, c.readOk) << c.what;
        EXPECT_EQ(info.found, c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(info.width, c.width) << c.what;
            EXPECT_EQ(info.height, c.height) << c.what;
            EXPECT_EQ(info.cmyk, c.cmyk) << c.what;
        }
    }
}

TEST(Jpeg2Pdf, UnrecognisedJpegWritesNothingAndCreatesNoFile) {
    const QByteArray greyscale = fakeJpeg(frameHeader(0xC0, 100, 100, 1));
    QByteArray pdf;
    // The buffer staying empty shows that recognition happens before any byte is written.
    EXPECT_EQ(writeToBuffer(greyscale, pdf).error().kind, PdfError::NotRecognised);
    EXPECT_TRUE(pdf.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("grey.pdf");
    QByteArray input = greyscale;
    QBuffer jpeg(&input);
    jpeg.open(QIODevice::ReadOnly);
    const PdfWriteResult result = WriteJpegPdf(jpeg, path);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, PdfError::NotRecognised);
    // The file path variant must not leave even an empty file behind for an input it rejects.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Jpeg2Pdf, FileFailures) {
    QTemporaryDir dir;
    QByteArray good = rgbJpeg(1400, 990);
    // Cut off after 12 bytes, inside the APP0 payload, so the scan fails with a read error rather
    // than NotRecognised.
    QByteArray truncated = (kStartOfImage + kApp0 + frameHeader(0xC0, 10, 10, 3)).left(12);
    QBuffer goodJpeg(&good);
    goodJpeg.open(QIODevice::ReadOnly);
    QBuffer truncatedJpeg(&truncated);
    truncatedJpeg.open(QIODevice::ReadOnly);

    const PdfWriteResult noName = WriteJpegPdf(goodJpeg, QString());
    EXPECT_EQ(noName.error().kind, PdfError::Failed);
    // The exact message for an empty save name is part of what callers see.
    EXPECT_EQ(noName.error().message, QStringLiteral("SaveName is nil"));

    const QString truncatedPath = dir.filePath("truncated.pdf");
    const PdfWriteResult readError = WriteJpegPdf(truncatedJpeg, truncatedPath);
    EXPECT_EQ(readError.error().kind, PdfError::Failed);
    EXPECT_FALSE(readError.error().message.isEmpty());
    // A read failure, like a rejected input, must leave no file at the target path.
    EXPECT_FALSE(QFile::exists(truncatedPath));

    // The subdirectory does not exist, so opening the file fails and must be reported as Failed
    // with a message.
    const PdfWriteResult cannotCreate = WriteJpegPdf(goodJpeg, dir.filePath("missing/board.pdf"));
    EXPECT_EQ(cannotCreate.error().kind, PdfError::Failed);
    EXPECT_FALSE(cannotCreate.error().message.isEmpty());

    // A device that refuses writes is a failure, never a success.
    QByteArray sink;
    QBuffer readOnlySink(&sink);
    readOnlySink.open(QIODevice::ReadOnly);
    // goodJpeg has already been handed to earlier calls; the exact-bytes check below still expects
    // the whole JPEG from this same device.
    const PdfWriteResult refused = writeJpegPdfTo(goodJpeg, readOnlySink);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, PdfError::Failed);

    // An existing file is replaced entirely.
    const QString path = dir.filePath("board.pdf");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 5000 bytes is longer than the 1763-byte PDF, so the equality below also shows that the
        // old file is truncated and not just overwritten at its start.
        old.write(QByteArray(5000, 'z'));
    }
    ASSERT_TRUE(WriteJpegPdf(goodJpeg, path).ok());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray(kExpectedHead) + good + QByteArray(kExpectedTail));
}

// A PDF made from a real encoded JPEG must satisfy outside readers.
TEST(Jpeg2Pdf, RealJpegGivesAValidRenderablePdf) {
    // Both tools are looked up on PATH, and the test is skipped rather than failed when either is
    // absent.
    const QString qpdf = QStandardPaths::findExecutable("qpdf");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (qpdf.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "qpdf or pdftoppm missing";

    QImage page(140, 99, QImage::Format_RGB32);
    page.fill(Qt::white);
    // A red block filling x 30 to 89 and y 20 to 59 on white. (60, 40) below lies inside it and
    // (5, 5) lies in the white margin.
    for (int y = 20; y < 60; ++y)
        for (int x = 30; x < 90; ++x)
            page.setPixel(x, y, qRgb(200, 30, 30));
    QByteArray jpegBytes;
    {
        QBuffer buffer(&jpegBytes);
        buffer.open(QIODevice::WriteOnly);
        // Quality 90 keeps the red and white well inside the colour thresholds checked below
        // despite JPEG loss.
        ASSERT_TRUE(page.save(&buffer, "JPG", 90));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("board.pdf");
    QBuffer jpeg(&jpegBytes);
    jpeg.open(QIODevice::ReadOnly);
    ASSERT_TRUE(WriteJpegPdf(jpeg, path).ok());

    QProcess check;
    check.start(qpdf, {"--check", path});
    // Each tool gets 60 seconds; a timeout fails the test instead of hanging it.
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    // At 72 dpi one PDF unit is one pixel: the page renders at the image's own size.
    QProcess render;
    // With -singlefile, pdftoppm writes the prefix plus ".png" without a page-number suffix, which
    // is the name read back below.
    render.start(pdftoppm, {"-png", "-r", "72", "-singlefile", path, dir.filePath("page")});
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage rendered(dir.filePath("page.png"));
    ASSERT_FALSE(rendered.isNull());
    // A 1:1 size only holds if the MediaBox and the image matrix both use the pixel dimensions,
    // here 140 x 99.
    EXPECT_EQ(rendered.size(), page.size());
    const QColor inside = rendered.pixelColor(60, 40);
    // Loose thresholds leave room for JPEG and rendering changes to the exact colour.
    EXPECT_GT(inside.red(), 150);
    EXPECT_LT(inside.green(), 80);
    EXPECT_GT(QColor(rendered.pixel(5, 5)).lightness(), 230);
}

// Hostile and real files: the scan never hangs or reads out of bounds, and whatever it accepts
// is written whole.
TEST(Jpeg2Pdf, CorpusFilesAreScannedSafely) {
    // The corpus directory comes from the environment, and without it the test is skipped.
    const QString corpus = qEnvironmentVariable("VIZARO_CORPUS");
    if (corpus.isEmpty() || !QFileInfo(corpus).isDir())
        GTEST_SKIP() << "no test corpus";
    int files = 0, written = 0;
    // PNG files are included on purpose. They do not start with FF D8, so they exercise the
    // rejection path alongside the JPEGs.
    QDirIterator it(corpus, {"*.jpg", "*.jpeg", "*.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        ++files;
        QByteArray pdf;
        const PdfWriteResult result = writeToBuffer(bytes, pdf);
        if (!result.ok()) {
            // A rejected file must leave the output empty, the same rule as for the greyscale
            // input.
            EXPECT_TRUE(pdf.isEmpty()) << file.fileName().toStdString();
            continue;
        }
        ++written;
        // An accepted file must appear unchanged as the stream, with a Length equal to its full
        // size, so nothing was cut or padded.
        EXPECT_TRUE(pdf.contains("/Length " + QByteArray::number(bytes.size()) + " >>\nstream\n" +
                                 bytes + "endstream\n"))
            << file.fileName().toStdString();
        EXPECT_TRUE(pdf.endsWith("%%EOF"));
    }
    // Lower bounds guard against a corpus that is nearly empty or a scan that rejects almost
    // everything, either of which would make the loop above prove little.
    EXPECT_GT(files, 600);
    EXPECT_GT(written, 50);
}

} // namespace
