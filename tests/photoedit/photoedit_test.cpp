// The one edit pipeline: for each edit and each kind of photo, the way the new photo is made
// (lossless, encoded again, copied, converted), the one refusal of phone photos in place, and
// a failure that leaves the photo and its folder as they were.
#include "board/exiffixtures.h"
#include "board/imagecodecs.h"
#include "photoedit/photoedit.h"
#include "support/files.h"
#include "support/jpegbytes.h"
#include "support/phonephotos.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;
using vizaro::testing::readAll;
using vizaro::testing::writeAll;

namespace {

// Red grows with x and green with y while blue stays at 90, so pixels differ across the picture.
// At width 128, x = 64 gives red 64*255/128 = 127.
QImage pattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 90));
    return image;
}

// EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning void. A
// failed encode is recorded, and whatever bytes reached the buffer are still returned.
QByteArray pngBytes(const QImage& picture) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(encodePng(picture, out, PngEncodeOptions{}));
    return out.data();
}

// The two JPEG kinds differ only in size: 128 and 96 are multiples of 16, while 130 and 99 are
// not. The test names call these whole and partial blocks.
enum class Photo { JpegOnBlocks, JpegOffBlocks, Png, Heic };

QByteArray photoBytes(Photo photo) {
    switch (photo) {
    case Photo::JpegOnBlocks:
        return vizaro::testing::jpegBytes(pattern(QSize(128, 96)));
    case Photo::JpegOffBlocks:
        return vizaro::testing::jpegBytes(pattern(QSize(130, 99)));
    case Photo::Png:
        return pngBytes(pattern(QSize(128, 96)));
    case Photo::Heic:
        return vizaro::testing::heicBytes(pattern(QSize(128, 96)));
    }
    // Reached only for a value outside the four listed kinds. It gives an empty array.
    return {};
}

struct Case {
    const char* name;
    Photo photo;
    PhotoEdit edit;
    std::optional<EditMethod> method; // empty: refused
    QSize size;                       // of the new photo
};

// A turn swaps width and height, so 128x96 becomes 96x128 and 130x99 becomes 99x130. A cut keeps
// the rectangle's 64x48. A HEIC is refused for both edits.
TEST(PhotoEditPipeline, EachEditOfEachPhotoIsMadeTheWayItsBytesAllow) {
    const QRect onBlocks(16, 16, 64, 48);
    // onBlocks starts at 16,16, on the grid of the whole-block photo. offBlocks starts at 5,7, off
    // that grid, with the same 64x48 size.
    const QRect offBlocks(5, 7, 64, 48);
    // The "hand-set crop" case uses the same on-grid rectangle as a lossless cut. With the second
    // argument false it must be Reencoded instead.
    const std::vector<Case> cases = {
        {"turn a JPEG of whole blocks",
         Photo::JpegOnBlocks,
         PhotoEdit::turn(TurnDirection::Clockwise),
         EditMethod::Lossless,
         {96, 128}},
        {"turn a JPEG of partial blocks",
         Photo::JpegOffBlocks,
         PhotoEdit::turn(TurnDirection::CounterClockwise),
         EditMethod::Reencoded,
         {99, 130}},
        {"turn a PNG",
         Photo::Png,
         PhotoEdit::turn(TurnDirection::Clockwise),
         EditMethod::Reencoded,
         {96, 128}},
        {"cut on the block grid",
         Photo::JpegOnBlocks,
         PhotoEdit::cut(onBlocks),
         EditMethod::Lossless,
         {64, 48}},
        {"cut off the block grid",
         Photo::JpegOnBlocks,
         PhotoEdit::cut(offBlocks),
         EditMethod::Reencoded,
         {64, 48}},
        {"hand-set crop on the grid",
         Photo::JpegOnBlocks,
         PhotoEdit::cut(onBlocks, false),
         EditMethod::Reencoded,
         {64, 48}},
        {"cut a PNG", Photo::Png, PhotoEdit::cut(onBlocks), EditMethod::Reencoded, {64, 48}},
        {"turn a HEIC", Photo::Heic, PhotoEdit::turn(TurnDirection::Clockwise), std::nullopt, {}},
        {"cut a HEIC", Photo::Heic, PhotoEdit::cut(onBlocks), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // A fresh directory per case keeps the file count at the end about this case alone.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Élève.jpg"));
        const QByteArray before = photoBytes(c.photo);
        ASSERT_TRUE(writeAll(path, before));
        const Result<EditMethod, EditFailure> edited = editPhotoFile(path, c.edit);
        if (!c.method) {
            ASSERT_FALSE(edited) << c.name;
            EXPECT_EQ(edited.error().step, EditFailure::Step::Refused) << c.name;
            EXPECT_TRUE(edited.error().message.contains(QStringLiteral("vizaro import"))) << c.name;
            EXPECT_EQ(readAll(path), before) << c.name;
            continue;
        }
        // gtest evaluates the streamed message only when the assertion fails, so error() is read
        // only on a failed result.
        ASSERT_TRUE(edited) << c.name << ": " << edited.error().message.toStdString();
        EXPECT_EQ(*edited, *c.method) << c.name;
        const QByteArray after = readAll(path);
        EXPECT_EQ(hasPngSignature(after), c.photo == Photo::Png) << c.name << ": format kept";
        const Result<QImage> picture = decodePhotoData(after, path);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->size(), c.size) << c.name;
        // QDir::Hidden counts hidden files too. A hidden temporary left by the write would make
        // the count 2.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << c.name << ": nothing left beside the photo";
    }
}

TEST(PhotoEditPipeline, AnImportCopiesTurnsOrConvertsIntoANewFileAndNeverReplaces) {
    struct ImportCase {
        const char* name;
        Photo photo;
        EditMethod method;
    };
    // An upright JPEG and a PNG are copied; a HEIC is converted.
    for (const ImportCase& c : {ImportCase{"upright JPEG", Photo::JpegOnBlocks, EditMethod::Copied},
                                ImportCase{"PNG", Photo::Png, EditMethod::Copied},
                                ImportCase{"HEIC", Photo::Heic, EditMethod::Converted}}) {
        QTemporaryDir dir;
        // The .src extension names no photo kind, so the method cannot come from the source's
        // name.
        const QString source = dir.filePath(QStringLiteral("IMG_0001.src"));
        const QByteArray bytes = photoBytes(c.photo);
        ASSERT_TRUE(writeAll(source, bytes));
        const QString target = dir.filePath(QStringLiteral("DUPONT Léa.jpg"));
        const Result<EditMethod, EditFailure> imported =
            editPhotoFile(source, PhotoEdit::importAs(target));
        ASSERT_TRUE(imported) << c.name;
        EXPECT_EQ(*imported, c.method) << c.name;
        // Only a copy can be compared byte for byte; a converted HEIC has new bytes.
        if (c.method == EditMethod::Copied)
            EXPECT_EQ(readAll(target), bytes) << c.name;
        EXPECT_EQ(readAll(source), bytes) << c.name << ": the original is never changed";

        // The name is taken now: nothing replaces it.
        const QByteArray first = readAll(target);
        const Result<EditMethod, EditFailure> again =
            editPhotoFile(source, PhotoEdit::importAs(target));
        ASSERT_FALSE(again) << c.name;
        EXPECT_EQ(again.error().step, EditFailure::Step::Write) << c.name;
        EXPECT_EQ(readAll(target), first) << c.name;
        // Two files: the source and the first import, with nothing left by the refused second
        // write.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << c.name;
    }
}

TEST(PhotoEditPipeline, AnImportedPngIsCopiedAsItIsWhateverItsExifSays) {
    // A PNG is drawn as it is stored by every viewer that ignores eXIf: it stays as it is.
    const QByteArray png = exiffixtures::withPngExif(photoBytes(Photo::Png),
                                                     exiffixtures::tiffBlock({.orientation = 6}));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("DUPONT Léa.png"));
    // The source path names no file in dir; the bytes come from png itself.
    const Result<EditMethod, EditFailure> imported = editPhotoBytes(
        dir.filePath(QStringLiteral("source.png")), png, PhotoEdit::importAs(target));
    ASSERT_TRUE(imported);
    EXPECT_EQ(*imported, EditMethod::Copied);
    EXPECT_EQ(readAll(target), png);
}

TEST(PhotoEditPipeline, APhotoThatCannotBeReadOrDecodedIsLeftAsItWas) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absente.jpg"));
    const auto notRead = editPhotoFile(missing, PhotoEdit::turn(TurnDirection::Clockwise));
    ASSERT_FALSE(notRead);
    EXPECT_EQ(notRead.error().step, EditFailure::Step::Read);

    const QString broken = dir.filePath(QStringLiteral("abîmée.jpg"));
    static constexpr char kSignatureAndNoise[] = "\xFF\xD8\xFF\xE0 not a photo";
    // sizeof counts the terminating nul, so one is subtracted to write only the listed bytes.
    const QByteArray brokenBytes(kSignatureAndNoise, sizeof kSignatureAndNoise - 1);
    ASSERT_TRUE(writeAll(broken, brokenBytes));
    for (const PhotoEdit& edit :
         {PhotoEdit::turn(TurnDirection::Clockwise), PhotoEdit::cut(QRect(0, 0, 8, 8))}) {
        const auto notDecoded = editPhotoFile(broken, edit);
        ASSERT_FALSE(notDecoded);
        EXPECT_EQ(notDecoded.error().step, EditFailure::Step::Decode);
        EXPECT_EQ(readAll(broken), brokenBytes);
    }

    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(writeAll(photo, photoBytes(Photo::JpegOffBlocks)));
    // The 130x99 photo is too small for this rectangle: 100+64 = 164 > 130 and 80+48 = 128 > 99.
    // It fails at the Decode step with a French message.
    const auto outside = editPhotoFile(photo, PhotoEdit::cut(QRect(100, 80, 64, 48)));
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error().step, EditFailure::Step::Decode);
    EXPECT_TRUE(outside.error().message.contains(QStringLiteral("sort de l'image")));
}

} // namespace
