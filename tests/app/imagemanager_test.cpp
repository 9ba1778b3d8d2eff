// The image manager seen from the main window: what the photo-tools button hands it, what comes
// back depending on how it is left, and that the main window's list still scrolls with the wheel.
#include "app/windowtestfixture.h"

#include "photoprep/ficheexploration.h"
#include "photoprep/imagecrop.h"
#include "ui/folderchooser.h"

#include <QApplication>
#include <QCheckBox>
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
    void openImageManager(const std::function<void(TFicheExploration&)>& inside) {
        QTimer::singleShot(0, window.get(), [this, inside] {
            TFicheExploration* manager = window->imageManager();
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
    const struct { const char* ratio; bool ignoreFirstName; double cropRatio; QSize frame; } cases[] = {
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
        openImageManager([&](TFicheExploration& manager) {
            EXPECT_NEAR(manager.cropRatio(), c.cropRatio, 1e-9);
            EXPECT_EQ(manager.findChild<QWidget*>("Panel")->size(), c.frame);
            EXPECT_EQ(manager.folder(), photoFolder());
            EXPECT_EQ(manager.findChild<TImageCrop*>("ImageCrop")->couleurFond(),
                      window->boardSettings().PhotoBackground);
        });
    }
}

TEST_F(ImageManagerFromMainWindow, OnlyFermerOrEscapeGiveTheFolderBack) {
    QTemporaryDir other;
    writeFile(other.path(), "a.jpg", "not decoded here");
    open();
    const QString start = photoFolder();
    ASSERT_FALSE(start.isEmpty());

    openImageManager([&](TFicheExploration& manager) {
        manager.setFolder(other.path());
        manager.close(); // the close box
    });
    EXPECT_EQ(photoFolder(), start);

    openImageManager([&](TFicheExploration& manager) {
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
    openImageManager([&](TFicheExploration& manager) {
        manager.setGeometry(place);
        manager.findChild<QToolButton*>("OK")->click();
    });
    openImageManager([&](TFicheExploration& manager) {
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
