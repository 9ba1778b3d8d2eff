// The "&Aperçu" button and its preview window, on the real main window offscreen: the button
// follows "&Générer"; the window shows the board "&Générer" would save and follows the sort, the
// selection, the settings and the photo folder (also photos added or removed on disk); the
// generation's refusals shown in its place; the pairing check; hover and double-click; and the
// board saved with the window open is the board saved without it.
#include "app/colorsquare.h"
#include "app/previewwindow.h"
#include "app/windowtestfixture.h"
#include "board/boardgeneration.h"
#include "board/exiffixtures.h"
#include "board/imagecodecs.h"
#include "photoprep/imagemanagerwindow.h"
#include "support/jpegbytes.h"
#include "ui/folderchooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScreen>
#include <QSemaphore>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <atomic>

namespace vizaro::testing {
namespace {

// Tests drive the real main window offscreen through the PreviewButton fixture: SetUp makes an
// empty photo folder, addPhoto writes solid-colour JPEGs into it, openOn loads a roster, points
// the window at the folder and selects every row, and openPreview clicks "Apercu" and waits until
// the preview has settled. Assertions then read the preview's layout through cells, sample its
// rendered page through photoPixel, or grab the on-screen view. near compares each RGB channel
// within a tolerance, 12 by default, because JPEG compression shifts a solid colour slightly;
// describe prints a pixel for failure messages.
bool near(QRgb pixel, QColor colour, int tolerance = 12) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QString describe(QRgb pixel) {
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// Each test gets a fresh window from WindowTest plus a "photos" folder under programDir. Photos go
// in before openOn, so the preview's first layout already sees them.
class PreviewButton : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Created empty here: a test adds only the photos it counts on, and the folder exists even
        // when a test writes none.
        folder = programDir.filePath(QStringLiteral("photos"));
        QDir().mkpath(folder);
    }

    // A solid photo of `colour` (40 x 30) named `name` in `where`.
    static void addPhoto(const QString& where, const QString& name, QColor colour) {
        // 40 x 30 at quality 95: a solid fill survives the encoding close enough for near to match
        // its colour at a cell's centre.
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(colour);
        ASSERT_TRUE(encodeJpegFile(photo, QDir(where).filePath(name), 95));
    }

    // The main window on a roster of `lines`, the photo folder set, every row selected.
    void openOn(const QByteArray& lines, bool shown = false) {
        // Every roster goes to the same classe.csv in programDir, so a test calling openOn once
        // never mixes rosters.
        const QString roster = writeFile(programDir.path(), QStringLiteral("classe.csv"), lines);
        // Tests that grab the view or send it mouse and hover events pass shown = true; the others
        // keep the window hidden.
        if (shown)
            openShown();
        else
            open();
        // Order matters: the roster must be loaded before its first-name column is chosen and its
        // rows are selected, otherwise there is nothing to select.
        chooseRosterFile(roster);
        window->setPhotoFolder(folder);
        // Index 1 makes the second roster column the first names, matching the "NAME;First" lines
        // the tests write.
        find<QComboBox>("ChampPrenom")->setCurrentIndex(1);
        list()->selectAll();
    }

    QTreeView* list() const { return find<QTreeView>("Liste"); }

    // Returns the single preview the main window keeps, after it has settled, so the caller's
    // first check sees the final board.
    PreviewWindow& openPreview() {
        find<QAbstractButton>("Apercu")->click();
        PreviewWindow* preview = window->previewWindow();
        EXPECT_NE(preview, nullptr);
        waitSettled();
        return *preview;
    }

    // Waits until the preview has taken every change in and drawn every photo.
    void waitSettled() {
        PreviewWindow* preview = window->previewWindow();
        // isSettled covers both the pending refresh and the photos still drawing; 20 s bounds a
        // slow decode.
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isSettled(); }, 20000));
    }

    // Waits for a refresh the window did not ask for (a change on disk).
    void waitRefreshAfter(int refreshes) {
        // waitSettled alone could return before a change on disk is even noticed, since the
        // preview was already settled; requiring a higher refreshCount than the caller's snapshot
        // forces the new refresh to have happened.
        PreviewWindow* preview = window->previewWindow();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return preview->refreshCount() > refreshes && preview->isSettled(); }, 20000));
    }

    // One cell of the preview as the tests compare it: family name, first name and the photo's
    // file name without folder.
    struct Shown {
        QString name;
        QString firstName;
        QString photo;
        // Defaulted equality lets EXPECT_EQ compare whole lists; PrintTo makes gtest show cells as
        // {NAME First file} on failure.
        friend bool operator==(const Shown&, const Shown&) = default;
        friend void PrintTo(const Shown& s, std::ostream* out) {
            *out << '{' << s.name.toStdString() << ' ' << s.firstName.toStdString() << ' '
                 << s.photo.toStdString() << '}';
        }
    };
    // Empty when the preview shows a message instead of a board, so a comparison against an
    // expected list fails instead of crashing on a null layout.
    QList<Shown> cells() const {
        QList<Shown> shown;
        const BoardPreviewLayout* layout = window->previewWindow()->currentLayout();
        if (!layout)
            return shown;
        for (const PreviewCell& cell : layout->cells)
            shown.append({cell.name, cell.firstName, cell.photoFile});
        return shown;
    }
    // The colour at the middle of cell `index`'s photo area on the preview's page.
    QRgb photoPixel(int index) const {
        // Reads the preview's rendered page, not the screen, so no device pixel ratio is involved;
        // the cell's photoArea is in page pixels.
        const PreviewWindow* preview = window->previewWindow();
        return preview->currentPage().pixel(
            preview->currentLayout()->cells.at(index).photoArea.center());
    }
    // Clears first, then adds each whole row through the Rows flag, so the result is exactly the
    // listed rows and nothing left from earlier steps.
    void selectRows(std::initializer_list<int> rows) {
        list()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0),
                                             QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
    }

    QString folder;
};

// "Apercu" must be enabled in exactly the states where "Generer" is, both before a roster exists
// and while a save runs.
TEST_F(PreviewButton, TheButtonIsEnabledExactlyLikeGenerate) {
    addPhoto(folder, "1.jpg", Qt::red);
    open();
    auto* previewButton = find<QAbstractButton>("Apercu");
    auto* generateButton = find<QAbstractButton>("Generer");
    EXPECT_EQ(previewButton->text(), QStringLiteral("&Aperçu"));
    EXPECT_EQ(previewButton->toolTip(),
              QStringLiteral("Voir le trombinoscope avant de l'enregistrer"));

    // Each step acts on the window, then both the expected state and the match with "Generer" are
    // checked under the step's name.
    const struct {
        const char* step;
        std::function<void()> act;
        bool enabled;
    } steps[] = {
        {"no roster", [] {}, false},
        {"roster, nothing selected",
         [&] { chooseRosterFile(writeFile(programDir.path(), "r.csv", "A;a\nB;b\n")); }, false},
        {"one row selected", [&] { selectRows({1}); }, true},
        {"every row selected", [&] { list()->selectAll(); }, true},
        {"selection cleared", [&] { list()->clearSelection(); }, false},
        {"roster emptied", [&] { chooseRosterFile(QString()); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        EXPECT_EQ(previewButton->isEnabled(), step.enabled);
        EXPECT_EQ(previewButton->isEnabled(), generateButton->isEnabled());
    }

    // While a board is being saved, both wait for it.
    chooseRosterFile(writeFile(programDir.path(), "one.csv", "A;a\n"));
    window->setPhotoFolder(folder);
    find<QComboBox>("ChampPrenom")->setCurrentIndex(1);
    list()->selectAll();
    // The hook blocks the generation at its first step until release() is called, holding the
    // window in its generating state for the checks. It must run off the GUI thread, or acquire()
    // would block the click forever; hence the atomic flag read by qWaitFor.
    QSemaphore release;
    std::atomic<bool> inRun = false;
    window->setGenerationStepHook([&](int, int) {
        inRun = true;
        release.acquire();
    });
    // Queued answer to the save dialog that click() opens.
    prompts.saveFiles.enqueue(programDir.filePath("board.png"));
    generateButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inRun.load(); }, 20000));
    EXPECT_FALSE(generateButton->isEnabled());
    EXPECT_FALSE(previewButton->isEnabled());
    // Lets the blocked generation finish; the preview button must come back once isGenerating
    // turns false.
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isGenerating(); }, 20000));
    EXPECT_TRUE(previewButton->isEnabled());
}

// A second click reuses the one preview window, which is a non-modal top-level window owned by the
// main window.
TEST_F(PreviewButton, OneWindowNonModalTitledAfterTheMainWindow) {
    addPhoto(folder, "1.jpg", Qt::red);
    openOn("DUPONT;Jean\n");
    PreviewWindow& preview = openPreview();
    find<QAbstractButton>("Apercu")->click();
    // Counting children of the main window proves the click raised the existing preview and made
    // no new one.
    EXPECT_EQ(window->findChildren<PreviewWindow*>().size(), 1);
    EXPECT_EQ(window->previewWindow(), &preview);
    EXPECT_TRUE(preview.isVisible());
    EXPECT_FALSE(preview.isModal());
    EXPECT_TRUE(preview.isWindow());
    EXPECT_EQ(preview.windowTitle(), window->windowTitle() + QStringLiteral(" - Aperçu"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Vizaro ")));
    // Beside the main window and inside the screen, not in the screen's corner under it.
    const QRect screen = window->screen()->availableGeometry();
    // Its frame lies inside the screen's usable area and not at the screen's top-left, so it is
    // placed beside the main window.
    EXPECT_TRUE(screen.contains(preview.frameGeometry()))
        << preview.frameGeometry().x() << "," << preview.frameGeometry().y();
    EXPECT_NE(preview.pos(), screen.topLeft());

    // Closing the main window hides the preview with it.
    window->close();
    EXPECT_FALSE(preview.isVisible()) << "the preview goes with the main window";
}

// Names are paired with photos in row order and photos in file-name order, so the preview must
// redo the pairing on each change.
TEST_F(PreviewButton, FollowsTheSortTheSelectionTheSettingsAndThePhotoFolder) {
    addPhoto(folder, "1.jpg", Qt::red);
    addPhoto(folder, "2.jpg", Qt::green);
    addPhoto(folder, "3.jpg", Qt::blue);
    openOn("MARTIN;Zoé\nDUPONT;Jean\nLEROY;Léa\n"); // shown sorted on the first column
    PreviewWindow& preview = openPreview();

    EXPECT_EQ(cells(), (QList<Shown>{{"DUPONT", "Jean", "1.jpg"},
                                     {"LEROY", "Léa", "2.jpg"},
                                     {"MARTIN", "Zoé", "3.jpg"}}));
    // 1.jpg is red and 3.jpg blue, so cells 0 and 2 show those colours; an empty message means the
    // board is shown.
    EXPECT_TRUE(near(photoPixel(0), Qt::red)) << describe(photoPixel(0)).toStdString();
    EXPECT_TRUE(near(photoPixel(2), Qt::blue)) << describe(photoPixel(2)).toStdString();
    EXPECT_TRUE(preview.messageText().isEmpty());

    // The sort: the names change places, the photos keep theirs.
    const QImage before = preview.currentPage();
    // The first column was already the sort, so this second sort on it turns it descending:
    // MARTIN, LEROY, DUPONT, while 1.jpg, 2.jpg, 3.jpg stay in place.
    window->sortRosterBy(0); // descending
    waitSettled();
    EXPECT_EQ(cells(), (QList<Shown>{{"MARTIN", "Zoé", "1.jpg"},
                                     {"LEROY", "Léa", "2.jpg"},
                                     {"DUPONT", "Jean", "3.jpg"}}));
    // The page is redrawn, not only the layout data, and cell 0 still shows red, the photo of that
    // position.
    EXPECT_NE(preview.currentPage(), before);
    EXPECT_TRUE(near(photoPixel(0), Qt::red));

    // Settings: first names left off, another background, a title; portrait.
    find<QCheckBox>("ChampPrenom_Ignorer")->setChecked(true);
    find<QLineEdit>("Titre")->setText(QStringLiteral("Classe de 5e3"));
    find<QAbstractButton>("Orientation_Portrait")->click();
    waitSettled();
    EXPECT_EQ(
        cells(),
        (QList<Shown>{{"MARTIN", "", "1.jpg"}, {"LEROY", "", "2.jpg"}, {"DUPONT", "", "3.jpg"}}));
    const BoardSettings settings = window->boardSettings();
    // Portrait gives a 990 x 1440 page, and the grid equals what layoutBoard computes for three
    // cells; 0.75 is 30 / 40, the shape of every photo addPhoto writes.
    EXPECT_EQ(preview.currentLayout()->board.page, QSize(990, 1440));
    EXPECT_EQ(preview.currentLayout()->board.grid, layoutBoard(settings, 3, 0.75).grid);

    // The selection: two rows for three photos is the count message of "&Générer".
    selectRows({0, 2});
    waitSettled();
    EXPECT_EQ(preview.currentLayout(), nullptr);
    // photoCountMessage separates lines with '\r'; the preview shows the same text with '\n',
    // spelled out in full on the next check.
    EXPECT_EQ(preview.messageText(), photoCountMessage(2, 3).replace(u'\r', u'\n'));
    EXPECT_EQ(preview.messageText(), QStringLiteral("Nombre d'images attendues : 2\nNombre "
                                                    "d'images trouvées : 3\n\nCorrigez le "
                                                    "problème puis recommencez."));

    // Another folder holding two photos.
    const QString other = programDir.filePath(QStringLiteral("autres"));
    QDir().mkpath(other);
    addPhoto(other, "a.jpg", Qt::yellow);
    addPhoto(other, "b.jpg", Qt::magenta);
    // Two photos for the two selected rows, so the board comes back: a.jpg yellow to MARTIN, b.jpg
    // magenta to DUPONT.
    window->setPhotoFolder(other);
    waitSettled();
    EXPECT_EQ(cells(), (QList<Shown>{{"MARTIN", "", "a.jpg"}, {"DUPONT", "", "b.jpg"}}));
    EXPECT_TRUE(near(photoPixel(0), Qt::yellow)) << describe(photoPixel(0)).toStdString();
    EXPECT_TRUE(near(photoPixel(1), Qt::magenta)) << describe(photoPixel(1)).toStdString();

    // Photos renamed on disk: the board follows without any action in the main window.
    int refreshes = preview.refreshCount();
    ASSERT_TRUE(QFile::rename(QDir(other).filePath("a.jpg"), QDir(other).filePath("c.jpg")));
    waitRefreshAfter(refreshes);
    EXPECT_EQ(cells(), (QList<Shown>{{"MARTIN", "", "b.jpg"}, {"DUPONT", "", "c.jpg"}}));
    EXPECT_TRUE(near(photoPixel(0), Qt::magenta)) << describe(photoPixel(0)).toStdString();
    EXPECT_TRUE(near(photoPixel(1), Qt::yellow)) << describe(photoPixel(1)).toStdString();

    // A photo added on disk: the counts differ.
    refreshes = preview.refreshCount();
    // A third file for two rows turns the board back into the count message, again noticed from
    // the disk alone.
    addPhoto(other, "d.jpg", Qt::cyan);
    waitRefreshAfter(refreshes);
    EXPECT_EQ(preview.messageText(), photoCountMessage(2, 3).replace(u'\r', u'\n'));
}

// A photo's transparent parts show the photo background colour, as on the saved board, and
// follow a change of that colour.
TEST_F(PreviewButton, TransparentPartsOfAPhotoShowTheBackgroundColour) {
    // A fully transparent PNG shows the photo background colour set in "Remplissage"; PNG keeps
    // the alpha channel that a JPEG would drop.
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(QDir(folder).filePath("1.png"))); // keeps its alpha channel
    addPhoto(folder, "2.jpg", Qt::red);
    openOn("DUPONT;Jean\nMARTIN;Zoé\n");
    // The colour is set before the preview opens, so its first page already uses blue; cell 1, an
    // opaque red photo, is unaffected.
    find<ColorSquare>("Remplissage")->setColor(QColor(0, 0, 255));
    PreviewWindow& preview = openPreview();
    ASSERT_NE(preview.currentLayout(), nullptr);
    EXPECT_TRUE(near(photoPixel(0), QColor(0, 0, 255))) << describe(photoPixel(0)).toStdString();
    EXPECT_TRUE(near(photoPixel(1), Qt::red)) << describe(photoPixel(1)).toStdString();

    // Changing the colour with the preview open redraws the transparent photo in the new green.
    find<ColorSquare>("Remplissage")->setColor(QColor(0, 160, 0));
    waitSettled();
    EXPECT_TRUE(near(photoPixel(0), QColor(0, 160, 0))) << describe(photoPixel(0)).toStdString();
}

// A phone photo's own small picture (of another colour here) stands in while the photo is
// decoded; the settled board shows the photo, also after a refresh that reuses what was drawn.
TEST_F(PreviewButton, APhonePhotosSmallPictureStandsInUntilThePhotoIsDrawn) {
    // Each red photo gets an EXIF small picture of another colour, 16 x 12; a settled preview must
    // show red, never that colour.
    const QByteArray smallJpeg = vizaro::testing::solidJpegBytes({16, 12}, qRgb(200, 30, 200));
    for (const char* name : {"1.jpg", "2.jpg"}) {
        addPhoto(folder, name, Qt::red);
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The photo is read, wrapped with the EXIF block, then rewritten over itself with Truncate
        // so no old bytes remain after the shorter or longer content.
        const QByteArray tagged = exiffixtures::withJpegExif(
            file.readAll(), exiffixtures::tiffWithThumbnail(1, smallJpeg));
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(tagged);
    }
    openOn("DUPONT;Jean\nMARTIN;Zoé\n");
    openPreview();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(near(photoPixel(i), Qt::red)) << describe(photoPixel(i)).toStdString();
    // A title change refreshes the board; photos drawn before are reused, and they must still be
    // the full red photos, not the small pictures.
    find<QLineEdit>("Titre")->setText(QStringLiteral("Classe"));
    waitSettled();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(near(photoPixel(i), Qt::red)) << describe(photoPixel(i)).toStdString();
}

// Each case that "Generer" would refuse shows its message in the preview instead of a board,
// without opening any dialog.
TEST_F(PreviewButton, ShowsWhatGenerateWouldSayInsteadOfABoard) {
    addPhoto(folder, "1.jpg", Qt::red);
    addPhoto(folder, "2.jpg", Qt::green);
    openOn("DUPONT;Jean\nMARTIN;Zoé\n");
    PreviewWindow& preview = openPreview();
    ASSERT_NE(preview.currentLayout(), nullptr);
    // Cleared so the final check counts only prompts raised while the preview follows the steps
    // below.
    prompts.calls.clear();

    // Per step: the message shown, with an empty message meaning a board, a layout present exactly
    // when there is no message, and the board view hidden while a message is up.
    const struct {
        const char* step;
        std::function<void()> act;
        QString message;
    } steps[] = {
        {"ratio too large", [&] { find<QLineEdit>("Ratio")->setText("5,01"); },
         QStringLiteral("\nLe rapport largeur/hauteur doit être compris entre 0,2 et 5 !")},
        {"ratio back", [&] { find<QLineEdit>("Ratio")->setText("1,5"); }, QString()},
        {"one row of two", [&] { selectRows({1}); }, photoCountMessage(1, 2).replace(u'\r', u'\n')},
        {"no row", [&] { list()->clearSelection(); }, kNoRowSelectedText},
        {"both rows", [&] { list()->selectAll(); }, QString()},
        {"a folder that does not exist",
         [&] { window->setPhotoFolder(programDir.filePath("absent")); },
         photoCountMessage(2, 0).replace(u'\r', u'\n')},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act();
        waitSettled();
        EXPECT_EQ(preview.messageText(), step.message);
        EXPECT_EQ(preview.currentLayout() == nullptr, !step.message.isEmpty());
        EXPECT_EQ(preview.boardView()->isVisible(), step.message.isEmpty());
    }
    EXPECT_TRUE(prompts.calls.isEmpty()) << "the preview never shows a box";
}

// Photo files are named "NAME First" after the rows; the preview flags cells whose photo name
// disagrees with the row and outlines them in red on screen only.
TEST_F(PreviewButton, SuspectPairsAreOutlinedInRedOverTheBoardAndCounted) {
    // No photo is red: red on screen can only be the outline.
    addPhoto(folder, "BERNARD Léa.jpg", Qt::darkGreen);
    addPhoto(folder, "DUPONT Jean.jpg", Qt::blue);
    addPhoto(folder, "MARTIN Zoé.jpg", Qt::gray);
    openOn("BERNARD;Léa\nDUPONT;Jean\nMARTIN;Zoé\n", /*shown=*/true);
    PreviewWindow& preview = openPreview();
    EXPECT_EQ(preview.checkText(), QString());
    EXPECT_EQ(preview.currentLayout()->suspectCount(), 0);

    // Steps run in order, each starting from the state the previous one left.
    const struct {
        const char* step;
        std::function<void()> act;
        QList<bool> suspects;
        QString text;
    } steps[] = {
        {"descending: the first and the last swapped",
         [&] { window->sortRosterBy(0); },
         {true, false, true},
         QStringLiteral("2 photos semblent ne pas correspondre aux noms")},
        {"ascending again", [&] { window->sortRosterBy(0); }, {false, false, false}, QString()},
        {"a photo renamed after someone else on disk",
         [&] {
             // After the rename the file order is unchanged, but the third file now names MOREAU
             // while the third row is MARTIN, so only cell 2 is flagged.
             QFile::rename(QDir(folder).filePath("MARTIN Zoé.jpg"),
                           QDir(folder).filePath("MOREAU Zoé.jpg"));
         },
         {false, false, true},
         QStringLiteral("1 photo semble ne pas correspondre aux noms")},
        {"first names as family names, from the first names' column",
         [&] { find<QComboBox>("ChampNom")->setCurrentIndex(1); },
         {false, false, false},
         QStringLiteral("Les noms et les prénoms sont lus dans la même colonne (champ 2) : chaque "
                        "case portera deux fois le même texte.")},
        {"first names ignored",
         [&] { find<QCheckBox>("ChampPrenom_Ignorer")->setChecked(true); },
         {false, false, false},
         QString()},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        // Each step changes either the window or the disk; waiting for a refresh past this
        // snapshot, then settled, makes the checks see that step's result.
        const int refreshes = preview.refreshCount();
        step.act();
        waitRefreshAfter(refreshes);
        waitSettled();
        const BoardPreviewLayout* layout = preview.currentLayout();
        ASSERT_NE(layout, nullptr);
        QList<bool> suspects;
        for (const PreviewCell& cell : layout->cells)
            suspects.append(cell.suspect);
        EXPECT_EQ(suspects, step.suspects);
        EXPECT_EQ(preview.checkText(), step.text);

        // Red on screen along each suspect cell's edge, never on the board itself.
        QCoreApplication::processEvents();
        // The grab is at the screen's device pixel ratio, while cellRectInView is in logical
        // pixels, hence the scaling below.
        const QImage shown = preview.boardView()->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        for (int i = 0; i < layout->cells.size(); ++i) {
            const QRect cell = preview.cellRectInView(i);
            // Walk up from the photo's middle to just above the cell's top edge on screen.
            bool red = false;
            const QPoint centre = cell.center();
            // Walking from the photo's centre to one pixel above the cell's top meets the outline
            // if there is one; the photos contain no red, so any red found is the outline.
            for (int y = centre.y(); y >= std::max(0, cell.top() - 1) && !red; --y) {
                const QRgb pixel = shown.pixel(int(centre.x() * ratio), int(y * ratio));
                red = qRed(pixel) > 180 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
            }
            EXPECT_EQ(red, step.suspects.at(i)) << "cell " << i;
        }
        // Every third pixel of the rendered page is checked: the outline is drawn over the view
        // only, never into the board that would be saved.
        const QImage page = preview.currentPage();
        for (int y = 0; y < page.height(); y += 3)
            for (int x = 0; x < page.width(); x += 3) {
                const QRgb pixel = page.pixel(x, y);
                ASSERT_FALSE(qRed(pixel) > 180 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                    << "red on the page at " << x << "," << y;
            }
    }
}

// The tooltip of a cell gives its photo file, the roster line joined with " ; ", and a warning
// when the photo's name disagrees with the family name.
TEST_F(PreviewButton, HoverShowsThePhotoAndTheRosterLine) {
    addPhoto(folder, "1.jpg", Qt::red);
    addPhoto(folder, "DUPONT Jean.jpg", Qt::green);
    // Sorted, the rows are LEROY then MARTIN; the files sort as 1.jpg then "DUPONT Jean.jpg".
    openOn("MARTIN;Zoé;5e3\nLEROY;Léa;5e3\n", /*shown=*/true);
    PreviewWindow& preview = openPreview();
    ASSERT_EQ(cells().size(), 2);

    const struct {
        int cell;
        QString text;
    } cases[] = {
        {0, QStringLiteral("1.jpg\nLEROY ; Léa ; 5e3")},
        {1, QStringLiteral("DUPONT Jean.jpg\nMARTIN ; Zoé ; 5e3\n"
                           "Le nom de la photo ne correspond pas au nom de famille")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(preview.cellToolTip(c.cell), c.text);
        QWidget* view = preview.boardView();
        const QPoint at = preview.cellRectInView(c.cell).center();
        // A ToolTip help event sent straight to the view at the cell's centre must raise the same
        // text as cellToolTip.
        QHelpEvent hover(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &hover);
        EXPECT_EQ(QToolTip::text(), c.text);
    }
    // Beside the board: no tooltip.
    QWidget* view = preview.boardView();
    // (1, 1) lies beside the board, where the view shows no tooltip; the one left from the last
    // cell must go away.
    QHelpEvent outside(QEvent::ToolTip, QPoint(1, 1), view->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(view, &outside);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
}

// A double-click on a cell opens the image manager with that cell's photo selected when the
// preview's folder is the window's photo folder, and the desktop's viewer otherwise.
TEST_F(PreviewButton, DoubleClickOpensThePhotoInTheImageManagerSelected) {
    addPhoto(folder, "1.jpg", Qt::red);
    addPhoto(folder, "2.jpg", Qt::green);
    addPhoto(folder, "3.jpg", Qt::blue);
    openOn("A;a\nB;b\nC;c\n", /*shown=*/true);
    PreviewWindow& preview = openPreview();

    QStringList selected;
    // Queued before the double-click: the modal image manager runs its own event loop inside
    // mouseDClick, and this timer fires within it to record the selection and press OK, letting
    // mouseDClick return.
    QTimer::singleShot(0, window.get(), [&] {
        ImageManagerWindow* manager = window->imageManager();
        EXPECT_TRUE(manager->isVisible() && manager->isModal());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !manager->selectedPaths().isEmpty(); }, 10000));
        selected = manager->selectedPaths();
        manager->findChild<QToolButton*>("OK")->click();
    });
    QTest::mouseDClick(preview.boardView(), Qt::LeftButton, {}, preview.cellRectInView(1).center());
    EXPECT_EQ(selected, QStringList{QDir(folder).filePath("2.jpg")});
    // Opening through the image manager must not also ask the desktop to open the file.
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Open).isEmpty());

    // A folder typed but not yet taken by the main window: the image manager would open on the
    // other one, so the desktop opens the photo.
    const QString other = programDir.filePath(QStringLiteral("autres"));
    QDir().mkpath(other);
    for (const char* name : {"x.jpg", "y.jpg", "z.jpg"})
        addPhoto(other, name, Qt::gray);
    // Typing into the folder field changes what the preview shows, while the main window has not
    // taken the folder yet.
    find<FolderChooser>("Photos")->lineEdit()->setText(other);
    waitSettled();
    // Three rows against x, y, z: cell 2 must show z.jpg before the double-click, otherwise the
    // Open check below would test the wrong file.
    ASSERT_EQ(cells().at(2).photo, QStringLiteral("z.jpg"));
    QTest::mouseDClick(preview.boardView(), Qt::LeftButton, {}, preview.cellRectInView(2).center());
    const QList<PromptCall> opened = prompts.callsOf(PromptCall::Kind::Open);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().url, QUrl::fromLocalFile(QDir(other).filePath("z.jpg")));
    EXPECT_FALSE(window->imageManager()->isVisible());
}

// Saving with the preview open gives byte-identical PNG and PDF files, and the preview's page
// equals the saved PNG outside the photo areas.
TEST_F(PreviewButton, TheSavedBoardIsTheSameWithThePreviewOpenAndMatchesItOutsideThePhotos) {
    addPhoto(folder, "1.jpg", Qt::red);
    addPhoto(folder, "2.jpg", Qt::green);
    addPhoto(folder, "3.jpg", Qt::blue);
    openOn("MARTIN;Zoé\nDUPONT;Jean\nLEROY;Léa\n");
    find<QLineEdit>("Titre")->setText(QStringLiteral("Classe de 5e3"));
    find<QLineEdit>("SousTitre")->setText(QStringLiteral("Année 2026"));

    // Queues a "no" to the question the save asks and the file path for the save dialog, clicks
    // "Generer", waits for the end, and returns the bytes written.
    const auto save = [&](const QString& name) {
        const QString path = programDir.filePath(name);
        prompts.answers.enqueue(false);
        prompts.saveFiles.enqueue(path);
        find<QAbstractButton>("Generer")->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isGenerating(); }, 20000));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    // Both formats are saved without the preview first, so the second round compares each format
    // against its own earlier file.
    const struct { const char* extension; } formats[] = {{"png"}, {"pdf"}};
    QList<QByteArray> without;
    for (const auto& f : formats)
        without.append(save(QStringLiteral("sans.") + QLatin1String(f.extension)));

    PreviewWindow& preview = openPreview();
    for (int i = 0; i < std::ssize(formats); ++i) {
        SCOPED_TRACE(formats[i].extension);
        const QByteArray with = save(QStringLiteral("avec.") + QLatin1String(formats[i].extension));
        EXPECT_FALSE(with.isEmpty());
        EXPECT_EQ(with, without.at(i));
    }
    EXPECT_TRUE(preview.isVisible());
    waitSettled();

    // The page shown is the saved board everywhere but inside the photo areas.
    const QImage saved =
        QImage(programDir.filePath("sans.png")).convertToFormat(QImage::Format_RGB32);
    const QImage page = preview.currentPage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), saved.size());
    int differing = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            bool inPhoto = false;
            // Photo areas are shrunk by one pixel per side, so pixels on their edges still count
            // as outside and must match.
            for (const PreviewCell& cell : preview.currentLayout()->cells)
                inPhoto = inPhoto || cell.photoArea.adjusted(1, 1, -1, -1).contains(x, y);
            differing += !inPhoto && page.pixel(x, y) != saved.pixel(x, y);
        }
    EXPECT_EQ(differing, 0);
    // The photo folder still holds only the three photos: opening the preview writes no file
    // there.
    QStringList files = QDir(folder).entryList(QDir::Files);
    EXPECT_EQ(files, (QStringList{"1.jpg", "2.jpg", "3.jpg"})) << "the preview writes nothing";
}

TEST_F(PreviewButton, EveryPhotoOfALargeBoardIsDrawn) {
    // More photos than the thumbnail cache keeps requests waiting (256).
    constexpr int count = 300;
    // Names and files are zero-padded to three digits, so p000 to p299 sort in index order and
    // N000 to N299 follow the same order: cell i gets photo i.
    QByteArray roster;
    for (int i = 0; i < count; ++i) {
        addPhoto(folder, QStringLiteral("p%1.jpg").arg(i, 3, 10, QChar(u'0')),
                 i % 2 ? Qt::red : Qt::blue);
        roster += QStringLiteral("N%1;P\n").arg(i, 3, 10, QChar(u'0')).toUtf8();
    }
    // Odd indices are red and even ones blue; tolerance 40 allows for the scaling of so many small
    // cells.
    openOn(roster);
    const PreviewWindow& preview = openPreview();
    EXPECT_TRUE(preview.isSettled());
    ASSERT_EQ(cells().size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(near(photoPixel(i), i % 2 ? Qt::red : Qt::blue, 40))
            << "cell " << i << " " << describe(photoPixel(i)).toStdString();
}

} // namespace
} // namespace vizaro::testing

namespace vizaro::testing {
namespace {

// A photo that cannot be read: the board will leave its cell without photo, and the preview
// says so, with a cross over the empty photo area and a line in the cell's hint.
TEST_F(PreviewButton, AnUnreadablePhotoIsMarkedOnItsCell) {
    // A good dark green photo in cell 0, and a 2.jpg whose content cannot be decoded in cell 1.
    addPhoto(folder, "1.jpg", Qt::darkGreen);
    writeFile(folder, QStringLiteral("2.jpg"), QByteArray("\xFF\xD8\xFF\xE0 pas une photo"));
    openOn("DUPONT;Jean\nMARTIN;Léa\n", /*shown=*/true);
    PreviewWindow& preview = openPreview();
    // Only the unreadable photo's tooltip carries the warning, as its last line.
    EXPECT_FALSE(preview.cellToolTip(0).contains(QStringLiteral("n'a pas pu être lue")));
    EXPECT_TRUE(preview.cellToolTip(1).endsWith(
        QStringLiteral("La photo n'a pas pu être lue : sa case restera sans photo")))
        << preview.cellToolTip(1).toStdString();

    QCoreApplication::processEvents();
    const QImage shown = preview.boardView()->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    // Counts pixels near red (tolerance 60) inside a cell's on-screen rectangle, scaled to the
    // grab's device pixels; dark green cannot reach it.
    const auto redIn = [&](int cell) {
        const QRect rect = preview.cellRectInView(cell);
        int red = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                red += near(shown.pixel(int(x * ratio), int(y * ratio)), QColor(220, 0, 0), 60);
        return red;
    };
    // Cell 0 shows no red at all; the cross over cell 1 gives more than ten red pixels.
    EXPECT_EQ(redIn(0), 0);
    EXPECT_GT(redIn(1), 10) << "a cross over the unreadable photo's area";
    // The check line under the page names the file that could not be read.
    EXPECT_EQ(preview.checkText(), QStringLiteral("Photo illisible : 2.jpg"))
        << "said under the page, as the command line says it";
}

// A school paired by name from one shared folder: the preview shows the first class, and what
// is left over is counted for that class, the photos the other classes take not among them.
TEST_F(PreviewButton, LeftOversOfASchoolPairedByNameAreCountedForTheClassShown) {
    // Three files carry a person's name, while IMG_0042.jpg matches no one.
    for (const char* name : {"DUPONT Jean.jpg", "MARTIN Zoé.jpg", "PETIT Luc.jpg", "IMG_0042.jpg"})
        addPhoto(folder, QString::fromUtf8(name), Qt::darkGreen);
    // With class from the fourth roster field and pairing by name, the sorted list reads DUPONT
    // and LEROY in 5e1, then MARTIN and PETIT in 5e2.
    openOn("MARTIN;Zoé;5e2\nDUPONT;Jean;5e1\nLEROY;Paul;5e1\nPETIT;Luc;5e2\n", true);
    find<QCheckBox>("AssocierParNom")->setChecked(true);
    find<QComboBox>("ChampClasse")->setCurrentIndex(3);
    // Selected again after the pairing and class settings changed.
    list()->selectAll();
    PreviewWindow& preview = openPreview();
    // DUPONT finds his photo, LEROY none; MARTIN's and PETIT's photos go to 5e2, so only
    // IMG_0042.jpg is left over.
    EXPECT_EQ(cells(), (QList<Shown>{{"DUPONT", "Jean", "DUPONT Jean.jpg"}, {"LEROY", "Paul", ""}}))
        << "5e1, the first selected row's class";
    EXPECT_EQ(preview.checkText(), QStringLiteral("1 personne sans photo, 1 photo sans personne"));

    const int refreshes = preview.refreshCount();
    // Rows 0 and 1 are DUPONT and LEROY, both 5e1: with 5e2 no longer selected, its two photos
    // join IMG_0042.jpg as left over, three in all.
    selectRows({0, 1}); // 5e1 alone: the photos of 5e2 are no one's now
    waitRefreshAfter(refreshes);
    EXPECT_EQ(preview.checkText(), QStringLiteral("1 personne sans photo, 3 photos sans personne"))
        << "the rows of 5e2 are not selected";
}

} // namespace
} // namespace vizaro::testing
