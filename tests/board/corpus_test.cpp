// Robustness of the photo decoders over the shared corpus of real and hostile JPEG/PNG files
// ($VIZARO_CORPUS, see its MANIFEST.md): every file gives an image or a message, never a crash,
// a hang or an allocation of the size a forged header claims.
#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

// Reads the corpus root from the environment on each call. An unset variable gives an empty
// string, which SetUp turns into a skip.
QString corpusDir() {
    return qEnvironmentVariable("VIZARO_CORPUS");
}

// Collects every regular file under the root, subdirectories included, so the decoders also get
// files of any name or extension.
QStringList corpusFiles() {
    QStringList files;
    QDirIterator it(corpusDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Sorting keeps the decoding order the same on every run, whatever order the file system
    // yields. So failures and the printed list come out in a stable order.
    files.sort();
    return files;
}

class CorpusTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a corpus every test is skipped rather than failed. The printf line is what ctest
        // looks for to report the skip.
        if (corpusDir().isEmpty() || !QFileInfo(corpusDir()).isDir()) {
            // ctest reports the run as skipped on this line (tests/CMakeLists.txt).
            std::printf("SKIPPED: no photo corpus at \"%s\"\n", qPrintable(corpusDir()));
            // GTEST_SKIP returns from SetUp, so the test body does not run.
            GTEST_SKIP() << "VIZARO_CORPUS not set or absent";
        }
    }
    // Joins a path relative to the corpus root, for tests that look for named files.
    QString file(const QString& relative) const { return QDir(corpusDir()).filePath(relative); }
};

TEST_F(CorpusTest, EveryFileGivesAnImageOrAMessage) {
    const QStringList files = corpusFiles();
    // A missing or trimmed-down directory would otherwise let the loop pass while checking almost
    // nothing.
    ASSERT_GT(files.size(), 600);
    int decoded = 0;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const Result<QImage> result = decodePhotoFile(path);
        // Either outcome is allowed, but a refusal must carry a non-empty message.
        EXPECT_TRUE(result.ok() || !result.error().message.isEmpty());
        if (!result.ok())
            continue;
        ++decoded;
        EXPECT_GT(result->width(), 0);
        EXPECT_GT(result->height(), 0);
        // The product is formed in 64 bits so that large dimensions cannot overflow int before
        // being compared with kMaxPixels. For example, 65535 × 65535 is about 4.29e9.
        EXPECT_LE(qint64(result->width()) * result->height(), kMaxPixels);
        // Every decoded picture must arrive in one of these two 32-bit formats, whatever the
        // source's depth or colour model.
        EXPECT_TRUE(result->format() == QImage::Format_RGB32 ||
                    result->format() == QImage::Format_ARGB32);
    }
    // Refusing everything would pass the loop above, so most of the corpus must actually decode.
    EXPECT_GT(decoded, 400);
}

// No file is refused because of its EXIF block: the upright decoding accepts exactly the files
// the stored-pixels decoders accept, and gives their pictures turned by the orientation read.
// The files that carry an orientation are listed.
TEST_F(CorpusTest, EveryFileDecodesUprightAsItsStoredPictureTurned) {
    QStringList tagged;
    for (const QString& path : corpusFiles()) {
        SCOPED_TRACE(path.toStdString());
        // Unreadable files are skipped here, since the first test already covers them.
        const Result<QByteArray> bytes = codec::readPhotoBytes(path);
        if (!bytes)
            continue;
        // The stored-pixels decoder is chosen by the eight-byte PNG signature, not by the
        // extension. The known-files list shows that some names lie about their content.
        const bool png = bytes->startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
        const Result<QImage> stored =
            png ? decodePngData(*bytes, path) : decodeJpegData(*bytes, path);
        const Result<QImage> upright = decodePhotoData(*bytes, path);
        // ASSERT stops at the first file whose acceptance changes once orientation handling is
        // added.
        ASSERT_EQ(upright.ok(), stored.ok());
        const int orientation = exifOrientation(*bytes);
        // Whatever the block holds, the reader must give one of the eight defined values, with 1
        // meaning no turn.
        ASSERT_TRUE(orientation >= 1 && orientation <= 8);
        if (orientation != 1)
            tagged << QStringLiteral("%1 %2")
                          .arg(orientation)
                          .arg(QDir(corpusDir()).relativeFilePath(path));
        if (stored) {
            // QImage equality compares size, format and pixels, so a swapped width and height or a
            // one-pixel shift fails.
            EXPECT_TRUE(*upright == applyOrientation(*stored, orientation));
        }
    }
    std::printf("Files with an orientation tag: %s\n", qPrintable(tagged.join(u", ")));
}

TEST_F(CorpusTest, PngSuiteValidFilesDecodeAndBrokenOnesFail) {
    // Only the suite's top-level .png files are scanned, without recursion.
    QDirIterator it(file("png/pngsuite"), {"*.png"}, QDir::Files);
    int count = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // A leading 'x' in a file name marks a broken file, which must fail; every other file must
        // decode.
        const bool broken = it.fileName().startsWith('x');
        const Result<QImage> result = decodePhotoFile(path);
        EXPECT_EQ(result.ok(), !broken)
            << path.toStdString() << " " << result.error().message.toStdString();
        ++count;
    }
    EXPECT_GT(count, 150);
}

TEST_F(CorpusTest, KnownFilesGiveTheExpectedOutcome) {
    // Each case gives a file and either the size it must decode to or an empty size that requires
    // a failure.
    const struct {
        const char* file;
        QSize size; // empty: must fail
        // When set, the failure message must contain this fragment. Here it is given only for the
        // oversized dimensions.
        const char* messagePart = nullptr;
    } cases[] = {
        {"generated/misc/png_content_named.jpg", {32, 32}},
        {"generated/misc/jpeg_content_named.png", {227, 149}},
        {"generated/jpeg/truncated_half_entropy_data.jpg", {227, 149}},
        {"generated/jpeg/no_eoi.jpg", {227, 149}},
        {"generated/jpeg/fill_bytes_before_markers.jpg", {227, 149}},
        {"generated/jpeg/sof1_extended_sequential.jpg", {227, 149}},
        {"generated/png/tEXt_3000_chunks.png", {32, 32}},
        {"generated/png/ztxt_bomb_64MiB.png", {32, 32}},
        {"generated/png/iccp_bomb_64MiB.png", {32, 32}},
        {"generated/misc/aspect_10000x1_gray8.png", {10000, 1}},
        {"jpeg/go-testdata/video-001.cmyk.jpeg", {150, 103}},
        {"jpeg/seed-corpora-bugs/github_347/overflow2.jpg", {8500, 8146}},
        {"generated/jpeg/sof_30000x30000.jpg", {}, "trop grande"},
        {"generated/jpeg/sof_65500x65500.jpg", {}, "trop grande"},
        {"generated/png/bomb_30000x30000_gray1.png", {}, "trop grande"},
        {"generated/png/bomb_30000x30000_gray1_interlaced.png", {}, "trop grande"},
        {"generated/png/bomb_30000x30000_rgba8_one_row_only.png", {}, "trop grande"},
        {"generated/png/dims_65535x65535_rgba16_no_data.png", {}, "trop grande"},
        {"generated/jpeg/progressive_10001_scans_eob_runs_2048x2048.jpg", {}},
        {"generated/jpeg/sof_65535x65535.jpg", {}},
        {"generated/jpeg/soi_only.jpg", {}},
        {"generated/jpeg/truncated_after_sos_header.jpg", {}},
        {"generated/jpeg/double_soi.jpg", {}},
        {"generated/png/bad_crc_idat.png", {}},
        {"generated/png/unknown_critical_chunk.png", {}},
        {"generated/png/truncated_in_idat.png", {}},
        {"generated/png/dims_2147483647x2147483647_header_only.png", {}},
        {"generated/misc/gif_content_named.jpg", {}},
        {"generated/misc/zero_bytes.png", {}},
        {"png/libpng-testpngs/crashers/huge_pCAL_chunk.png", {}},
        {"png/libpng-testpngs/crashers/huge_IDAT.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A missing file is skipped rather than failed, so the remaining cases still run on a
        // partial corpus.
        if (!QFileInfo::exists(file(c.file)))
            continue; // a trimmed corpus
        const Result<QImage> result = decodePhotoFile(file(c.file));
        // A default QSize is (-1, -1) and counts as empty, which selects the failure branch. A
        // real size such as {10000, 1} is not empty.
        if (c.size.isEmpty()) {
            EXPECT_FALSE(result.ok());
            EXPECT_FALSE(result.error().message.isEmpty());
            if (c.messagePart) {
                EXPECT_TRUE(result.error().message.contains(QLatin1String(c.messagePart)))
                    << result.error().message.toStdString();
            }
        } else {
            EXPECT_TRUE(result.ok()) << result.error().message.toStdString();
            // Only the size is checked here. For example, the CMYK JPEG must come out as 150 ×
            // 103.
            EXPECT_EQ(result->size(), c.size);
        }
    }
}

TEST_F(CorpusTest, AdobeCmykPhotoLooksLikeItsRgbOriginal) {
    // This test needs the CMYK file and compares it with the RGB file beside it. It stops early
    // with a skip if the CMYK file is absent.
    if (!QFileInfo::exists(file("jpeg/go-testdata/video-001.cmyk.jpeg")))
        GTEST_SKIP();
    const Result<QImage> cmyk = decodePhotoFile(file("jpeg/go-testdata/video-001.cmyk.jpeg"));
    const Result<QImage> rgb = decodePhotoFile(file("jpeg/go-testdata/video-001.jpeg"));
    ASSERT_TRUE(cmyk.ok() && rgb.ok());
    ASSERT_EQ(cmyk->size(), rgb->size());
    // The summed absolute channel differences are later divided by three times the pixel count,
    // giving a mean difference per channel.
    qint64 difference = 0;
    for (int y = 0; y < rgb->height(); ++y) {
        for (int x = 0; x < rgb->width(); ++x) {
            // pixel() yields 0xAARRGGBB, so only the red, green and blue parts are compared and
            // alpha is ignored.
            const QRgb a = cmyk->pixel(x, y), b = rgb->pixel(x, y);
            difference +=
                qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    }
    // Without a colour profile the CMYK picture comes out darker (about 35 per channel here),
    // but inverted ink would give a negative, about 175 away.
    EXPECT_LT(difference / (3 * qint64(rgb->width()) * rgb->height()), 60);
}

} // namespace
