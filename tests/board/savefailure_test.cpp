// Every file the program writes (board images, the board PDF, photo write-backs) either replaces
// its target whole or leaves it as it was, and says so when it could not write every byte.
#include "board/imagecodecs.h"
#include "board/jpeg2pdf.h"
#include "support/files.h"
#include "support/filesizelimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace vizaro;
using vizaro::testing::FileSizeLimit;

namespace {

QImage noisy(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

using vizaro::testing::readAll;

} // namespace

TEST(SaveFailure, AWriteCutShortLeavesTheOldFileAndIsReported) {
    const QImage image = noisy(300, 200); // tens of kilobytes in every format
    QByteArray jpegBytes;
    {
        QBuffer buffer(&jpegBytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(encodeJpeg(image, buffer, 90));
    }
    const struct {
        const char* name;
        std::function<bool(const QString&)> write;
    } writers[] = {
        {"board.png", [&](const QString& path) { return encodePngFile(image, path).ok(); }},
        {"board.jpg", [&](const QString& path) { return encodeJpegFile(image, path, 90).ok(); }},
        {"board.bmp", [&](const QString& path) { return encodeBmpFile(image, path).ok(); }},
        {"board.pdf",
         [&](const QString& path) {
             QBuffer jpeg(&jpegBytes);
             jpeg.open(QIODevice::ReadOnly);
             return WriteJpegPdf(jpeg, path).ok();
         }},
    };
    for (const auto& writer : writers) {
        QTemporaryDir dir;
        const QString path = dir.filePath(writer.name);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the board saved last week");
        }
        bool written = true;
        {
            const FileSizeLimit limit(4096);
            written = writer.write(path);
        }
        EXPECT_FALSE(written) << writer.name;
        EXPECT_EQ(readAll(path), "the board saved last week") << writer.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << writer.name << ": leftover";
        // Without the limit the same writer succeeds.
        EXPECT_TRUE(writer.write(path)) << writer.name;
        EXPECT_GT(readAll(path).size(), 4096) << writer.name;
    }
}
