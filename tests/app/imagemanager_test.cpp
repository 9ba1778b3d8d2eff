// The image manager seen from the main window: what the photo-tools button hands it, what comes
// back depending on how it is left, and that the main window's list still scrolls with the wheel.
#include "app/windowtestfixture.h"
#include "board/imagecodecs.h"
#include "photoprep/cropviewer.h"
#include "photoprep/imagemanagerwindow.h"
#include "ui/folderchooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QWindow>
#include <functional>

namespace vizaro::testing {
namespace {

class ImageManagerFromMainWindow : public WindowTest {
protected:
    // Clicks the photo-tools button and runs `inside` while the image manager is shown.
    void openImageManager(const std::function<void(ImageManagerWindow&)>& inside) {
        QTimer::singleShot(0, window.get(), [this, inside] {
            ImageManagerWindow* manager = window->imageManager();
            EXPECT_TRUE(manager->isVisible() && manager->isModal());
            inside(*manager);
            if (manager->isVisible())
                manager->findChild<QToolButton*>("OK")->click();
        });
        find<QToolButton>("Photos_Outils")->click();
        EXPECT_FALSE(window->imageManager()->isVisible());
    }
    QString photoFolder() const { return find<FolderChooser>("Photos")->path(); }
};

TEST_F(ImageManagerFromMainWindow, TheCropFrameFollowsTheCellRatioAsTyped) {
    openShown();
    const struct {
        const char* ratio;
        bool ignoreFirstName;
        double cropRatio;
        QSize frame;
    } cases[] = {
        {"0,75", false, 0.9375, {187, 200}},
        {"0,75", true, 0.75 / 0.9, {166, 200}},
        {"4,2", false, 0.75, {150, 200}},
        {"10", false, 0.75, {150, 200}}, // not yet clamped: the box keeps the focus
        {"1,6", false, 2.0, {200, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        auto* ratio = find<QLineEdit>("Ratio");
        ratio->setFocus();
        ratio->setText(QString::fromUtf8(c.ratio));
        find<QCheckBox>("ChampPrenom_Ignorer")->setChecked(c.ignoreFirstName);
        openImageManager([&](ImageManagerWindow& manager) {
            EXPECT_NEAR(manager.cropRatio(), c.cropRatio, 1e-9);
            EXPECT_EQ(manager.findChild<QWidget*>("Panel")->size(), c.frame);
            EXPECT_EQ(manager.folder(), photoFolder());
            EXPECT_EQ(manager.findChild<CropViewer*>("ImageCrop")->backgroundColour(),
                      window->boardSettings().PhotoBackground);
        });
    }
}

// A new cell ratio typed in the main window, the manager opened again with a photo still
// selected: the crop saved by a double-click is exactly the part the frame shows (here the whole
// photo, fitted), whatever the frame's size was when the photo was first shown.
TEST_F(ImageManagerFromMainWindow, TheCropSavedIsWhatTheFrameShowsAfterTheRatioChanged) {
    QImage photo(1000, 750, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    ASSERT_TRUE(encodeJpegFile(photo, QDir(programDir.path()).filePath("photo.jpg"), 90));
    openShown();
    const QString path = QDir(photoFolder()).filePath("photo.jpg");
    auto* ratio = find<QLineEdit>("Ratio");
    const auto cropView = [](ImageManagerWindow& manager) {
        return manager.findChild<CropViewer*>("ImageCrop");
    };
    ratio->setFocus();
    ratio->setText(QStringLiteral("1,2"));
    openImageManager([&](ImageManagerWindow& manager) {
        manager.selectPhoto(path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cropView(manager)->fileName() == path; }, 10000));
    });
    ratio->setText(QStringLiteral("0,6"));
    openImageManager([&](ImageManagerWindow& manager) {
        CropViewer* crop = cropView(manager);
        ASSERT_TRUE(QTest::qWaitFor([&] { return crop->fileName() == path; }, 10000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
        QWidget* thumb = crop->thumb();
        const QPoint centre = thumb->mapTo(&manager, thumb->rect().center());
        QTest::mouseDClick(manager.windowHandle(), Qt::LeftButton, {}, centre);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.cropSaving(); }, 10000));
    });
    const Result<QImage> saved = decodePhotoFile(path);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->size(), QSize(1000, 750)) << "the frame showed the whole photo";
}

TEST_F(ImageManagerFromMainWindow, OnlyCloseButtonOrEscapeGiveTheFolderBack) {
    QTemporaryDir other;
    writeFile(other.path(), "a.jpg", "not decoded here");
    open();
    const QString start = photoFolder();
    ASSERT_FALSE(start.isEmpty());

    openImageManager([&](ImageManagerWindow& manager) {
        manager.setFolder(other.path());
        manager.close(); // the close box
    });
    EXPECT_EQ(photoFolder(), start);

    openImageManager([&](ImageManagerWindow& manager) {
        EXPECT_EQ(manager.folder(), start) << "each opening starts on the main window's folder";
        manager.setFolder(other.path());
        QTest::keyClick(manager.findChild<QWidget*>("Explorateur"), Qt::Key_Escape);
    });
    EXPECT_EQ(photoFolder(), other.path());
    EXPECT_EQ(window->photoCount(), 1) << "the photos of the new folder are counted";
    // For a person to look at: VIZARO_SHOT_DIR=folder keeps a picture of the main window now.
    if (const QString shots = qEnvironmentVariable("VIZARO_SHOT_DIR"); !shots.isEmpty())
        window->grab().save(QDir(shots).filePath("main-window-after-image-manager.png"));

    const QRect place(40, 50, 700, 520);
    openImageManager([&](ImageManagerWindow& manager) {
        manager.setGeometry(place);
        manager.findChild<QToolButton*>("OK")->click();
    });
    openImageManager([&](ImageManagerWindow& manager) {
        EXPECT_EQ(manager.geometry(), place) << "size and place kept between openings";
    });
}

TEST_F(ImageManagerFromMainWindow, TheRosterListStillScrollsWithTheWheel) {
    QByteArray roster;
    for (int i = 0; i < 200; ++i)
        roster += QByteArray("NOM") + QByteArray::number(i) + ";Prénom\r\n";
    const QString path = writeFile(programDir.path(), "liste.csv", roster);
    openShown();
    chooseRosterFile(path);
    ASSERT_NE(window->imageManager(), nullptr) << "made with the main window";
    auto* list = find<QTreeView>("Liste");
    QScrollBar* scroll = list->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    const QPoint global = list->viewport()->mapToGlobal(list->viewport()->rect().center());
    QWheelEvent event(QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->windowHandle(), &event);
    EXPECT_GT(scroll->value(), 0);
}

} // namespace
} // namespace vizaro::testing
