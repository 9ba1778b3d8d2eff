// A HEIC or WebP photo is shown by the image manager's crop viewer but never cut: its file would
// hold a JPEG under a phone photo's name. The crop, whether the frame proposed on the face or one
// the user zoomed to, is refused with the way to import the photo, and the file stays byte for
// byte; what the file holds decides, not its name.
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "photoprep/cropviewer.h"
#include "photoprep/imagemanagerwindow.h"
#include "support/fakeprompts.h"
#include "support/files.h"
#include "support/phonephotos.h"
#include "support/portraits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

QString refusalOf(const QString& path) {
    return QStringLiteral("La photo « %1 » est au format HEIC ou WebP : importez-la d'abord en "
                          "JPEG (vizaro import) pour la modifier.")
        .arg(path);
}

// A portrait with a face when the test portrait is installed, a gradient otherwise.
QImage portraitOrGradient() {
    const QImage portrait(kTestPortrait);
    if (portrait.isNull())
        return gradient({300, 400});
    return pastedPortrait(portrait, {600, 800}, 0.6, {150, 250});
}

class PhonePhotoCrop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        heic = heicBytes(portraitOrGradient());
        if (heic.isEmpty())
            GTEST_SKIP() << "this libheif has no HEVC encoder";
        webp = webpBytes(gradient({300, 400}));
    }
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeAll(path, bytes));
        return path;
    }

    QTemporaryDir dir;
    QByteArray heic;
    QByteArray webp;
};

} // namespace

TEST_F(PhonePhotoCrop, TheCropFunctionsRefuseAPhonePhoto) {
    const struct {
        const char* name;
        const QByteArray& bytes;
    } photos[] = {{"IMG_0001.heic", heic}, {"IMG_0002.webp", webp}, {"IMG_0003.jpg", heic}};
    for (const auto& photo : photos) {
        SCOPED_TRACE(photo.name);
        const QString path = write(photo.name, photo.bytes);
        const Result<void> cropped = cropPhotoFile(path, QRect(10, 20, 120, 160));
        ASSERT_FALSE(cropped.ok());
        EXPECT_EQ(cropped.error().message, refusalOf(path));
        const Result<bool> cut = cutPhotoFileToFrame(path, QRect(16, 16, 128, 160));
        ASSERT_FALSE(cut.ok());
        EXPECT_EQ(cut.error().message, refusalOf(path));
        EXPECT_TRUE(readAll(path) == photo.bytes) << "the photo was changed";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  &photo - photos + 1)
            << "nothing left beside it";
    }
}

// Through the image manager, which lists only .jpg, .jpeg and .png names: phone photos under a
// JPEG name, as some transfers leave them.
TEST_F(PhonePhotoCrop, TheImageManagerRefusesToCropAPhonePhoto) {
    const QString framed = write("IMG_0001.jpg", heic);
    const QString zoomed = write("IMG_0002.jpg", heic);
    const QString plain = write("IMG_0003.jpg", webp);
    FakePrompts prompts;
    ImageManagerWindow manager(prompts, QStringLiteral("Vizaro"), nullptr);
    manager.show();
    manager.setFolder(dir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.photoCount() == 3; }, 10000));
    auto* crop = manager.findChild<CropViewer*>(QStringLiteral("ImageCrop"));
    ASSERT_NE(crop, nullptr);

    const struct {
        const QString& path;
        bool zoom;          // zoomed in before the double-click: the frame is the user's
        bool needsProposal; // the face's frame is what is validated
    } cases[] = {{framed, false, true}, {zoomed, true, false}, {plain, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray before = readAll(c.path);
        manager.selectPhoto(c.path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return crop->fileName() == c.path; }, 20000));
        if (c.needsProposal && crop->proposedFrame().isEmpty()) {
            std::cout << "no face proposed (" << kNoTestPortrait << "): that case is skipped\n";
            continue;
        }
        if (c.zoom)
            crop->zoomStep(120);
        prompts.calls.clear();
        crop->validate(); // what a double-click does
        ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.cropSaving(); }, 20000));
        ASSERT_EQ(prompts.calls.size(), 1);
        EXPECT_EQ(prompts.calls[0].kind, PromptCall::Kind::Error);
        EXPECT_EQ(prompts.calls[0].text, kCropFailedMessage.arg(refusalOf(c.path)));
        EXPECT_TRUE(readAll(c.path) == before) << "the photo was changed";
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
