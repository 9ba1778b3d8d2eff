// The main window as it opens, and its board parameters.
#include "app/colorsquare.h"
#include "app/windowtestfixture.h"
#include "photoprep/imagemanagerwindow.h"
#include "ui/folderchooser.h"

#include <QComboBox>
#include <QLayout>
#include <QRadioButton>
#include <QTreeView>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

using StartUp = WindowTest;
using Parameters = WindowTest;

// Pairs a control's object name with its expected text, written as UTF-8 literals and turned into
// a QString with fromUtf8 before comparing, so accented captions such as "Prénoms :" match. The
// same type serves both the captions table and the tooltips table.
struct ControlText {
    const char* name;
    const char* text;
};

// Every captioned control of the window, with its caption.
const ControlText kCaptions[] = {
    {"GroupeFichier", "Fichiers de données"},
    {"FichierCSV_Label", "Fichier CSV / TXT :"},
    {"FichierCSV", ""},
    {"FichierCSV_Bouton", "..."},
    {"ChampNom_Label", "Noms :"},
    {"ChampNom_Infos", "Sélectionnez le champ correspondant aux noms de famille"},
    {"ChampPrenom_Label", "Prénoms :"},
    {"ChampPrenom_Infos", "Sélectionnez le champ correspondant aux prénoms"},
    {"ChampPrenom_Ignorer", "Ignorer le champ \"Prénom\""},
    {"CreerCSV", "Créer CSV"},
    {"GroupeAffichage", "Affichage"},
    {"Ratio_Label", "Largeur/Hauteur :"},
    {"Ratio", "0,75"},
    {"Ratio_Infos", "Indiquez le rapport des dimensions de chaque case du trombinoscope"},
    {"Orientation_Label", "Orientation :"},
    {"Orientation_Paysage", "Paysage"},
    {"Orientation_Portrait", "Portrait"},
    {"Remplissage_Label", "Arrière-plan des photos :"},
    {"GroupeParametres", "Paramètres du trombinoscope"},
    {"Titre_Label", "Titre :"},
    {"Titre", ""},
    {"Titre_Infos", "Exemples : \"Classe de 5è3\" ou \"Natation minimes\""},
    {"SousTitre_Label", "Sous-titre :"},
    {"SousTitre", ""},
    {"SousTitre_Infos", "Exemple : \"Année 2011-2012\""},
    {"Photos_Label", "Dossier photos :"},
    {"Photos_Infos", "Toutes les images JPG contenues dans le dossier seront prises en compte "
                     "(sauf sous-dossiers)."},
    {"Infos", "Sélectionnez les lignes à inclure après avoir trié la liste de sorte que les noms "
              "des fichiers JPG soient ordonnés comme la sélection, puis cliquez sur "
              "\"Générer\"."},
    {"Generer", "&Générer"},
    {"Label_DeveloppePar", "Développé par"},
    {"Label_Mail", "Norvique"},
    {"Label_Site", "Site Web"},
};

// Expected tooltips, compared with toolTip() rather than with the caption. CreerCSV, Label_Mail
// and Label_Site appear in both tables because they carry a caption and a tooltip.
const ControlText kHints[] = {
    {"FichierCSV_Separateur", "Séparateur"},
    {"CreerCSV", "Crée un fichier CSV à partir d'un dossier contenant des images JPG dont le nom "
                 "de fichier est au format \"NOM Prénom.jpg\""},
    {"Photos_Outils", "Gestionnaire d'images"},
    {"Label_Mail", "Ecrire un mail"},
    {"Label_Site", "Accéder au site"},
};

// Enabled as the window opens (true) or not until a roster is read (false).
const struct {
    // Object name handed to find(); enabled is the expected isEnabled() value right after open(),
    // before any roster has been read.
    const char* name;
    bool enabled;
} kStartEnabled[] = {
    {"FichierCSV_Label", true},
    {"FichierCSV", true},
    {"FichierCSV_Bouton", true},
    {"FichierCSV_Separateur", true},
    {"FichierCSV_Actualiser", false},
    {"ChampNom_Label", false},
    {"ChampNom", false},
    {"ChampNom_Infos", false},
    {"ChampPrenom_Label", false},
    {"ChampPrenom", false},
    {"ChampPrenom_Infos", false},
    {"ChampPrenom_Ignorer", true},
    {"CreerCSV", true},
    {"Liste", false},
    {"Infos", false},
    {"Liste_Infos", false},
    {"Generer", false},
    {"Photos_Outils", true},
};

} // namespace

TEST_F(StartUp, EveryControlHasItsCaptionAndHint) {
    open();
    // An empty expected text, as for FichierCSV, Titre and SousTitre, checks that the field starts
    // blank. The streamed name tells which control failed inside the loop.
    for (const ControlText& control : kCaptions)
        EXPECT_EQ(text(control.name), QString::fromUtf8(control.text)) << control.name;
    for (const ControlText& control : kHints)
        EXPECT_EQ(find(control.name)->toolTip(), QString::fromUtf8(control.text)) << control.name;
    // These controls have no fixed caption to check (combo boxes, the list, the colour square, the
    // folder chooser, the refresh button), so the test only requires that each one exists.
    for (const char* name : {"FichierCSV_Actualiser", "Liste", "PanelInfos", "Remplissage",
                             "Photos", "Photos_Outils", "ChampNom", "ChampPrenom"})
        EXPECT_NE(find(name), nullptr) << name;
}

TEST_F(StartUp, HoldsTheDefaultParametersAndNoRoster) {
    MainWindow& mainWindow = open();
    // The title is matched exactly, version suffix included, and the image manager's title at the
    // next check must begin with this same string.
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Vizaro 1.3.0.0"));
    // The image manager's caption starts with the main window's, version included.
    EXPECT_EQ(mainWindow.imageManager()->windowTitle(),
              QStringLiteral("Vizaro 1.3.0.0 - Gestionnaire d'images"));
    // Only the width is pinned exactly; the height is bounded below because the layout may need
    // more than 450 for its controls.
    EXPECT_EQ(mainWindow.minimumWidth(), 550);
    EXPECT_GE(mainWindow.minimumHeight(), 450) << "taller where the controls need it";
    EXPECT_EQ(mainWindow.size(), QSize(560, 597));
    EXPECT_EQ(mainWindow.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(mainWindow.font().pointSize(), 9);
    EXPECT_TRUE(find<QRadioButton>("Orientation_Paysage")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("Orientation_Portrait")->isChecked());
    // White here must also come out as PhotoBackground in the settings checked further down.
    EXPECT_EQ(find<ColorSquare>("Remplissage")->color(), QColor(Qt::white));
    // With no folder chosen yet, the photo folder is the fixture's programDir.
    EXPECT_EQ(find<FolderChooser>("Photos")->path(), programDir.path());
    // Read-only, so the roster path can change only through the browse button and not by typing.
    EXPECT_TRUE(find<QLineEdit>("FichierCSV")->isReadOnly());

    // Three separators in this order, with ";" selected; "TAB" is the caption shown for the tab
    // character.
    auto* separator = find<QComboBox>("FichierCSV_Separateur");
    ASSERT_EQ(separator->count(), 3);
    EXPECT_EQ(separator->itemText(0), QStringLiteral(";"));
    EXPECT_EQ(separator->itemText(1), QStringLiteral(","));
    EXPECT_EQ(separator->itemText(2), QStringLiteral("TAB"));
    EXPECT_EQ(separator->currentIndex(), 0);
    // With no roster read, the field combo is empty and the roster model has zero rows and zero
    // columns.
    EXPECT_EQ(find<QComboBox>("ChampNom")->count(), 0);
    EXPECT_EQ(mainWindow.roster().rowCount(), 0);
    EXPECT_EQ(mainWindow.roster().columnCount(), 0);
    for (const auto& control : kStartEnabled)
        EXPECT_EQ(find(control.name)->isEnabled(), control.enabled) << control.name;

    // The settings snapshot reflects the fresh controls: empty titles, the default ratio text,
    // landscape, white, the program folder, and -1 for both columns while the field combo boxes
    // hold nothing.
    const BoardSettings settings = mainWindow.boardSettings();
    EXPECT_EQ(settings.Title, QString());
    EXPECT_EQ(settings.Subtitle, QString());
    // The ratio is carried as the field's text with a comma decimal, not as a number.
    EXPECT_EQ(settings.CellRatio, QStringLiteral("0,75"));
    EXPECT_EQ(settings.Orientation, PageOrientation::Landscape);
    EXPECT_EQ(settings.PhotoBackground, QColor(Qt::white));
    EXPECT_EQ(settings.PhotoFolder, programDir.path());
    EXPECT_EQ(settings.NameColumn, -1);
    EXPECT_EQ(settings.FirstNameColumn, -1);
    EXPECT_FALSE(settings.IgnoreFirstName);
    // The title font is the same Tahoma family the window itself uses.
    EXPECT_EQ(settings.TitleFontName, QStringLiteral("Tahoma"));
}

TEST_F(StartUp, CountsThePhotoFilesOfTheProgramFolder) {
    // Seven names mixing extension case, other image types, a hidden name and look-alike
    // extensions; only four files are counted, which pins down exactly which names the scan
    // accepts.
    for (const char* name : {"a.JPG", "b.jpeg", "c.png", "d.gif", ".e.jpg", "f.jpgx", "g.png.txt"})
        writeFile(programDir.path(), QString::fromLatin1(name), "x");
    // A subfolder holding its own images, so the expected count also depends on the scan staying
    // at the top level.
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("sous-dossier")));
    for (const char* name : {"h.jpg", "i.png"})
        writeFile(programDir.filePath(QStringLiteral("sous-dossier")), QString::fromLatin1(name),
                  "x");
    // The files exist before open(), because the count is taken when the window opens, with no
    // browsing involved.
    MainWindow& mainWindow = open();
    // The count line is written, greyed, even before any roster is read.
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 4"));
    EXPECT_EQ(mainWindow.photoCount(), 4);
}

// Worked cases: "1.5" becomes "1,5"; "0.1" is raised to "0,2"; "12" is cut to "5"; "abc", "" and
// "1.000,5" (with a thousands separator) fall back to the default "0,75"; " 2,25 " loses its
// spaces.
TEST_F(Parameters, RatioIsNormalisedWhenTheFieldLosesTheFocus) {
    openShown();
    auto* ratio = find<QLineEdit>("Ratio");
    auto* title = find<QLineEdit>("Titre");
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"1.5", "1,5"},  {"1,5", "1,5"}, {"0.1", "0,2"},      {"12", "5"},
        {"abc", "0,75"}, {"", "0,75"},   {"1.000,5", "0,75"}, {" 2,25 ", "2,25"},
    };
    for (const auto& c : cases) {
        ratio->setFocus();
        // Real focus needs the shown window from openShown(); without it, moving focus to Titre
        // would never make the field lose focus, and no normalisation would happen.
        ASSERT_TRUE(ratio->hasFocus());
        ratio->setText(QString::fromUtf8(c.typed));
        // Moving focus to another field is what triggers normalisation; setText alone does not.
        title->setFocus();
        EXPECT_EQ(ratio->text(), QString::fromUtf8(c.expected)) << "typed: \"" << c.typed << "\"";
    }
    // Typing alone changes nothing until the field is left.
    ratio->setFocus();
    // "9" is above the cap of 5 seen with "12", yet it stays as typed while the field keeps the
    // focus.
    ratio->setText(QStringLiteral("9"));
    EXPECT_EQ(ratio->text(), QStringLiteral("9"));
}

TEST_F(Parameters, AreReadFromTheControls) {
    MainWindow& mainWindow = open();
    find<QLineEdit>("Titre")->setText(QStringLiteral("Classe de 5è3"));
    find<QLineEdit>("SousTitre")->setText(QStringLiteral("Année 2011-2012"));
    // "1,5" is already in normal form, so no focus change is needed before the settings read it
    // back unchanged.
    find<QLineEdit>("Ratio")->setText(QStringLiteral("1,5"));
    // click() goes through the button's signals as a user would, flipping landscape (the default)
    // to portrait.
    find<QRadioButton>("Orientation_Portrait")->click();
    find<QAbstractButton>("ChampPrenom_Ignorer")->click();
    const BoardSettings settings = mainWindow.boardSettings();
    EXPECT_EQ(settings.Title, QStringLiteral("Classe de 5è3"));
    EXPECT_EQ(settings.Subtitle, QStringLiteral("Année 2011-2012"));
    EXPECT_EQ(settings.CellRatio, QStringLiteral("1,5"));
    EXPECT_EQ(settings.Orientation, PageOrientation::Portrait);
    EXPECT_TRUE(settings.IgnoreFirstName);
}

TEST_F(Parameters, ColourDialogChangesTheSquareOnlyWhenConfirmed) {
    MainWindow& mainWindow = open();
    auto* square = find<ColorSquare>("Remplissage");
    // prompts.colors is empty, so the fake dialog returns no colour; this counts as a cancel and
    // the square stays white.
    QTest::mouseClick(square, Qt::LeftButton); // cancelled: the fake has no colour queued
    EXPECT_EQ(square->color(), QColor(Qt::white));

    prompts.colors.enqueue(QColor(12, 34, 56));
    // The right button opens the dialog as well, and the queued colour is taken from it.
    QTest::mouseClick(square, Qt::RightButton); // any button opens the dialog
    EXPECT_EQ(square->color(), QColor(12, 34, 56));
    EXPECT_EQ(mainWindow.boardSettings().PhotoBackground, QColor(12, 34, 56));

    QTest::mouseClick(square, Qt::LeftButton); // cancelled again: the colour stays
    EXPECT_EQ(square->color(), QColor(12, 34, 56));
    // One dialog call per click, the two cancelled ones included, hence 3.
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Color).size(), 3);
}

TEST_F(Parameters, PhotoFolderDialogRecountsTheChosenFolder) {
    QTemporaryDir photos;
    writeFile(photos.path(), QStringLiteral("1.jpg"), "x");
    writeFile(photos.path(), QStringLiteral("2.png"), "x");
    MainWindow& mainWindow = open();
    // programDir holds no images in this test; the photos sit in a separate temporary folder that
    // is not chosen yet.
    EXPECT_EQ(mainWindow.photoCount(), 0);

    auto* browse = find<QAbstractButton>("Photos_Parcourir");
    // No folder is queued, so the fake folder dialog cancels and the folder stays the program
    // folder.
    browse->click(); // cancelled: the folder stays
    EXPECT_EQ(mainWindow.boardSettings().PhotoFolder, programDir.path());

    prompts.folders.enqueue(photos.path());
    browse->click();
    EXPECT_EQ(mainWindow.boardSettings().PhotoFolder, photos.path());
    EXPECT_EQ(mainWindow.photoCount(), 2);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 2"));

    // A typed path counts when the box is left with Enter; until then the count stays.
    auto* box = find<QLineEdit>("Photos_Chemin");
    box->clear();
    QTest::keyClicks(box, programDir.path());
    // The settings already follow the typed text, while the count on the next line still reflects
    // the previously chosen folder.
    EXPECT_EQ(mainWindow.boardSettings().PhotoFolder, programDir.path());
    EXPECT_EQ(mainWindow.photoCount(), 2);
    // Return commits the typed path: the count drops to the empty program folder, and the
    // chooser's path() follows.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(mainWindow.photoCount(), 0);
    EXPECT_EQ(find<FolderChooser>("Photos")->path(), programDir.path());
}

TEST_F(Parameters, RatioIsLeftAsTypedWhileItsContextMenuIsOpen) {
    openShown();
    auto* ratio = find<QLineEdit>("Ratio");
    ratio->setFocus();
    ratio->setText(QString()); // emptied, about to paste a value from the context menu
    // PopupFocusReason marks focus leaving for the field's own context menu. Normalising at that
    // point would put "0,75" into the emptied field before the paste could arrive.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(ratio, &toMenu);
    EXPECT_EQ(ratio->text(), QString());

    // An ordinary focus loss (Tab) normalises as usual, so the empty field takes the default.
    QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(ratio, &left);
    EXPECT_EQ(ratio->text(), QStringLiteral("0,75"));
}

TEST_F(Parameters, ChoosingTheSamePhotoFolderAgainRecountsIt) {
    QTemporaryDir photos;
    writeFile(photos.path(), QStringLiteral("1.jpg"), "x");
    MainWindow& mainWindow = open();
    auto* browse = find<QAbstractButton>("Photos_Parcourir");
    prompts.folders.enqueue(photos.path());
    browse->click();
    ASSERT_EQ(mainWindow.photoCount(), 1);

    // A second photo is added after the first count, so a matching count of 2 proves the same
    // folder was counted again rather than skipped as unchanged.
    writeFile(photos.path(), QStringLiteral("2.jpeg"), "x");
    prompts.folders.enqueue(photos.path()); // the same folder, confirmed again
    browse->click();
    EXPECT_EQ(mainWindow.photoCount(), 2);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 2"));
}

TEST_F(Parameters, ATypedTildeInThePhotoFolderIsTheHome) {
    QTemporaryDir home;
    QDir().mkpath(home.filePath(QStringLiteral("classe/photos")));
    writeFile(home.filePath(QStringLiteral("classe/photos")), QStringLiteral("1.jpg"), "x");
    writeFile(home.path(), QStringLiteral("2.jpg"), "x");
    writeFile(home.path(), QStringLiteral("3.png"), "x");
    const QByteArray savedHome = qgetenv("HOME");
    // HOME is pointed at a temporary folder so that "~" resolves there; the saved value is put
    // back at the end.
    qputenv("HOME", QFile::encodeName(home.path()));
    MainWindow& mainWindow = open();
    auto* box = find<QLineEdit>("Photos_Chemin");

    const struct {
        const char* typed;
        QString folder;
        int photos;
    } cases[] = {
        {"~/classe/photos", home.filePath(QStringLiteral("classe/photos")), 1},
        {"~", home.path(), 2},
        {"~/", home.path(), 2},
        {"~classe", QStringLiteral("~classe"), 0}, // another user's home: left as typed
    };
    for (const auto& c : cases) {
        // Each case types into a cleared box and commits with Return, as a user would.
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(find<FolderChooser>("Photos")->path(), c.folder) << c.typed;
        EXPECT_EQ(mainWindow.photoCount(), c.photos) << c.typed;
    }
    qputenv("HOME", savedHome);
}

TEST_F(Parameters, DialogsStartInTheFolderLastUsedElseTheHome) {
    QTemporaryDir home;
    QTemporaryDir classes;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // The 5e3 folder holds no JPEG, so choosing it for "Créer CSV" stops at the error after the
    // folder dialog.
    QDir().mkpath(classes.filePath(QStringLiteral("5e3")));
    const QString roster = writeFile(classes.path(), QStringLiteral("5e3.csv"), "A;B\n");
    open();
    using K = PromptCall::Kind;

    // Nothing used yet: the home, for the roster file and for the folder of "Créer CSV".
    find<QAbstractButton>("CreerCSV")->click(); // cancelled
    // The fixture helper goes through the open-file dialog; this is the only OpenFile call before
    // the one near the end.
    chooseRosterFile(roster);
    // The roster's folder from now on, for "Créer CSV" too.
    prompts.folders.enqueue(classes.filePath(QStringLiteral("5e3")));
    // Even though it stops at the error, the chosen folder becomes the one the next folder dialog
    // starts in.
    find<QAbstractButton>("CreerCSV")->click(); // no JPEG there: stops after the folder
    // Nothing is queued, so this folder dialog is cancelled; it is clicked only so its start
    // directory can be checked.
    find<QAbstractButton>("CreerCSV")->click();

    const QList<PromptCall> opens = prompts.callsOf(K::OpenFile);
    ASSERT_EQ(opens.size(), 1);
    // Start directories are compared in native-separator form.
    EXPECT_EQ(opens[0].options.directory, QDir::toNativeSeparators(home.path()));
    const QList<PromptCall> folders = prompts.callsOf(K::Folder);
    // The three folder dialogs start in the home, then the roster's folder, then the folder chosen
    // last.
    ASSERT_EQ(folders.size(), 3);
    EXPECT_EQ(folders[0].options.directory, QDir::toNativeSeparators(home.path()));
    EXPECT_EQ(folders[1].options.directory, QDir::toNativeSeparators(classes.path()));
    EXPECT_EQ(folders[2].options.directory,
              QDir::toNativeSeparators(classes.filePath(QStringLiteral("5e3"))));
    // The roster dialog reopens on its own last file.
    chooseRosterFile(QString());
    EXPECT_EQ(prompts.callsOf(K::OpenFile).last().options.directory,
              QDir::toNativeSeparators(classes.path()));
    qputenv("HOME", savedHome);
}

// At the window's smallest size, every label shows its whole text (a wrapped hint gets the lines
// it needs, a one-line label the width) and no control overlaps another.
TEST_F(StartUp, AtItsSmallestSizeNoLabelIsCut) {
    // Geometry needs a shown window; the window is then shrunk to its minimum size.
    MainWindow& mainWindow = openShown();
    mainWindow.resize(mainWindow.minimumSize());
    // A short wait lets the layout settle at the new size before geometries are read.
    QTest::qWait(50);
    // The window's minimum height must leave room for everything the layout needs.
    EXPECT_GE(mainWindow.minimumHeight(), mainWindow.layout()->minimumSize().height());
    const QRect hint = find("Photos_Infos")->geometry();
    const QRect pairing = find("AssocierParNom")->geometry();
    EXPECT_LE(hint.bottom(), pairing.top()) << "the hint above the check box, not over it";
    // When VIZARO_KEEP_RENDER names a file, a picture of the window is saved there for visual
    // inspection.
    if (qEnvironmentVariableIsSet("VIZARO_KEEP_RENDER"))
        mainWindow.grab().save(qEnvironmentVariable("VIZARO_KEEP_RENDER"));
    for (const QLabel* label : mainWindow.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->objectName().toStdString());
        // A wrapping label needs at least the height heightForWidth asks for at its current width;
        // a one-line label needs the width of its minimumSizeHint.
        if (label->wordWrap())
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << label->text().toStdString();
        else
            EXPECT_GE(label->width(), label->minimumSizeHint().width())
                << label->text().toStdString();
    }
}
