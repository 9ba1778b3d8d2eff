// The image manager window, offscreen: what it lists and how it follows the disk, the selection
// states, the crop frame, renaming, the trash, crop saving, closing, and where the wheel goes.
#include "board/boardgeneration.h"
#include "board/imagecodecs.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "photoprep/cropviewer.h"
#include "photoprep/imagemanagerwindow.h"
#include "photoprep/photofoldermodel.h"
#include "photoview/thumbnailcache.h"
#include "roster/nativenames.h"
#include "support/fakeprompts.h"
#include "support/files.h"
#include "support/portraits.h"
#include "ui/folderchooser.h"
#include "ui/qtprompts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/QTest>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <tuple>
#include <unistd.h>

using namespace vizaro;
using vizaro::testing::FakePrompts;
using vizaro::testing::PromptCall;

namespace {

// Builds a test picture whose red rises with x and whose green rises with y, three steps per
// pixel, wrapping at 256 and offset by the tint. Blue is the tint's blue throughout. For example,
// pixel (100, 0) with no tint has red 300 % 256 = 44.
QImage patterned(int w, int h, QRgb tint = qRgb(0, 0, 0)) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(
                x, y, qRgb((x * 3 + qRed(tint)) % 256, (y * 3 + qGreen(tint)) % 256, qBlue(tint)));
    return image;
}

// Spins the event loop until the condition holds or ten seconds pass, so background reads, folder
// watching and queued signals get to run; the result says whether the condition was met in time.
bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

// Each test gets a fresh temporary folder and a window built on fake prompts, which record each
// question, error and open request and answer from queues the test fills. TearDown drops the
// window first, and members go in reverse order anyway, so the window never outlives the prompts
// or the folder it lists.
class ImageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test writes into
        // a folder that was never made.
        ASSERT_TRUE(dir.isValid());
        // The window reports through `prompts`, so no real dialog opens in these tests; the
        // program name given here starts the window title checked in the first test.
        window = std::make_unique<ImageManagerWindow>(prompts, QStringLiteral("Vizaro"), nullptr);
    }
    void TearDown() override { window.reset(); }

    // Writes a patterned JPEG at quality 90 into the test folder and returns its full path; a
    // failed encode is recorded as a failure, but the path is still returned.
    QString writeJpeg(const QString& name, QSize size = {160, 120}) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(encodeJpegFile(patterned(size.width(), size.height()), path, 90));
        return path;
    }
    QString writePng(const QString& name, QSize size = {160, 120}) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(encodePngFile(patterned(size.width(), size.height()), path));
        return path;
    }
    // Writes raw bytes, so a test can make files that are not readable pictures; an empty array
    // leaves a zero-byte file.
    void writeBytes(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Looks a control up by object name anywhere under the window; a missing one records a failure
    // naming it and yields null.
    template <typename Widget = QWidget> Widget* find(const char* name) const {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no control named " << name;
        return widget;
    }
    // The object names of the list, the crop viewer, the status bar and the count label; tests
    // read the window's state through these controls.
    QListView* list() const { return find<QListView>("Explorateur"); }
    CropViewer* crop() const { return find<CropViewer>("ImageCrop"); }
    QString status() const { return find<QStatusBar>("Statut")->currentMessage(); }
    QString countText() const { return find<QLabel>("Explorateur_Infos")->text(); }

    // Shows the folder and waits until `count` photos are listed.
    void showFolder(int count, const QString& folder = {}) {
        // The folder is listed in the background, so the helper waits on photoCount instead of
        // reading it at once; an empty `folder` means the test folder.
        window->setFolder(folder.isEmpty() ? dir.path() : folder);
        ASSERT_TRUE(waitFor([&] { return window->photoCount() == count; }))
            << "listed " << window->photoCount() << " instead of " << count;
    }
    // Reads the display text of each row under the view's root, in the order the view holds them;
    // this is how the tests check both what is listed and how it is sorted.
    QStringList listedNames() const {
        QStringList names;
        const QModelIndex root = list()->rootIndex();
        for (int row = 0; row < list()->model()->rowCount(root); ++row)
            names.append(list()->model()->index(row, 0, root).data().toString());
        return names;
    }
    // Maps a file in the test folder to its model index; a name that is not listed gives an
    // invalid index.
    QModelIndex itemNamed(const QString& name) const {
        return window->photoModel().indexOfPath(dir.filePath(name));
    }
    // Replaces the whole selection with `names` in one ClearAndSelect, so an earlier selection
    // never lingers, and an empty list clears it. The first name becomes the current item with
    // NoUpdate, which moves the cursor without touching the selection; F2 acts on that current
    // item. A name that is not listed fails and leaves this helper early.
    void select(const QStringList& names) {
        QItemSelection selection;
        for (const QString& name : names) {
            const QModelIndex index = itemNamed(name);
            ASSERT_TRUE(index.isValid()) << name.toStdString();
            selection.select(index, index);
        }
        list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        if (!names.isEmpty())
            list()->selectionModel()->setCurrentIndex(itemNamed(names.first()),
                                                      QItemSelectionModel::NoUpdate);
    }
    // Key events go to the focus widget of the active window, so keyboard and wheel tests wait
    // until the window system reports the window active.
    void showWindow() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Declared first, so it is destroyed last, after the window that lists it.
    QTemporaryDir dir;
    // Answers questions from `answers` and file choosers from `openFileLists`, in queue order, and
    // keeps every call by kind with its text.
    FakePrompts prompts;
    std::unique_ptr<ImageManagerWindow> window;
};

} // namespace

TEST_F(ImageManagerTest, ListsTheFoldersJpegAndPngFilesInNaturalOrder) {
    writeJpeg("a.JPG");
    writeJpeg("b.jpeg");
    writePng("c.png");
    writeBytes("d.gif", "GIF89a");
    writeBytes("notes.txt", "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("e.jpg")); // a sub-folder named like a photo
    writeJpeg("img10.jpg");
    writeJpeg("img2.jpg");
    writeJpeg(".hidden.jpg");

    showFolder(6);
    EXPECT_EQ(listedNames(),
              (QStringList{".hidden.jpg", "a.JPG", "b.jpeg", "c.png", "img2.jpg", "img10.jpg"}));
    EXPECT_TRUE(waitFor([&] { return countText() == "Nombre d'images JPG / PNG : 6"; }))
        << countText().toStdString();
    EXPECT_EQ(window->windowTitle(), "Vizaro - Gestionnaire d'images");
    // The icon grid, extended selection and icon mode are checked as the window sets them.
    EXPECT_EQ(list()->gridSize(), QSize(130, 150));
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list()->viewMode(), QListView::IconMode);

    // Items leave as files; nothing comes in.
    const QModelIndex a = itemNamed("a.JPG");
    // The drag data is the photo's local file URL, so dragging a photo out hands the file itself
    // to other programs. The model refuses that same data dropped on its root, and the viewport
    // accepts no drops.
    std::unique_ptr<QMimeData> dragged(list()->model()->mimeData({a}));
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->urls(), QList<QUrl>{QUrl::fromLocalFile(dir.filePath("a.JPG"))});
    EXPECT_FALSE(list()->model()->canDropMimeData(dragged.get(), Qt::CopyAction, -1, -1,
                                                  list()->rootIndex()));
    EXPECT_FALSE(list()->viewport()->acceptDrops());
    EXPECT_TRUE(list()->model()->flags(a) & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(list()->model()->flags(list()->rootIndex()) & Qt::ItemIsDropEnabled);
}

// Each step changes the folder behind the window's back with plain file calls, then waits for the
// list, the count label and the crop frame to catch up.
TEST_F(ImageManagerTest, FollowsWhatOtherProgramsDoInTheFolder) {
    writeJpeg("a.jpg");
    writeJpeg("b.jpg");
    writeJpeg("c.jpg");
    showFolder(3);
    select({"b.jpg"});
    // The crop viewer reads the picture in the background; its fileName changes only once it holds
    // the selected file.
    ASSERT_TRUE(waitFor([&] { return crop()->fileName() == dir.filePath("b.jpg"); }));

    writeJpeg("d.jpg");
    ASSERT_TRUE(waitFor([&] { return window->photoCount() == 4; }));
    EXPECT_TRUE(waitFor([&] { return countText() == "Nombre d'images JPG / PNG : 4"; }))
        << countText().toStdString();

    // The photo in the crop frame is deleted by another program: the frame empties.
    ASSERT_TRUE(QFile::remove(dir.filePath("b.jpg")));
    ASSERT_TRUE(waitFor([&] { return window->photoCount() == 3; }));
    EXPECT_TRUE(waitFor([&] { return crop()->fileName().isEmpty(); }));
    EXPECT_EQ(listedNames(), (QStringList{"a.jpg", "c.jpg", "d.jpg"}));

    // Renamed by another program while shown.
    select({"c.jpg"});
    ASSERT_TRUE(waitFor([&] { return crop()->fileName() == dir.filePath("c.jpg"); }));
    ASSERT_TRUE(QFile::rename(dir.filePath("c.jpg"), dir.filePath("z.jpg")));
    ASSERT_TRUE(waitFor([&] { return listedNames().contains("z.jpg"); }));
    // Checks only that the crop frame let go of the old path; whether it follows to z.jpg or
    // empties is left open.
    EXPECT_TRUE(waitFor([&] { return crop()->fileName() != dir.filePath("c.jpg"); }));

    // The folder itself goes away.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    // Removing the folder itself, not just its files, must empty the list, reset the count label
    // to 0 and leave the crop frame empty.
    EXPECT_TRUE(waitFor([&] { return window->photoCount() == 0 && listedNames().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return countText() == "Nombre d'images JPG / PNG : 0"; }))
        << countText().toStdString();
    EXPECT_TRUE(crop()->fileName().isEmpty());
}

// Walks through one selection after another from the table. For each it checks the status bar, the
// three buttons and their tips, the crop viewer's file and caption, and that the progress bar
// stays hidden.
TEST_F(ImageManagerTest, SelectionSetsTheStatusTheRotateButtonsAndTheCropFrame) {
    writeJpeg("a.jpg");
    writeJpeg("b.jpg");
    writeJpeg("c.jpg");
    // A file with a .jpg name whose bytes are not a readable picture: it is listed and counted,
    // but alone it turns the crop viewer and the buttons off.
    writeBytes("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not a real picture", 24));
    showFolder(4);
    auto* left = find<QToolButton>("Pivoter_Gauche");
    auto* right = find<QToolButton>("Pivoter_Droite");
    auto* frame = find<QToolButton>("Cadrer");

    // cropText: the crop frame's text, then (cropReason) how its next line begins, if it has one.
    const struct {
        QStringList selected;
        QString status;
        bool rotateEnabled;
        QString cropFile;
        QString cropText;
        QString cropReason;
    } cases[] = {
        {{}, kNoSelectionText, false, "", "Aucune image à recadrer", ""},
        {{"a.jpg"}, kOneSelectedText, true, dir.filePath("a.jpg"), "", ""},
        {{"broken.jpg"},
         kOneSelectedText,
         false,
         "",
         "Image invalide",
         "L'image JPEG «\u00A0broken.jpg\u00A0» est illisible ("},
        {{"a.jpg", "b.jpg", "c.jpg"}, kSeveralSelectedText, true, "", "3 images sélectionnées", ""},
        {{"a.jpg", "broken.jpg"}, kSeveralSelectedText, true, "", "2 images sélectionnées", ""},
    };
    // One unreadable photo turns the buttons off, and the caption gives the decoder's reason after
    // a line break, with non-breaking spaces inside the French quotes. With several photos the
    // buttons stay on even if one of them is unreadable, and the caption counts them. An empty
    // cropFile means the viewer holds no picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected.join(", ").toStdString());
        select(c.selected);
        EXPECT_TRUE(waitFor([&] { return !crop()->isLoading(); })); // read in the background
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(left->isEnabled(), c.rotateEnabled);
        EXPECT_EQ(right->isEnabled(), c.rotateEnabled);
        EXPECT_EQ(right->toolTip(), c.rotateEnabled ? "Pivoter de 90° sur la droite" : "");
        EXPECT_EQ(left->toolTip(), c.rotateEnabled ? "Pivoter de 90° sur la gauche" : "");
        EXPECT_EQ(frame->isEnabled(), c.rotateEnabled);
        EXPECT_EQ(frame->toolTip(),
                  c.rotateEnabled ? "Cadrer les photos sélectionnées sur les visages" : "");
        EXPECT_EQ(crop()->fileName(), c.cropFile);
        // The caption's first line must match exactly. A second line must exist only where the
        // table gives a reason, and it is checked by its start, since the decoder's own text
        // follows.
        const QStringList cropLines = crop()->caption().split(u'\n');
        EXPECT_EQ(cropLines.first(), c.cropText);
        if (c.cropReason.isEmpty())
            EXPECT_EQ(cropLines.size(), 1) << crop()->caption().toStdString();
        else
            EXPECT_TRUE(cropLines.size() == 2 && cropLines[1].startsWith(c.cropReason))
                << crop()->caption().toStdString();
        EXPECT_TRUE(find<QProgressBar>("Progression")->isHidden());
    }
    // The last case's selection is still in place after the loop, so selectedPaths gives its two
    // full paths.
    EXPECT_EQ(window->selectedPaths(),
              (QStringList{dir.filePath("a.jpg"), dir.filePath("broken.jpg")}));
}

// The handler runs when the viewer announces the Reading state, catching the button mid-load. It
// starts at true, so the test also fails if that state is never announced while selecting.
TEST_F(ImageManagerTest, TheRotateButtonsWaitForThePictureToBeShown) {
    writeJpeg("a.jpg");
    showFolder(1);
    auto* right = find<QToolButton>("Pivoter_Droite");
    bool enabledWhileLoading = true;
    QObject::connect(crop(), &CropViewer::getText, [&](CropViewerState type, QString*) {
        if (type == CropViewerState::Reading)
            enabledWhileLoading = right->isEnabled();
    });
    select({"a.jpg"});
    EXPECT_FALSE(enabledWhileLoading);
    EXPECT_FALSE(right->isEnabled()) << "the picture is still being read";
    // The button turns on once the background read has finished.
    EXPECT_TRUE(waitFor([&] { return right->isEnabled(); }));
}

// For each ratio the frame keeps its top at 70 and its horizontal centre at 133 (58 + 150 / 2, and
// 33 + 200 / 2). The buttons sit 10 below the frame: for ratio 1.5 the frame is 133 high, giving
// 70 + 133 + 10 = 213. All that lies under the frame moves with rotateTop: the progress row at
// +50, the OK button at +101, and the panel asks 66 more below OK, which makes 447 for ratio 0.75.
TEST_F(ImageManagerTest, CropFrameAndButtonsFollowTheCropRatio) {
    const struct {
        double ratio;
        QRect frame;
        int rotateTop;
    } cases[] = {
        {0.75, QRect(58, 70, 150, 200), 280},
        {1.5, QRect(33, 70, 200, 133), 213},
        {1.0, QRect(33, 70, 200, 200), 280},
    };
    for (const auto& c : cases) {
        window->setCropRatio(c.ratio);
        window->ArrangeLayout();
        EXPECT_EQ(find<QWidget>("Panel")->geometry(), c.frame) << c.ratio;
        // The three square buttons are 40 wide with 4 between them (69, 113, 157), so the middle
        // framing button is centred at 133, like the frame.
        EXPECT_EQ(find<QWidget>("Pivoter_Gauche")->geometry(), QRect(69, c.rotateTop, 40, 40));
        EXPECT_EQ(find<QWidget>("Pivoter_Droite")->geometry(), QRect(157, c.rotateTop, 40, 40));
        EXPECT_EQ(find<QWidget>("Cadrer")->geometry(), QRect(113, c.rotateTop, 40, 40));
        EXPECT_EQ(find<QWidget>("Progression")->geometry(), QRect(31, c.rotateTop + 50, 174, 21));
        EXPECT_EQ(find<QWidget>("Progression_Stop")->geometry(),
                  QRect(214, c.rotateTop + 50, 21, 21));
        EXPECT_EQ(find<QWidget>("Pivoter_Infos")->geometry(), QRect(8, c.rotateTop + 45, 249, 41));
        EXPECT_EQ(find<QWidget>("OK")->geometry(), QRect(65, c.rotateTop + 101, 137, 56));
        EXPECT_EQ(find<QWidget>("PanelDroite")->minimumHeight(), c.rotateTop + 101 + 66);
    }
    EXPECT_EQ(find<QLabel>("Label_Infos")->text(),
              "1. Sélectionnez une image à recadrer\n2. Zoomez avec la molette dans l'aperçu "
              "ci\u2011dessous\n"
              "3. Ajustez la position de l'image avec la souris\n4. Double-cliquez pour valider le "
              "recadrage")
        << "the hyphen of ci-dessous does not break";
    // The steps end above the crop frame, clear of it.
    {
        auto* steps = find<QLabel>("Label_Infos");
        const QRect used =
            QFontMetrics(steps->font())
                .boundingRect(QRect(0, 0, steps->width(), 10000), Qt::TextWordWrap, steps->text());
        // The label is taken to centre its wrapped text vertically. The text's bottom is then the
        // label's top plus half the label's height plus half the text's height, and it must stay
        // two pixels above the frame.
        EXPECT_LE(steps->y() + (steps->height() + used.height()) / 2,
                  find<QWidget>("Panel")->y() - 2);
    }
    // The ampersand makes F the Alt shortcut; the visible text is Fermer.
    EXPECT_EQ(find<QToolButton>("OK")->text(), "&Fermer");
    EXPECT_EQ(find<QToolButton>("OK")->toolTip(), "Retour à la création du trombinoscope");
}

// Renames one photo through the view's editor, case by case, carrying `current` along so the
// refused names are tried on the file already renamed. The typed name has no extension, and the
// file keeps its upper-case .JPG.
TEST_F(ImageManagerTest, F2RenamesInPlaceKeepingTheExtension) {
    writeJpeg("IMG_001.JPG");
    writeJpeg("Bernard Paul.JPG");
    writeJpeg("Martin Léa.JPG");
    showFolder(3);
    showWindow();

    const struct {
        QString typed;
        QString expectedFile;
        QString error;
    } cases[] = {
        {"Dupont Jean", "Dupont Jean.JPG", ""},
        {"Martin Léa", "", kRenameExistsMessage.arg("Martin Léa.JPG")},
        {"Dupont/Jean", "", kRenameInvalidMessage.arg("Dupont/Jean.JPG")},
    };
    QString current = "IMG_001.JPG";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Clears earlier calls, so each case counts only its own error prompt.
        prompts.calls.clear();
        select({current});
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_F2);
        // F2 opens the view's inline editor and gives it the focus, so the editor is found as the
        // focus widget, holding the full current name with its extension.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), current);
        editor->selectAll();
        editor->insert(c.typed); // as typed (keyClicks knows no accented letters)
        // A thumbnail arriving meanwhile does not undo the typing.
        QSignalSpy arrived(&window->thumbnails(), &ThumbnailCache::thumbnailReady);
        // Asks the model to make this photo's thumbnail again and waits for the cache's signal;
        // processEvents then lets the updated row reach the view while the editor is still open.
        window->photoModel().refreshThumbnail(dir.filePath(current));
        ASSERT_TRUE(arrived.wait(10000)) << "the thumbnail was made again";
        QCoreApplication::processEvents(); // and shown
        ASSERT_EQ(editor->text(), c.typed);
        // Return commits the editor: the rename is made, or a refusal is reported through the
        // prompts.
        QTest::keyClick(editor, Qt::Key_Return);
        if (c.error.isEmpty()) {
            ASSERT_TRUE(waitFor([&] { return listedNames().contains(c.expectedFile); }));
            EXPECT_FALSE(QFile::exists(dir.filePath(current)));
            // The renamed photo moves to its sorted place and stays selected.
            EXPECT_EQ(listedNames(),
                      (QStringList{"Bernard Paul.JPG", "Dupont Jean.JPG", "Martin Léa.JPG"}));
            // The selection is restored only after the rename is seen in the list, so it is waited
            // for rather than read at once.
            EXPECT_TRUE(waitFor([&] {
                return window->selectedPaths() == QStringList{dir.filePath(c.expectedFile)};
            })) << window->selectedPaths().join(", ").toStdString();
            current = c.expectedFile;
        } else {
            // The error can come after Return, so it is waited for. Exactly one is allowed, and
            // the file keeps its name.
            ASSERT_TRUE(
                waitFor([&] { return !prompts.callsOf(PromptCall::Kind::Error).isEmpty(); }));
            ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
            EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Error).first().text, c.error);
            EXPECT_TRUE(QFile::exists(dir.filePath(current)));
        }
    }
    // Three files at the end: no refused rename overwrote Martin Léa.JPG or left a copy behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "nothing overwritten";
}

// XDG_DATA_HOME points the trash at a temporary data home and is restored at the end. The fake's
// first answer refuses, so the photos stay; the second accepts, so both files leave the folder for
// Trash/files. The question counts the photos, or names the single photo.
TEST_F(ImageManagerTest, DeleteMovesToTheTrashAfterConfirmation) {
    QTemporaryDir dataHome; // the trash lives under it
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    writeJpeg("a.jpg");
    writeJpeg("b.jpg");
    writeJpeg("c.jpg");
    showFolder(3);
    showWindow();
    select({"a.jpg", "b.jpg"});
    list()->setFocus();

    // Answers are used in order, one for each question asked.
    prompts.answers.enqueue(false);
    QTest::keyClick(list(), Qt::Key_Delete);
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Question).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Question).first().text,
              "Voulez-vous vraiment mettre ces 2 images à la corbeille ?");
    EXPECT_TRUE(QFile::exists(dir.filePath("a.jpg")));

    prompts.answers.enqueue(true);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.jpg")));
    EXPECT_FALSE(QFile::exists(dir.filePath("b.jpg")));
    EXPECT_TRUE(QFile::exists(dataHome.filePath("Trash/files/a.jpg")))
        << "in the trash, not destroyed";
    EXPECT_TRUE(waitFor([&] { return window->photoCount() == 1; }));
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());

    select({"c.jpg"});
    prompts.answers.enqueue(false);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Question).last().text,
              "Voulez-vous vraiment mettre l'image « c.jpg » à la corbeille ?");
    qputenv("XDG_DATA_HOME", savedDataHome);
}

TEST_F(ImageManagerTest, DeleteOnAFreshAccountPutsThePhotosInTheHomeTrash) {
    // No ~/.local/share yet and no XDG_DATA_HOME: the trash is made under the home folder, never
    // in the folder the program was started from.
    QTemporaryDir home, startFolder;
    const QByteArray savedHome = qgetenv("HOME"), savedDataHome = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME is put back only if it was set before, so a variable that was unset stays
    // unset.
    const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_DATA_HOME");
    const QString savedCurrent = QDir::currentPath();
    // The current folder is moved to an empty temporary one, so anything written under a relative
    // path would turn up there.
    QDir::setCurrent(startFolder.path());
    writeJpeg("a.jpg");
    writeJpeg("b.jpg");
    showFolder(2);
    showWindow();
    select({"a.jpg"});
    list()->setFocus();
    prompts.answers.enqueue(true);
    QTest::keyClick(list(), Qt::Key_Delete);
    EXPECT_FALSE(QFile::exists(dir.filePath("a.jpg")));
    EXPECT_TRUE(QFile::exists(home.filePath(".local/share/Trash/files/a.jpg")));
    // The trash follows the freedesktop layout: the file goes under files, and its .trashinfo
    // record goes under info.
    EXPECT_TRUE(QFile::exists(home.filePath(".local/share/Trash/info/a.jpg.trashinfo")));
    EXPECT_TRUE(QDir(startFolder.path()).isEmpty()) << "nothing written where the program started";
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
    QDir::setCurrent(savedCurrent);
    qputenv("HOME", savedHome);
    if (hadDataHome)
        qputenv("XDG_DATA_HOME", savedDataHome);
}

// For a PNG and a JPEG, zooms the viewer fully in at one point and validates. The file on disk
// must then be rewritten at the validated size, narrower than 300, in its own format, with no
// extra file left.
TEST_F(ImageManagerTest, ValidatingACropWritesThePhotoInItsFormat) {
    writePng("portrait.png", {300, 400});
    writeJpeg("paysage.jpg", {400, 300});
    showFolder(2);
    window->setCropRatio(0.75);
    window->ArrangeLayout();
    for (const QString& name : {QStringLiteral("portrait.png"), QStringLiteral("paysage.jpg")}) {
        SCOPED_TRACE(name.toStdString());
        select({name});
        ASSERT_TRUE(waitFor([&] { return crop()->fileName() == dir.filePath(name); }));
        QRect validated;
        QObject::connect(crop(), &CropViewer::validated, [&](QRect source) { validated = source; });
        // maxZoom is the viewer's upper limit; zooming in around (10, 10) leaves a part of the
        // picture narrower than both sources.
        crop()->setZoom(crop()->geometry().maxZoom, crop()->mapToGlobal(QPoint(10, 10)));
        crop()->validate();
        // The viewer's signal sets `validated` during validate(), so it can be checked before the
        // save finishes.
        ASSERT_FALSE(validated.isEmpty());
        // Saved off the window thread.
        ASSERT_TRUE(waitFor([&] { return !window->cropSaving(); }));
        const Result<QImage> saved = decodePhotoFile(dir.filePath(name));
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->size(), validated.size());
        EXPECT_LT(saved->width(), 300);
        // The saved format follows the extension: a PNG stays a PNG and a JPEG stays a JPEG.
        EXPECT_EQ(IsPngFile(dir.filePath(name)), name.endsWith(".png"));
        EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }
}

// Asks the window's thumbnail cache for four photos, waits for the background work, then checks
// the scaling, the broken flag, and the tooltip built from the decoder's reason.
TEST_F(ImageManagerTest, ThumbnailsAreMadeForEveryPhotoAndBrokenFilesAreMarked) {
    writeJpeg("big.jpg", {1600, 1200});
    writePng("transparent.png", {50, 80});
    writeBytes("broken.jpg", "\xFF\xD8\xFF");
    writeBytes("empty.png", "");
    showFolder(4);
    ThumbnailCache& cache = window->thumbnails();
    // The cache knows a thumbnail by path, byte size and modification time in milliseconds, so the
    // key is rebuilt from the file's present information. The loop below asks for each photo
    // before waiting; the checks ask again once nothing is pending.
    auto thumbnailOf = [&](const QString& name) -> const Thumbnail* {
        const QFileInfo info(dir.filePath(name));
        return cache.thumbnail(
            {info.filePath(), info.size(), info.lastModified().toMSecsSinceEpoch()});
    };
    for (const char* name : {"big.jpg", "transparent.png", "broken.jpg", "empty.png"})
        thumbnailOf(name);
    ASSERT_TRUE(waitFor([&] { return cache.pendingCount() == 0; }));
    // 1600 x 1200 comes down to 120 x 90, keeping its 4:3 shape, while the 50 x 80 PNG keeps its
    // own size.
    EXPECT_EQ(thumbnailOf("big.jpg")->image.size(), QSize(120, 90));
    EXPECT_EQ(thumbnailOf("transparent.png")->image.size(), QSize(50, 80));
    EXPECT_TRUE(thumbnailOf("broken.jpg")->broken);
    EXPECT_TRUE(thumbnailOf("empty.png")->broken);
    EXPECT_FALSE(thumbnailOf("big.jpg")->broken);

    // A broken thumbnail keeps the decoder's French reason, and the item's tip ends with it.
    const struct {
        const char* name;
        QString reason; // how the reason begins; empty: the photo is not broken
    } reasons[] = {
        {"broken.jpg",
         QStringLiteral("L'image JPEG « %1 » est illisible (").arg(dir.filePath("broken.jpg"))},
        {"empty.png", QStringLiteral("Le fichier « %1 » est vide.").arg(dir.filePath("empty.png"))},
        {"big.jpg", ""},
    };
    // A tip starts with the name and a Type line. A sound photo's tip has three line breaks, so
    // four lines. A broken one's tip ends with the error after a line break, and the reasons quote
    // the full path.
    for (const auto& r : reasons) {
        SCOPED_TRACE(r.name);
        const QString error = thumbnailOf(r.name)->error;
        const QString tip = itemNamed(r.name).data(Qt::ToolTipRole).toString();
        EXPECT_TRUE(tip.startsWith(QString::fromUtf8(r.name) + "\nType : ")) << tip.toStdString();
        if (r.reason.isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(tip.count(u'\n'), 3) << tip.toStdString();
        } else {
            EXPECT_TRUE(error.startsWith(r.reason)) << error.toStdString();
            EXPECT_TRUE(tip.endsWith(u'\n' + error)) << tip.toStdString();
        }
    }
}

// Press, release and double-click are all sent, as a real double-click arrives. Opening with the
// desktop goes through the prompts, so the fake only records the file URL.
TEST_F(ImageManagerTest, DoubleClickOpensThePhotoWithTheDesktop) {
    writeJpeg("a.jpg");
    showFolder(1);
    showWindow();
    ASSERT_TRUE(waitFor([&] { return list()->visualRect(itemNamed("a.jpg")).isValid(); }));
    const QRect item = list()->visualRect(itemNamed("a.jpg"));
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, item.center());
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Open).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Open).first().url,
              QUrl::fromLocalFile(dir.filePath("a.jpg")));
}

// openOn blocks in its own event loop until the window closes, so the zero-delay timer set before
// it fires inside that loop. The timer changes the folder and then leaves one way: the close
// button and Escape hand back the folder shown, and the close box gives nothing.
TEST_F(ImageManagerTest, CloseButtonOrEscapeGiveTheFolderBackTheCloseBoxDoesNot) {
    QTemporaryDir other;
    enum class Leave { CloseButton, Escape, CloseBox };
    const struct {
        Leave leave;
        bool folderBack;
    } cases[] = {
        {Leave::CloseButton, true},
        {Leave::Escape, true},
        {Leave::CloseBox, false},
    };
    for (const auto& c : cases) {
        std::optional<QString> result;
        // `c` and `result` stay alive for the timer, since openOn does not return before the timer
        // has fired and the window has closed.
        QTimer::singleShot(0, window.get(), [&] {
            window->setFolder(other.path());
            switch (c.leave) {
            case Leave::CloseButton:
                find<QToolButton>("OK")->click();
                break;
            case Leave::Escape:
                QTest::keyClick(list(), Qt::Key_Escape);
                break;
            case Leave::CloseBox:
                window->close();
                break;
            }
        });
        result = window->openOn(dir.path(), Qt::red);
        EXPECT_EQ(result.has_value(), c.folderBack);
        if (result) {
            EXPECT_EQ(*result, other.path());
        }
        EXPECT_FALSE(window->isVisible());
    }
    // The colour passed to openOn becomes the crop viewer's background.
    EXPECT_EQ(crop()->backgroundColour(), QColor(Qt::red));
}

// Four 640 x 480 photos are turned right. The click returns before the worker can finish, so every
// check right after it sees the busy state.
TEST_F(ImageManagerTest, RotatingSeveralPhotosShowsProgressAndRefusesToCloseUntilStopped) {
    for (const char* name : {"a.jpg", "b.jpg", "c.png", "d.jpg"})
        QString(name).endsWith(".png") ? writePng(name, {640, 480}) : writeJpeg(name, {640, 480});
    showFolder(4);
    showWindow();
    select({"a.jpg", "b.jpg", "c.png", "d.jpg"});
    auto* stop = find<QToolButton>("Progression_Stop");

    find<QToolButton>("Pivoter_Droite")->click();
    // The worker cannot end before this thread is back in its event loop: the window is busy.
    EXPECT_FALSE(window->isIdle());
    EXPECT_FALSE(find<QToolButton>("OK")->isEnabled());
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(find<QToolButton>("Pivoter_Droite")->isEnabled());
    EXPECT_EQ(status(), "Rotation en cours...") << "not an invitation to press DEL";
    EXPECT_TRUE(find<QLabel>("Pivoter_Infos")->isHidden());
    EXPECT_FALSE(find<QProgressBar>("Progression")->isHidden());
    EXPECT_FALSE(stop->isHidden());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(stop->toolTip(), "Annuler");
    EXPECT_EQ(crop()->caption(), "Rotation en cours...");
    // Both the close box and Escape are ignored while the worker runs.
    window->close();
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible()) << "no closing while the photos turn";

    // Once stop is pressed, closing is granted without waiting for the worker to end; idleness is
    // waited for afterwards.
    stop->click();
    window->close();
    EXPECT_FALSE(window->isVisible()) << "closing is allowed once the stop button was pressed";
    ASSERT_TRUE(waitFor([&] { return window->isIdle(); }));
    EXPECT_TRUE(find<QToolButton>("OK")->isEnabled());
    EXPECT_TRUE(find<QProgressBar>("Progression")->isHidden());
    EXPECT_TRUE(stop->isHidden());
    // The worker waits on this thread after each photo, so the stop came before the second one:
    // the first may have turned, the others did not.
    const QSize first = decodePhotoFile(dir.filePath("a.jpg"))->size();
    EXPECT_TRUE(first == QSize(480, 640) || first == QSize(640, 480));
    for (const char* name : {"b.jpg", "c.png", "d.jpg"})
        EXPECT_EQ(decodePhotoFile(dir.filePath(name))->size(), QSize(640, 480)) << name;
}

// A photo that cannot be turned is skipped, and said once the others are: which one, and why,
// in an error box. A rotation stopped half-way says how far it got. One that did everything says
// nothing.
TEST_F(ImageManagerTest, RotationSaysWhatItCouldNotTurnAndHowFarItGot) {
    // The first pass turns a and c, skips the unreadable b and reports it in one error prompt. The
    // second pass is stopped at once and reports how far it got. The third turns everything and
    // reports nothing.
    writeJpeg("a.jpg", {64, 48});
    // Text bytes under a .jpg name: listed, but the rotation cannot decode the file and must leave
    // its bytes as they were.
    writeBytes("b.jpg", "ceci n'est pas une photo");
    writePng("c.png", {64, 48});
    showFolder(3);
    showWindow();
    select({"a.jpg", "b.jpg", "c.png"});
    find<QToolButton>("Pivoter_Droite")->click();
    ASSERT_TRUE(waitFor([&] { return window->isIdle() && !prompts.calls.isEmpty(); }));
    EXPECT_EQ(decodePhotoFile(dir.filePath("a.jpg"))->size(), QSize(48, 64));
    EXPECT_EQ(decodePhotoFile(dir.filePath("c.png"))->size(), QSize(48, 64));
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Information).isEmpty());
    const QString said = prompts.callsOf(PromptCall::Kind::Error).first().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("2 photos tournées sur 3.\n1 photo n'a pas pu être "
                                               "tournée :\n")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(dir.filePath("b.jpg"))) << said.toStdString();
    EXPECT_EQ(vizaro::testing::readAll(dir.filePath("b.jpg")), "ceci n'est pas une photo");

    // Stopped at once: the text counts the photos that did turn.
    prompts.calls.clear();
    // Six more photos join the three already there, so nine are listed.
    for (int i = 0; i < 6; ++i)
        writeJpeg(QStringLiteral("p%1.jpg").arg(i), {640, 480});
    showFolder(9);
    select({"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"});
    find<QToolButton>("Pivoter_Gauche")->click();
    // Stop is clicked before control returns to the event loop. How many photos turned depends on
    // timing, so it is counted from the files.
    find<QToolButton>("Progression_Stop")->click();
    ASSERT_TRUE(waitFor([&] { return window->isIdle() && !prompts.calls.isEmpty(); }));
    // A turned 640 x 480 photo becomes 480 wide. The message is singular for 0 and for 1: with
    // none turned it reads "Rotation arrêtée : 0 photo tournée sur 6."
    int turned = 0;
    for (int i = 0; i < 6; ++i)
        turned += decodePhotoFile(dir.filePath(QStringLiteral("p%1.jpg").arg(i)))->width() == 480;
    ASSERT_LT(turned, 6);
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Information).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Information).first().text,
              QStringLiteral("Rotation arrêtée : %1 %2 sur 6.")
                  .arg(turned)
                  .arg(turned > 1 ? "photos tournées" : "photo tournée"));

    prompts.calls.clear();
    select({"a.jpg", "c.png"});
    find<QToolButton>("Pivoter_Gauche")->click();
    ASSERT_TRUE(waitFor([&] { return window->isIdle(); }));
    // A short wait gives a late prompt time to show up before the test asserts that none came.
    QTest::qWait(50);
    EXPECT_TRUE(prompts.calls.isEmpty()) << "a rotation that did everything says nothing";
    // a.jpg, turned right earlier to 48 x 64, is back at 64 x 48 after turning left.
    EXPECT_EQ(decodePhotoFile(dir.filePath("a.jpg"))->size(), QSize(64, 48));
}

// A single photo turns without the progress bar, and the crop viewer then holds the turned
// picture: 300 x 200 turned left reads 200 x 300.
TEST_F(ImageManagerTest, RotatingOnePhotoShowsItTurned) {
    writePng("portrait.png", {300, 200});
    writeJpeg("photo.jpg", {320, 240});
    showFolder(2);
    for (const auto& [name, direction, turned] :
         {std::tuple{"portrait.png", "Pivoter_Gauche", QSize(200, 300)},
          std::tuple{"photo.jpg", "Pivoter_Droite", QSize(240, 320)}}) {
        SCOPED_TRACE(name);
        select({name});
        // The button stays off until the viewer has read the picture, so the test waits for it
        // before clicking.
        ASSERT_TRUE(waitFor([&] { return find<QToolButton>(direction)->isEnabled(); }));
        find<QToolButton>(direction)->click();
        ASSERT_TRUE(waitFor([&] { return window->isIdle(); }));
        EXPECT_EQ(decodePhotoFile(dir.filePath(name))->size(), turned);
        EXPECT_TRUE(waitFor([&] { return crop()->geometry().picture == turned; }))
            << "the crop frame shows the turned photo";
        EXPECT_TRUE(find<QProgressBar>("Progression")->isHidden()) << "no bar for one photo";
        EXPECT_EQ(status(), kOneSelectedText);
    }
}

// Forty small photos plus zz.jpg, last in natural order, in a 600 x 450 window make the list
// scroll. Wheel events are sent to the top-level QWindow, as the window system sends them, so the
// window's own routing decides which widget gets each one.
TEST_F(ImageManagerTest, TheWheelZoomsTheCropFrameScrollsTheListAndNothingElse) {
    for (int i = 0; i < 40; ++i)
        writeJpeg(QStringLiteral("photo%1.jpg").arg(i), {80, 60});
    writeJpeg("zz.jpg", {800, 600});
    showFolder(41);
    window->resize(600, 450);
    showWindow();
    select({"zz.jpg"});
    ASSERT_TRUE(waitFor([&] { return crop()->fileName() == dir.filePath("zz.jpg"); }));
    QScrollBar* scroll = list()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    // An angleDelta of (0, 120) is one standard notch. The position is given both relative to the
    // window and on screen.
    auto wheelOver = [&](QWidget* widget) {
        // A turn away from the user: zooms in, scrolls up.
        const QPoint global = widget->mapToGlobal(widget->rect().center());
        QWheelEvent event(QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->windowHandle(), &event);
    };

    list()->setFocus(); // the focus stays in the list throughout
    // Selecting the last photo scrolled the list down, which leaves room to see a scroll up.
    ASSERT_GT(scroll->value(), 0) << "the selected photo, last of the list, is scrolled into view";
    const int scrolled = scroll->value();
    const double zoom = crop()->geometry().zoom;
    wheelOver(crop());
    EXPECT_GT(crop()->geometry().zoom, zoom) << "the crop frame zooms";
    EXPECT_EQ(scroll->value(), scrolled) << "the list does not scroll";

    // Over the steps label, the folder box and the close button the wheel moves nothing, even
    // though the list holds the focus.
    wheelOver(find<QLabel>("Label_Infos"));
    wheelOver(find<QWidget>("Repertoire"));
    wheelOver(find<QWidget>("OK"));
    EXPECT_EQ(scroll->value(), scrolled);

    wheelOver(list()->viewport());
    EXPECT_LT(scroll->value(), scrolled) << "the list scrolls under the pointer";
}

// A folder moved away and back (a USB stick unplugged and plugged in again) is listed again,
// while the window is open and when it is opened again on the same path.
TEST_F(ImageManagerTest, AFolderThatComesBackIsListedAgain) {
    writeJpeg("a.jpg");
    writeJpeg("b.jpg");
    showFolder(2);
    const QString away = dir.path() + QStringLiteral("-ailleurs");
    // Renaming the folder away removes it from its path without deleting it. The list must empty,
    // then fill again when the folder comes back.
    ASSERT_TRUE(QDir().rename(dir.path(), away));
    EXPECT_TRUE(waitFor([&] { return window->photoCount() == 0; }));
    ASSERT_TRUE(QDir().rename(away, dir.path()));
    EXPECT_TRUE(waitFor([&] { return window->photoCount() == 2; })) << "back while open";

    ASSERT_TRUE(QDir().rename(dir.path(), away));
    EXPECT_TRUE(waitFor([&] { return window->photoCount() == 0; }));
    ASSERT_TRUE(QDir().rename(away, dir.path()));
    // Stays -1 if the timer never runs. The timer reads the count at the first turn of openOn's
    // loop, showing the folder was already listed when the window opened.
    int listedAtOpening = -1;
    QTimer::singleShot(0, window.get(), [&] {
        listedAtOpening = window->photoCount();
        // accept ends openOn and hands back the folder shown.
        window->accept();
    });
    EXPECT_EQ(window->openOn(dir.path(), Qt::white), std::optional<QString>(dir.path()));
    EXPECT_EQ(listedAtOpening, 2);
}

// The list has the keyboard when the window opens and after every message; a typed folder that
// does not exist is refused in French and never handed back to the main window.
TEST_F(ImageManagerTest, TheListKeepsTheKeyboard) {
    writeJpeg("a.jpg");
    writeJpeg("b.jpg");
    QWidget* focusAtOpening = nullptr;
    std::optional<QString> handedBack;
    // Runs inside openOn's event loop, once the window is up.
    QTimer::singleShot(0, window.get(), [&] {
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        focusAtOpening = QApplication::focusWidget();
        // A folder typed in the box that does not exist: refused, the list keeps what it shows.
        QLineEdit* box = find<FolderChooser>("Repertoire")->lineEdit();
        box->setFocus();
        box->selectAll();
        // keyClicks types the path one character at a time into the folder box, and Return asks
        // for that folder.
        QTest::keyClicks(box, QStringLiteral("/dossier/absent"));
        QTest::keyClick(box, Qt::Key_Return);
        // The refused folder leaves the two listed photos in place, and the focus goes back to the
        // list.
        EXPECT_EQ(window->photoCount(), 2);
        EXPECT_EQ(QApplication::focusWidget(), list());
        // Escape closes the window and hands back the folder shown, which is still the test
        // folder.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    handedBack = window->openOn(dir.path(), Qt::white);
    EXPECT_EQ(focusAtOpening, list());
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Error).first().text,
              "Le dossier « /dossier/absent » n'existe pas.");
    EXPECT_EQ(handedBack, std::optional<QString>(dir.path()));
}

// A refused rename shows a real message box; once it is closed, F2 renames again at once.
// The image manager with the real message boxes, shown on `names`, "a.jpg" selected and the
// list holding the keyboard, as a user finds it before pressing F2.
class ImageManagerKeyboard : public ::testing::Test {
protected:
    // Writes 40 x 30 JPEGs, waits until they are listed, shows the window, then makes a.jpg both
    // current and selected with ClearAndSelect. A failed ASSERT here leaves only this helper, so
    // the tests check HasFatalFailure afterwards.
    void open(std::initializer_list<const char*> names) {
        for (const char* name : names)
            ASSERT_TRUE(encodeJpegFile(patterned(40, 30), dir.filePath(name), 90));
        window.setFolder(dir.path());
        ASSERT_TRUE(waitFor([&] { return window.photoCount() == int(names.size()); }));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list = window.findChild<QListView*>(QStringLiteral("Explorateur"));
        list->selectionModel()->setCurrentIndex(
            window.photoModel().indexOfPath(dir.filePath("a.jpg")),
            QItemSelectionModel::ClearAndSelect);
        ASSERT_EQ(QApplication::focusWidget(), list);
    }

    QTemporaryDir dir;
    // Real message boxes, so focus and modality behave as they do for a user.
    QtPrompts prompts;
    // Built after dir and prompts, in declaration order, and destroyed before them.
    ImageManagerWindow window{prompts, QStringLiteral("Vizaro"), nullptr};
    QListView* list = nullptr;
};

TEST_F(ImageManagerKeyboard, AfterARefusedRenameF2RenamesAgain) {
    open({"a.jpg", "b.jpg"});
    if (HasFatalFailure())
        return;

    // The message box is closed with Enter, as a user would.
    bool messageSeen = false;
    // Every 50 ms, any modal widget other than the window is taken for the message box and closed
    // with Return.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget(); box && box != &window) {
            messageSeen = true;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    closer.start(50);
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "F2 opens the name editor";
    editor->selectAll();
    // Typing b gives b.jpg, which exists, so the rename is refused and a message box opens.
    QTest::keyClicks(editor, QStringLiteral("b"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Waits until the box has been seen and is gone.
    ASSERT_TRUE(waitFor([&] { return messageSeen && !QApplication::activeModalWidget(); }));
    // The window manager gives the window back the keyboard; the list must be the one to get it.
    EXPECT_EQ(window.focusWidget(), list)
        << "focus on "
        << (window.focusWidget() ? window.focusWidget()->objectName().toStdString() : "nothing");
    // Reactivates the window as a user would, then checks that F2 from the list opens the editor
    // again.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_F2);
    EXPECT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << "F2 works again";
    // a.jpg kept its name through the refusal.
    EXPECT_TRUE(QFile::exists(dir.filePath("a.jpg")));
}

// After a rename that succeeds, the list keeps the keyboard on the renamed photo: F2 renames it
// again, and Qt has nothing to warn about the name editor.
TEST_F(ImageManagerKeyboard, AfterARenameTheListKeepsTheKeyboardOnTheRenamedPhoto) {
    open({"a.jpg", "m.jpg"});
    if (HasFatalFailure())
        return;
    // Only a lambda with no captures converts to QtMessageHandler, so the warnings go to a static
    // list, cleared first.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg)
                warnings.append(text);
        });

    // Renamed twice in a row, the second time past the other photo.
    for (const char* typed : {"b", "z"}) {
        SCOPED_TRACE(typed);
        QTest::keyClick(list, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "F2 opens the name editor";
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        const QString renamed = dir.filePath(QString::fromLatin1(typed) + QStringLiteral(".jpg"));
        // Both the selection and the current index must land on the renamed file, since F2 acts on
        // the current one.
        ASSERT_TRUE(waitFor([&] {
            return window.selectedPaths() == QStringList{renamed} &&
                   list->currentIndex() == window.photoModel().indexOfPath(renamed);
        }));
        EXPECT_EQ(QApplication::focusWidget(), list)
            << "focus on "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "nothing");
    }
    // The previous handler is put back before the warnings are checked.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("z.jpg")));
    EXPECT_TRUE(QFile::exists(dir.filePath("m.jpg")));
}

// Tab goes down the list, then along the buttons under the crop frame from left to right; Enter
// presses the button that has the keyboard, as Space does; F1 asks for the help.
TEST_F(ImageManagerTest, EveryButtonIsReachedInOrderAndPressedFromTheKeyboard) {
    writeJpeg("a.jpg", {64, 48});
    writeJpeg("b.jpg", {64, 48});
    showFolder(2);
    showWindow();
    select({"a.jpg", "b.jpg"});
    list()->setFocus();
    QStringList reached;
    // Five Tab presses starting from the list; each name records where the focus went.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(reached,
              (QStringList{"Importer", "Pivoter_Gauche", "Cadrer", "Pivoter_Droite", "OK"}));

    find("Pivoter_Droite")->setFocus();
    QTest::keyClick(find("Pivoter_Droite"), Qt::Key_Return);
    // rotationRunning is checked along with isIdle, so the wait covers the worker's end. A 64 x 48
    // photo turned right reads 48 x 64.
    ASSERT_TRUE(waitFor([&] { return window->isIdle() && !window->rotationRunning(); }));
    ASSERT_TRUE(waitFor([&] {
        return decodePhotoFile(dir.filePath("b.jpg"))->size() == QSize(48, 64);
    })) << "Enter turned the photos";

    // F1 in the list must emit helpRequested exactly once.
    QSignalSpy help(window.get(), &ImageManagerWindow::helpRequested);
    QTest::keyClick(list(), Qt::Key_F1);
    EXPECT_EQ(help.count(), 1);
}

// A folder the user may not read is said to be so, not shown as an empty folder.
TEST_F(ImageManagerTest, AFolderThatCannotBeReadIsSaidToBe) {
    // Root ignores file permissions, so an unreadable folder cannot be made for it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    writeJpeg("a.jpg");
    showFolder(1);
    QDir(dir.path()).mkdir(QStringLiteral("ferme"));
    const QString locked = dir.filePath(QStringLiteral("ferme"));
    // Write-only for the owner: no read or search permission, so listing the folder fails with
    // permission denied.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    window->setFolder(locked);
    EXPECT_TRUE(waitFor([&] {
        return countText() == "Nombre d'images JPG / PNG : 0 (dossier illisible : permission "
                              "refusée)";
    })) << countText().toStdString();
    showWindow();
    auto* count = find<QLabel>("Explorateur_Infos");
    // heightForWidth gives the height the wrapped text needs at the label's width.
    EXPECT_GE(count->height(), count->heightForWidth(count->width())) << "the whole text shown";
    // With VIZARO_KEEP_RENDER set, the window's rendering is saved to that path.
    if (qEnvironmentVariableIsSet("VIZARO_KEEP_RENDER"))
        window->grab().save(qEnvironmentVariable("VIZARO_KEEP_RENDER"));
    // Restores access so the temporary folder can be removed.
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Names that are not UTF-8 (a Windows-1252 name copied from an old disk) are listed, turned,
// cropped, renamed and put in the trash under their very name, as UTF-8 names are.
TEST_F(ImageManagerTest, NamesThatAreNotUtf8AreEditedUnderTheirOwnName) {
    // The trash is redirected to a temporary data home, as in the delete test, and restored at the
    // end.
    QTemporaryDir dataHome;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // Decodes the file found under the raw bytes, converted through fileNameFromNative; a failed
    // decode gives an empty size.
    const auto nativeSize = [&](const QByteArray& name) {
        const Result<QImage> picture = decodePhotoFile(fileNameFromNative(folder + name));
        return picture ? picture->size() : QSize();
    };
    // Lists the folder with readdir, so names are seen as the bytes stored on disk; dot entries
    // are skipped and the result is sorted.
    const auto entries = [&] { // the folder's names as bytes
        QList<QByteArray> names;
        DIR* d = ::opendir(folder.constData());
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                names.append(QByteArray(e->d_name));
        ::closedir(d);
        std::sort(names.begin(), names.end());
        return names;
    };
    // Two byte spellings of the name that lists as Pépin Jean.jpg, the second not UTF-8. Each one
    // is taken through listing, rotating, cropping, renaming and the trash.
    for (const QByteArray& name :
         {QByteArray("P\xC3\xA9pin Jean.jpg"), QByteArray("P\xE9pin Jean.jpg")}) {
        SCOPED_TRACE(name.toPercentEncoding().constData());
        const QString path = fileNameFromNative(folder + name);
        // The picture is written under an ASCII name through Qt, then renamed with the system
        // call, so the file carries exactly these bytes.
        ASSERT_TRUE(encodeJpegFile(patterned(160, 120),
                                   QStringLiteral("%1/source.jpg").arg(dir.path()), 90));
        ASSERT_EQ(::rename((folder + "source.jpg").constData(), (folder + name).constData()), 0);
        showFolder(1);
        EXPECT_EQ(listedNames(), QStringList{QStringLiteral("Pépin Jean.jpg")}) << "listed";

        // The photo is selected by the path fileNameFromNative gives, the same string the checks
        // below compare against.
        window->selectPhoto(path);
        ASSERT_TRUE(waitFor([&] { return find<QToolButton>("Pivoter_Droite")->isEnabled(); }));
        find<QToolButton>("Pivoter_Droite")->click();
        ASSERT_TRUE(waitFor([&] { return window->isIdle(); }));
        EXPECT_EQ(nativeSize(name), QSize(120, 160)) << "turned";

        ASSERT_TRUE(waitFor([&] { return crop()->fileName() == path; }));
        QRect validated;
        const auto connection = QObject::connect(crop(), &CropViewer::validated,
                                                 [&](QRect source) { validated = source; });
        // Validated without zooming; the connection is then dropped, so the next name starts
        // without it.
        crop()->validate();
        QObject::disconnect(connection);
        ASSERT_TRUE(waitFor([&] { return !window->cropSaving(); }));
        EXPECT_EQ(nativeSize(name), validated.size()) << "cropped";
        // The save left only the photo, under its own bytes, with no temporary file or UTF-8 copy
        // beside it.
        EXPECT_EQ(entries(), QList<QByteArray>{name}) << "no stray file";
        EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());

        // Renaming through the model's setData adds the .jpg extension and writes the new name in
        // UTF-8, as the byte check below shows.
        ASSERT_TRUE(list()->model()->setData(window->photoModel().indexOfPath(path),
                                             QStringLiteral("Pépin Marie")));
        EXPECT_EQ(entries(), QList<QByteArray>{"P\xC3\xA9pin Marie.jpg"}) << "renamed";

        const QString renamed = dir.filePath(QStringLiteral("Pépin Marie.jpg"));
        // Renamed back to the tested bytes, so the trash step too works on that name.
        ASSERT_TRUE(::rename(toNativePath(renamed).constData(), (folder + name).constData()) == 0);
        showFolder(1);
        window->selectPhoto(path);
        ASSERT_TRUE(waitFor([&] { return window->selectedPaths() == QStringList{path}; }));
        list()->setFocus();
        prompts.answers.enqueue(true);
        QTest::keyClick(list(), Qt::Key_Delete);
        EXPECT_TRUE(entries().isEmpty()) << "in the trash";
        // stat by raw bytes confirms the trash holds the file under its original name.
        struct stat trashed {};
        EXPECT_EQ(::stat((QFile::encodeName(dataHome.path()) + "/Trash/files/" + name).constData(),
                         &trashed),
                  0);
        // The folder is empty again, so the next name's showFolder(1) waits for its own file.
        showFolder(0);
    }
    qputenv("XDG_DATA_HOME", savedDataHome);
}

// A photo rewritten in place by another program at the same byte size (its orientation tag
// rewritten, say) gets a new thumbnail: the cache knows a photo by its modification time too,
// and the image manager asks for the new one.
TEST_F(ImageManagerTest, APhotoRewrittenAtTheSameSizeGetsANewThumbnail) {
    // Encodes a solid 160 x 120 colour to JPEG in memory and returns the bytes.
    const auto solidJpeg = [](QColor colour) {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(colour);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(encodeJpeg(image, buffer, 90).ok());
        return buffer.data();
    };
    QByteArray red = solidJpeg(Qt::red), blue = solidJpeg(Qt::blue);
    // The same length: what follows the end of a JPEG is not read.
    red.append(std::max<qsizetype>(0, blue.size() - red.size()), '\0');
    // Pads the shorter of the two with zero bytes; as the comment above says, bytes after the end
    // of a JPEG are not read, so both keep their picture at one length.
    blue.append(std::max<qsizetype>(0, red.size() - blue.size()), '\0');
    ASSERT_EQ(red.size(), blue.size());
    const QString path = dir.filePath("a.jpg");
    // Overwrites the file without truncating it, so its size stays the same, then sets both access
    // and modification times to `seconds`. Besides the content, only the modification time
    // changes.
    const auto rewriteInPlace = [&](const QByteArray& bytes, qint64 seconds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)); // no truncation: the size never changes
        file.write(bytes);
        file.close();
        const struct timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
    };
    // Judges only the centre pixel, on red and blue within 40 each, which leaves room for JPEG's
    // changes.
    const auto isMostly = [](const QImage& image, QRgb colour) {
        if (image.isNull())
            return false;
        const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
        return std::abs(qRed(centre) - qRed(colour)) < 40 &&
               std::abs(qBlue(centre) - qBlue(colour)) < 40;
    };
    rewriteInPlace(red, 1'700'000'000);

    // The cache alone.
    ThumbnailCache cache(QSize(120, 100));
    // Builds the key from the padded size and the given time in milliseconds (1'700'000'010 s
    // gives 1'700'000'010'000 ms), then waits until the cache has a thumbnail for that key.
    const auto thumbnailOf = [&](qint64 seconds) {
        const ThumbnailKey key{path, red.size(), seconds * 1000};
        const Thumbnail* found = nullptr;
        EXPECT_TRUE(waitFor([&] { return (found = cache.thumbnail(key)) != nullptr; }));
        return found ? found->image : QImage();
    };
    EXPECT_TRUE(isMostly(thumbnailOf(1'700'000'000), qRgb(255, 0, 0)));
    rewriteInPlace(blue, 1'700'000'010);
    EXPECT_TRUE(isMostly(thumbnailOf(1'700'000'010), qRgb(0, 0, 255)));

    // The image manager, opened again on the folder.
    rewriteInPlace(red, 1'700'000'020);
    showFolder(1);
    // The decoration of row 0 is the thumbnail the list shows.
    const auto shown = [&] {
        return list()->model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
    };
    EXPECT_TRUE(waitFor([&] { return isMostly(shown(), qRgb(255, 0, 0)); }));
    rewriteInPlace(blue, 1'700'000'030);
    // The photo was rewritten blue after the folder was shown. The check runs inside openOn, so it
    // is the reopened window that must show the new thumbnail.
    QTimer::singleShot(0, window.get(), [&] {
        EXPECT_TRUE(waitFor([&] { return isMostly(shown(), qRgb(0, 0, 255)); }));
        window->accept();
    });
    window->openOn(dir.path(), Qt::white);
}

// Skipped without the portrait sample. Two photos hold a face at different sizes and places, and
// the third holds a gradient. After Cadrer, one information prompt sums up, the framed photos have
// the 0.9375 ratio within 0.01, and the faceless one is unchanged byte for byte.
TEST_F(ImageManagerTest, FramingFramesTheSelectedPhotosOnTheirFacesAndSaysWhatItDid) {
    if (!QFile::exists(vizaro::testing::kTestPortrait))
        GTEST_SKIP() << vizaro::testing::kNoTestPortrait;
    const QImage portrait(vizaro::testing::kTestPortrait);
    const auto writePortrait = [&](const QString& name, const QImage& image) {
        EXPECT_TRUE(encodeJpegFile(image, dir.filePath(name), 92).ok());
    };
    writePortrait("a.jpg",
                  vizaro::testing::pastedPortrait(portrait, {1600, 1200}, 0.8, {150, 300}));
    writePortrait("b.jpg",
                  vizaro::testing::pastedPortrait(portrait, {1200, 1600}, 1.2, {400, 500}));
    writePortrait("c.jpg", vizaro::testing::gradient({800, 600}));
    const QByteArray faceless = vizaro::testing::readAll(dir.filePath("c.jpg"));
    showFolder(3);
    window->setCropRatio(0.9375); // cells of 0.75 with first names
    window->ArrangeLayout();
    showWindow();
    select({"a.jpg", "b.jpg", "c.jpg"});

    QTest::mouseClick(find<QToolButton>("Cadrer"), Qt::LeftButton);
    EXPECT_FALSE(window->isIdle());
    EXPECT_EQ(status(), "Cadrage en cours...");
    EXPECT_EQ(crop()->caption(), "Cadrage en cours...");
    // Face finding can take a while, so this waits up to a minute for the one prompt.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.calls.isEmpty(); }, 60000));
    EXPECT_TRUE(window->isIdle());
    ASSERT_EQ(prompts.calls.size(), 1);
    EXPECT_EQ(prompts.calls[0].kind, PromptCall::Kind::Information);
    EXPECT_EQ(prompts.calls[0].text,
              "2 photos cadrées.\nAucun visage trouvé, photo laissée telle quelle : c.jpg");
    for (const char* name : {"a.jpg", "b.jpg"}) {
        const Result<QImage> framed = decodePhotoFile(dir.filePath(name));
        ASSERT_TRUE(framed.ok()) << name;
        EXPECT_NEAR(double(framed->width()) / framed->height(), 0.9375, 0.01) << name;
    }
    EXPECT_EQ(vizaro::testing::readAll(dir.filePath("c.jpg")), faceless);
}

// Two identical photos: a is framed by double-clicking its proposed frame unchanged, and b by
// framePhotoFile. Both must give the same frame, and the two files must end up as the same bytes.
TEST_F(ImageManagerTest, ACropOpensAtTheFaceAndADoubleClickCutsWhatFramingWould) {
    if (!QFile::exists(vizaro::testing::kTestPortrait))
        GTEST_SKIP() << vizaro::testing::kNoTestPortrait;
    const QImage portrait(vizaro::testing::kTestPortrait);
    const QImage photo = vizaro::testing::pastedPortrait(portrait, {1600, 1200}, 0.8, {600, 200});
    ASSERT_TRUE(encodeJpegFile(photo, dir.filePath("a.jpg"), 92).ok());
    ASSERT_TRUE(encodeJpegFile(photo, dir.filePath("b.jpg"), 92).ok());
    showFolder(2);
    window->setCropRatio(0.9375);
    window->ArrangeLayout();
    showWindow();
    select({"a.jpg"});
    ASSERT_TRUE(waitFor([&] { return crop()->fileName() == dir.filePath("a.jpg"); }));
    const QRect proposal = crop()->proposedFrame();
    ASSERT_FALSE(proposal.isEmpty());
    // The viewer opens zoomed past its minimum, on the proposed frame.
    EXPECT_GT(crop()->geometry().zoom, crop()->geometry().minZoom) << "opened at the face";

    // Double-clicked as shown: the photo becomes what "Cadrer" makes of its twin.
    QTest::mouseDClick(crop()->thumb(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    // The save runs off the window thread; once cropSaving clears, the file is final and can be
    // compared.
    ASSERT_TRUE(waitFor([&] { return !window->cropSaving(); }));
    FaceFinder finder;
    const Result<PhotoFraming, FramingFailure> twin =
        framePhotoFile(finder, dir.filePath("b.jpg"), 0.9375);
    ASSERT_TRUE(twin.ok());
    EXPECT_EQ(twin->frame, proposal);
    EXPECT_EQ(vizaro::testing::readAll(dir.filePath("a.jpg")),
              vizaro::testing::readAll(dir.filePath("b.jpg")));
}

// Pixels that say where they are: red and green the low bytes of x and y, blue their high bits.
QImage positionCoded(QSize size) {
    // Example: (999, 749) gives red 231, green 237, and blue 3 | (2 << 4) = 35. Coordinates stay
    // decodable below 4096 on each axis.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x >> 8) | ((y >> 8) << 4)));
    return image;
}

// Reverses positionCoded: 231 | (35 & 0x0F) << 8 = 999, and 237 | (35 >> 4) << 8 = 749.
QPoint codedPosition(QRgb pixel) {
    return {qRed(pixel) | ((qBlue(pixel) & 0x0F) << 8), qGreen(pixel) | ((qBlue(pixel) >> 4) << 8)};
}

// The frame zoomed by `notches` of the wheel at `at` (in the frame), then double-clicked there,
// as the window system delivers them; waits until the crop is saved.
void zoomAndDoubleClick(ImageManagerWindow& window, CropViewer& crop, QPoint at, int notches) {
    // Every event goes through the top-level QWindow at one screen point, so the window's own
    // routing sends it to the crop viewer. A failed ASSERT at the end leaves only this helper.
    const QPoint global = crop.mapToGlobal(at);
    for (int i = 0; i < notches; ++i) {
        QWheelEvent wheel(QPointF(window.mapFromGlobal(global)), QPointF(global), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window.windowHandle(), &wheel);
    }
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, window.mapFromGlobal(global));
    ASSERT_TRUE(waitFor([&] { return !window.cropSaving(); }));
}

// The frame keeps showing the picture it opened after a crop is saved: each later double-click
// saves what the frame shows of that picture, not that part of the file cropped already.
TEST_F(ImageManagerTest, EveryDoubleClickSavesWhatTheFrameShows) {
    // A lossless PNG keeps each pixel's code exact, so the saved file's corners tell which source
    // pixels it holds.
    const QString path = dir.filePath("codes.png");
    ASSERT_TRUE(encodePngFile(positionCoded({1000, 750}), path));
    showFolder(1);
    window->setCropRatio(0.75);
    window->ArrangeLayout();
    showWindow();
    select({"codes.png"});
    ASSERT_TRUE(waitFor([&] { return crop()->fileName() == path; }));
    QRect validated;
    QObject::connect(crop(), &CropViewer::validated, [&](QRect source) { validated = source; });
    // Each double-click comes after two more notches at a new point, so each validated rectangle
    // differs from the one before.
    const QList<QPoint> pointers{{60, 80}, {100, 120}, {40, 150}};
    QRect previous;
    for (const QPoint& at : pointers) {
        SCOPED_TRACE(::testing::Message() << "double-click at " << at.x() << "," << at.y());
        zoomAndDoubleClick(*window, *crop(), at, 2);
        ASSERT_FALSE(validated.isEmpty());
        ASSERT_NE(validated, previous) << "zoomed further";
        previous = validated;
        const Result<QImage> saved = decodePhotoFile(path);
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->size(), validated.size());
        // The corners must code to the validated rectangle in the coordinates of the picture that
        // was opened; a part cut from the already-cropped file would code to other positions.
        EXPECT_EQ(codedPosition(saved->pixel(0, 0)), validated.topLeft());
        // QRect's bottomRight is inclusive, so it names the last pixel.
        EXPECT_EQ(codedPosition(saved->pixel(saved->width() - 1, saved->height() - 1)),
                  validated.bottomRight());
    }
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
}

// The same after the face's frame was accepted as proposed: the next parts are cut from the photo
// as it was shown, as a crop of its untouched twin would cut them.
TEST_F(ImageManagerTest, AfterTheProposedFrameTheNextCropsAreCutFromThePhotoShown) {
    if (!QFile::exists(vizaro::testing::kTestPortrait))
        GTEST_SKIP() << vizaro::testing::kNoTestPortrait;
    // The photo is built in memory and saved once; `original` keeps its bytes, so each twin starts
    // from the untouched photo.
    const QImage photo = vizaro::testing::pastedPortrait(QImage(vizaro::testing::kTestPortrait),
                                                         {1600, 1200}, 0.8, {600, 200});
    const QString path = dir.filePath("a.jpg");
    ASSERT_TRUE(encodeJpegFile(photo, path, 92).ok());
    const QByteArray original = vizaro::testing::readAll(path);
    showFolder(1);
    window->setCropRatio(0.9375);
    window->ArrangeLayout();
    showWindow();
    select({"a.jpg"});
    ASSERT_TRUE(waitFor([&] { return crop()->fileName() == path; }));
    ASSERT_FALSE(crop()->proposedFrame().isEmpty());
    QRect validated;
    QObject::connect(crop(), &CropViewer::validated, [&](QRect source) { validated = source; });
    QTemporaryDir twins;
    ASSERT_TRUE(twins.isValid());
    int round = 0;
    // Two validations at zero notches take the proposed frame as shown, then one and two notches
    // zoom in from there. A frame taken as proposed must match cutPhotoFileToFrame on a twin, and
    // a zoomed one must match cropPhotoFile, byte for byte.
    for (const int notches : {0, 0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "validation " << round + 1);
        zoomAndDoubleClick(*window, *crop(), QPoint(70, 90), notches);
        // The validated rectangle equals the proposal exactly when no notch was turned.
        EXPECT_EQ(validated == crop()->proposedFrame(), notches == 0);
        const QString twin = twins.filePath(QStringLiteral("twin%1.jpg").arg(round++));
        ASSERT_TRUE(vizaro::testing::writeAll(twin, original));
        if (notches == 0)
            ASSERT_TRUE(cutPhotoFileToFrame(twin, validated).ok());
        else
            ASSERT_TRUE(cropPhotoFile(twin, validated).ok());
        EXPECT_EQ(vizaro::testing::readAll(path), vizaro::testing::readAll(twin));
    }
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
}

// The fake chooser answers with a JPEG and a PNG from another temporary folder. The import must
// report two photos, list three, keep the file names, and leave the sources in place.
TEST_F(ImageManagerTest, ImportBringsAPhonesPhotosIntoTheFolderAsUprightJpegs) {
    QTemporaryDir phone;
    ASSERT_TRUE(phone.isValid());
    ASSERT_TRUE(encodeJpegFile(patterned(40, 30), phone.filePath("IMG_0001.jpg"), 90).ok());
    ASSERT_TRUE(encodePngFile(patterned(40, 30), phone.filePath("IMG_0002.png")).ok());
    writeJpeg("a.jpg");
    showFolder(1);
    showWindow();
    // The chooser's answer is queued before the click opens the chooser.
    prompts.openFileLists.enqueue(
        {{phone.filePath("IMG_0001.jpg"), phone.filePath("IMG_0002.png")}});

    QTest::mouseClick(find<QToolButton>("Importer"), Qt::LeftButton);
    // The import runs in the background, so the test waits up to 30 seconds for its report.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return prompts.callsOf(PromptCall::Kind::Information).size() == 1; }, 30000));
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Information)[0].text, "2 photos importées.");
    EXPECT_TRUE(waitFor([&] { return window->photoCount() == 3; })) << "listed as they arrive";
    EXPECT_TRUE(QFile::exists(dir.filePath("IMG_0001.jpg")));
    EXPECT_TRUE(QFile::exists(dir.filePath("IMG_0002.png")));
    EXPECT_TRUE(QFile::exists(phone.filePath("IMG_0001.jpg"))) << "the sources stay";
}

// With names given, the import refuses a count that differs; otherwise it names the photos in the
// order of their file times, each keeping its own extension.
TEST_F(ImageManagerTest, ImportNamesThePhotosAfterTheListInTheOrderTheyWereTaken) {
    QTemporaryDir phone;
    ASSERT_TRUE(phone.isValid());
    ASSERT_TRUE(encodeJpegFile(patterned(40, 30), phone.filePath("IMG_0001.jpg"), 90).ok());
    ASSERT_TRUE(encodePngFile(patterned(40, 30), phone.filePath("IMG_0002.png")).ok());
    // Taken in that order (no EXIF date: the files' times tell).
    const auto dated = [&](const char* name, qint64 seconds) {
        const timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimes(QFile::encodeName(phone.filePath(name)).constData(), times), 0);
    };
    dated("IMG_0001.jpg", 1'700'000'100);
    dated("IMG_0002.png", 1'700'000'000);
    writeJpeg("a.jpg");
    showFolder(1);
    showWindow();
    const QStringList chosen = {phone.filePath("IMG_0001.jpg"), phone.filePath("IMG_0002.png")};

    // Counts that differ: said, and nothing imported.
    window->setImportNames({QStringLiteral("DUPONT Jean")});
    prompts.openFileLists.enqueue({chosen, true});
    QTest::mouseClick(find<QToolButton>("Importer"), Qt::LeftButton);
    // The refusal comes at once, before any copy is made: photoCountMessage(1, 2) means one name
    // for two photos.
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Error)[0].text, photoCountMessage(1, 2));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    window->setImportNames({QStringLiteral("DUPONT Jean"), QStringLiteral("MARTIN Léa")});
    prompts.openFileLists.enqueue({chosen, true});
    QTest::mouseClick(find<QToolButton>("Importer"), Qt::LeftButton);
    // The chooser was opened with the import-by-names option.
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::OpenFile).last().options.optionText,
              kImportByNamesOption);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return prompts.callsOf(PromptCall::Kind::Information).size() == 1; }, 30000));
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Information)[0].text, "2 photos importées.");
    // The PNG was taken first: it is the first person's.
    EXPECT_TRUE(QFile::exists(dir.filePath("DUPONT Jean.png")));
    EXPECT_TRUE(QFile::exists(dir.filePath("MARTIN Léa.jpg")));
}
