// The crop viewer widget, offscreen: loading by content whatever the extension, the status texts,
// wheel zooming from anywhere over the view, dragging, and the validated part of the photo.
#include "board/imagecodecs.h"
#include "photoprep/cropviewer.h"
#include "support/portraits.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/QTest>
#include <cmath>
#include <gtest/gtest.h>

using vizaro::CropViewer;
using vizaro::CropViewerState;

namespace {

// Shows the photo and waits until it is read (in the background).
void loadAndWait(vizaro::CropViewer& crop, const QString& file) {
    crop.loadPicture(file);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !crop.isLoading(); }, 10000));
}

// Every pixel tells where it is, so that a crop can be checked pixel for pixel.
QImage patterned(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

class CropViewerTest : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString writePng(const QString& name, const QImage& image) {
        EXPECT_TRUE(image.save(path(name), "PNG"));
        return path(name);
    }
    QString writeJpeg(const QString& name, const QImage& image) {
        EXPECT_TRUE(vizaro::encodeJpegFile(image, path(name), 90).ok());
        return path(name);
    }
};

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A wheel event as the window system gives it: to the window, the pointer anywhere.
void sendWheel(QWidget* window, QPoint globalPos, int delta) {
    const QPoint local = window->mapFromGlobal(globalPos);
    QWheelEvent event(QPointF(local), QPointF(globalPos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window->windowHandle(), &event);
}

} // namespace

TEST_F(CropViewerTest, ShowsThePictureWhateverItsExtensionSays) {
    const QImage image = patterned(100, 75);
    struct Case {
        QString file;
    };
    const Case cases[] = {
        {writePng("png-data.jpg", image)},
        {writeJpeg("jpeg-data.png", image)},
        {writePng("plain.png", image)},
        {writeJpeg("plain.jpeg", image)},
        {[&] {
            image.save(path("plain.bmp"), "BMP");
            return path("plain.bmp");
        }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        CropViewer crop;
        crop.resize(196, 196);
        crop.setBackgroundColour(Qt::red);
        QSignalSpy loaded(&crop, &CropViewer::imageLoaded);
        loadAndWait(crop, c.file);
        EXPECT_EQ(loaded.count(), 1);
        EXPECT_EQ(crop.fileName(), c.file);
        EXPECT_TRUE(crop.statusLabel()->isHidden());
        EXPECT_EQ(crop.caption(), QString());
        EXPECT_EQ(crop.picture().size(), QSize(100, 75));
        EXPECT_DOUBLE_EQ(crop.geometry().minZoom, 1.96);
        EXPECT_EQ(crop.thumb()->geometry(), QRect(0, 24, 196, 147));
        EXPECT_EQ(crop.palette().color(QPalette::Window), QColor(Qt::red));
        EXPECT_EQ(crop.cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(CropViewerTest, StatusTexts) {
    QFile garbage(path("garbage.jpg"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no picture at all");
    garbage.close();
    const QString good = writePng("good.png", patterned(40, 30));
    // Below "Image invalide", why, the photo named by its file name (the decoder's own detail in
    // brackets is left out where it is the codec library's wording).
    struct Case {
        QString file;
        QString text;
        bool whole = true; // false: the text shown begins with `text`
    };
    const Case cases[] = {
        {path("missing.jpg"),
         "Image invalide\nImpossible d'ouvrir le fichier «\u00A0missing.jpg\u00A0»."},
        {garbage.fileName(),
         "Image invalide\nL'image JPEG «\u00A0garbage.jpg\u00A0» est illisible (", false},
        {writePng("narrow.png", patterned(5, 100)),
         "Image invalide\nL'image «\u00A0narrow.png\u00A0» est trop petite pour être recadrée "
         "(5 × 100 pixels)."},
        {writePng("low.png", patterned(100, 5)),
         "Image invalide\nL'image «\u00A0low.png\u00A0» est trop petite pour être recadrée "
         "(100 × 5 pixels)."},
        {dir.path(), "Image invalide\n«\u00A0" + QFileInfo(dir.path()).fileName() +
                         "\u00A0» n'est pas un fichier."},
        {QString(), "Aucune image à recadrer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        QWidget parent;
        CropViewer* crop = new CropViewer(&parent);
        crop->resize(196, 196);
        crop->setBackgroundColour(Qt::red);
        loadAndWait(*crop, good); // leaving a shown picture
        ASSERT_FALSE(crop->fileName().isEmpty());
        QSignalSpy loaded(crop, &CropViewer::imageLoaded);
        loadAndWait(*crop, c.file);
        EXPECT_EQ(loaded.count(), 0);
        if (c.whole)
            EXPECT_EQ(crop->caption(), c.text);
        else
            EXPECT_TRUE(crop->caption().startsWith(c.text)) << crop->caption().toStdString();
        EXPECT_FALSE(crop->statusLabel()->isHidden());
        EXPECT_TRUE(crop->fileName().isEmpty());
        EXPECT_EQ(crop->geometry().minZoom, 0);
        EXPECT_EQ(crop->geometry().maxZoom, 0);
        EXPECT_NE(crop->palette().color(QPalette::Window), QColor(Qt::red));
        EXPECT_EQ(crop->palette().color(QPalette::Window),
                  parent.palette().color(QPalette::Window));
        EXPECT_EQ(crop->cursor().shape(), Qt::ArrowCursor);
    }

    CropViewer crop;
    EXPECT_EQ(crop.caption(), "Aucune image à recadrer");
    QObject::connect(&crop, &CropViewer::getText, [](CropViewerState type, QString* text) {
        if (type == CropViewerState::Invalid)
            *text = "Photo illisible";
    });
    loadAndWait(crop, path("missing.jpg"));
    EXPECT_EQ(crop.caption(),
              "Photo illisible\nImpossible d'ouvrir le fichier «\u00A0missing.jpg\u00A0».");
    // The caption can be written while no picture is shown, not while one is.
    crop.setCaption("Rotation en cours...");
    EXPECT_EQ(crop.caption(), "Rotation en cours...");
    crop.resize(100, 100);
    loadAndWait(crop, good);
    crop.setCaption("Rotation en cours...");
    EXPECT_EQ(crop.caption(), QString());
}

// The reason is read in the frame as the image manager sizes it: shown, every line within the
// frame's width, the whole text within its height, and no folder path in it.
TEST_F(CropViewerTest, WhyAPhotoCannotBeShownFitsInTheFrame) {
    QDir().mkpath(path("un dossier aux noms longs, photos de la classe de cinquième 3"));
    const QString folder = path("un dossier aux noms longs, photos de la classe de cinquième 3");
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString damaged[] = {
        write("coupée.jpg", QByteArray("\xFF\xD8\xFF\xE0 pas une vraie photo", 30)),
        write("vide.png", ""),
        write("faux.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + "pas une vraie photo"),
        folder + QStringLiteral("/absente.jpg"),
    };
    QWidget window;
    window.resize(300, 300);
    auto* crop = new CropViewer(&window);
    crop->setGeometry(10, 10, 146, 196); // the frame of a 3:4 cell
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QString& file : damaged) {
        SCOPED_TRACE(file.toStdString());
        loadAndWait(*crop, file);
        QLabel* label = crop->statusLabel();
        const QString text = label->text();
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(text.startsWith("Image invalide\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(QFileInfo(file).fileName())) << text.toStdString();
        EXPECT_FALSE(text.contains(folder)) << text.toStdString();
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(QPoint(0, 0), label->size()),
                                               int(label->alignment()) | Qt::TextWordWrap, text);
        EXPECT_LE(needed.width(), label->width()) << text.toStdString();
        EXPECT_LE(needed.height(), label->height()) << text.toStdString();
    }
}

TEST_F(CropViewerTest, WheelZoomsWheneverThePointerIsOverTheView) {
    const QString file = writePng("photo.jpg", patterned(1000, 750));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    auto* crop = new CropViewer;
    crop->setFixedSize(196, 196);
    layout->addWidget(crop);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();
    loadAndWait(*crop, file);
    ASSERT_DOUBLE_EQ(crop->geometry().zoom, 0.196);

    const QPoint centre = crop->mapToGlobal(QPoint(98, 98));
    const QPoint outside = edit->mapToGlobal(QPoint(5, 5));
    struct Step {
        QPoint at;
        int delta;
        double zoom;
    };
    const double oneIn = std::pow(std::sqrt(0.196) + 0.02, 2);
    const double twoIn = std::pow(std::sqrt(0.196) + 0.04, 2);
    const Step steps[] = {
        {centre, 120, oneIn},  // once per event, not once per widget it passes through
        {outside, 120, oneIn}, // pointer elsewhere: nothing
        {crop->mapToGlobal(QPoint(196, 0)), 120, oneIn}, // right edge is outside
        {crop->mapToGlobal(QPoint(0, 0)), 15, twoIn},    // top-left corner is inside; any amount
        {centre, -120, oneIn},
        {centre, -1200, 0.196},
        {centre, -120, 0.196}, // no lower than the fit
    };
    for (const Step& s : steps) {
        sendWheel(&window, s.at, s.delta);
        EXPECT_NEAR(crop->geometry().zoom, s.zoom, 1e-12) << s.delta;
    }
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(crop->thumb()->geometry(), QRect(0, 24, 196, 147));
}

TEST_F(CropViewerTest, DragMovesAndStopsAtTheEdges) {
    const QString file = writePng("photo.png", patterned(1000, 750));
    CropViewer crop;
    crop.resize(196, 196);
    loadAndWait(crop, file);
    crop.setZoom(0.5, crop.thumb()->mapToGlobal(QPoint(0, 0)));
    crop.moveTo(-100, -50);
    auto* thumb = crop.thumb();
    ASSERT_EQ(thumb->geometry(), QRect(-100, -50, 500, 375));

    sendMouse(thumb, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(thumb->dragging());
    sendMouse(thumb, QEvent::MouseMove, {140, 95}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(thumb->pos(), QPoint(-110, -55));
    // Without the left button held, moving does not drag.
    sendMouse(thumb, QEvent::MouseMove, {150, 100}, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(thumb->pos(), QPoint(-110, -55));
    // Past the left and top edges: it stops where the edges meet.
    sendMouse(thumb, QEvent::MouseMove, {300, 200}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(thumb->pos(), QPoint(0, 0));
    sendMouse(thumb, QEvent::MouseButtonRelease, {300, 200}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(thumb->dragging());
    sendMouse(thumb, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(thumb->pos(), QPoint(0, 0));
    // A pointer outside the picture ends the drag.
    sendMouse(thumb, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(thumb, QEvent::MouseMove, {600, 100}, Qt::NoButton, Qt::LeftButton);
    EXPECT_FALSE(thumb->dragging());
    EXPECT_EQ(thumb->pos(), QPoint(0, 0));

    // At the fit it cannot move along the axis where it is narrower than the view.
    loadAndWait(crop, file);
    sendMouse(thumb, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(thumb, QEvent::MouseMove, {80, 90}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(thumb->geometry(), QRect(0, 24, 196, 147));
}

TEST_F(CropViewerTest, ValidateGivesTheVisiblePartOfThePhoto) {
    const QImage image = patterned(1000, 750);
    const QString file = writePng("photo.jpg", image);
    struct Case {
        double zoom;
        QPoint at;
        QRect source;
    };
    const Case cases[] = {
        {0.196, {0, 0}, {0, 0, 1000, 750}},
        {0.5, {-100, -50}, {200, 100, 392, 392}},
        {2.0, {-1804, -1304}, {902, 652, 98, 98}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        CropViewer crop;
        crop.resize(196, 196);
        loadAndWait(crop, file);
        crop.setZoom(c.zoom, crop.thumb()->mapToGlobal(QPoint(0, 0)));
        crop.moveTo(c.at.x(), c.at.y());
        QRect received;
        int calls = 0;
        QObject::connect(&crop, &CropViewer::validated, [&](QRect source) {
            received = source;
            ++calls;
        });
        sendMouse(crop.thumb(), QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton,
                  Qt::LeftButton);
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(received, c.source);
        // Still shown afterwards.
        EXPECT_EQ(crop.fileName(), file);
    }

    // Around the picture, on the view itself, it validates too; without a picture nothing comes.
    CropViewer crop;
    crop.resize(196, 196);
    int calls = 0;
    QObject::connect(&crop, &CropViewer::validated, [&](QRect) { ++calls; });
    sendMouse(&crop, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(calls, 0);
    loadAndWait(crop, file);
    sendMouse(&crop, QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(calls, 1);
}

// A large photo is read in the background, reduced for the screen: the window thread goes on
// (the status says it is reading), the geometry counts the photo's own pixels.
TEST_F(CropViewerTest, ALargePhotoIsReadInTheBackgroundReducedForTheScreen) {
    const QString file = writeJpeg("large.jpg", patterned(3200, 2400));
    CropViewer crop;
    crop.resize(196, 196);
    QSignalSpy loaded(&crop, &CropViewer::imageLoaded);
    crop.loadPicture(file);
    EXPECT_TRUE(crop.isLoading());
    EXPECT_EQ(crop.caption(), "Lecture en cours...");
    EXPECT_TRUE(crop.fileName().isEmpty()) << "nothing shown before it is read";
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(crop.fileName(), file);
    EXPECT_EQ(crop.geometry().picture, QSize(3200, 2400));
    EXPECT_LT(crop.picture().width(), 3200) << "never decoded whole to be shown";
    EXPECT_GE(crop.picture().width(), 196 * 4);
    EXPECT_EQ(crop.thumb()->geometry(), QRect(0, 24, 196, 147));

    // A second photo asked for while the first is read is the one shown.
    const QString other = writePng("other.png", patterned(300, 400));
    crop.loadPicture(file);
    crop.loadPicture(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crop.isLoading(); }, 10000));
    EXPECT_EQ(crop.fileName(), other);
    EXPECT_EQ(crop.geometry().picture, QSize(300, 400));
}

// Through the window system, as a mouse gives them: while the button is held every move goes to
// the picture, inside the view or not, and no enter or leave comes.
TEST_F(CropViewerTest, DragResumesWhenThePointerComesBackWithTheButtonHeld) {
    const QString file = writePng("photo.png", patterned(1000, 750));
    QWidget window;
    auto* crop = new CropViewer(&window);
    crop->setGeometry(10, 10, 196, 196);
    window.resize(300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    loadAndWait(*crop, file);
    crop->setZoom(0.5, crop->thumb()->mapToGlobal(QPoint(0, 0)));
    crop->moveTo(-100, -50);
    auto* thumb = crop->thumb();
    QWindow* handle = window.windowHandle();

    QTest::mouseMove(handle, QPoint(100, 100));
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(handle, QPoint(90, 95));
    EXPECT_EQ(thumb->pos(), QPoint(-110, -55));
    // Off the view (the picture goes on beyond it, hidden): nothing moves.
    QTest::mouseMove(handle, QPoint(250, 100));
    QTest::mouseMove(handle, QPoint(240, 60));
    EXPECT_EQ(thumb->pos(), QPoint(-110, -55));
    EXPECT_FALSE(thumb->dragging());
    // Back over the picture, the button still held: the drag goes on from there.
    QTest::mouseMove(handle, QPoint(150, 120));
    EXPECT_EQ(thumb->pos(), QPoint(-110, -55));
    QTest::mouseMove(handle, QPoint(140, 110));
    EXPECT_EQ(thumb->pos(), QPoint(-120, -65));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(140, 110));

    // Moving with no button held does not drag.
    QTest::mouseMove(handle, QPoint(120, 100));
    QTest::mouseMove(handle, QPoint(100, 80));
    EXPECT_EQ(thumb->pos(), QPoint(-120, -65));
}

// A picture loaded while the view had another size (a window laid out hidden, a crop ratio
// changed since) is fitted to the view it is shown in: a double-click saves what is shown.
TEST_F(CropViewerTest, APictureLoadedAtAnotherViewSizeIsFittedAgain) {
    const QImage image = patterned(1000, 750);
    const QString file = writePng("photo.png", image);
    QWidget window;
    auto* crop = new CropViewer(&window);
    crop->setGeometry(10, 10, 198, 131); // the frame of a crop ratio of 1.5
    loadAndWait(*crop, file);
    crop->setGeometry(10, 10, 148, 198); // then 0.75, before the window is shown
    window.resize(300, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(crop->thumb()->geometry(), QRect(0, 43, 148, 111)) << "the whole photo, fitted";
    QRect received;
    QObject::connect(crop, &CropViewer::validated, [&](QRect source) { received = source; });
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(80, 100));
    EXPECT_EQ(received, QRect(0, 0, 1000, 750));
}

// With a framing ratio, a face photo opens at the frame framing proposes, and a double-click
// gives exactly that frame until the view is moved; a photo without a face opens whole.
TEST_F(CropViewerTest, AFacePhotoOpensAtItsProposedFrame) {
    if (!QFile::exists(vizaro::testing::kTestPortrait))
        GTEST_SKIP() << vizaro::testing::kNoTestPortrait;
    const QImage portrait(vizaro::testing::kTestPortrait);
    const QString face = writeJpeg(
        "face.jpg", vizaro::testing::pastedPortrait(portrait, {1600, 1200}, 0.8, {600, 200}));
    const QString plain = writeJpeg("plain.jpg", vizaro::testing::gradient({800, 600}));
    CropViewer crop;
    crop.resize(187, 200);
    crop.setFramingRatio(0.9375);
    QRect received;
    QObject::connect(&crop, &CropViewer::validated, [&](QRect source) { received = source; });

    loadAndWait(crop, face);
    const QRect proposal = crop.proposedFrame();
    ASSERT_FALSE(proposal.isEmpty());
    const int pixel = int(std::ceil(1 / crop.geometry().zoom));
    const QRect shown = crop.geometry().visibleSource();
    EXPECT_LE((shown.topLeft() - proposal.topLeft()).manhattanLength(), 2 * pixel);
    crop.validate();
    EXPECT_EQ(received, proposal);
    crop.moveTo(crop.geometry().thumb.left() - 20, crop.geometry().thumb.top());
    crop.validate();
    EXPECT_EQ(received, crop.geometry().visibleSource());
    EXPECT_NE(received, proposal);

    loadAndWait(crop, plain);
    EXPECT_TRUE(crop.proposedFrame().isEmpty());
    EXPECT_EQ(crop.geometry().zoom, crop.geometry().minZoom);
}
