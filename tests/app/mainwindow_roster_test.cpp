// The roster side of the main window: choosing and reading the roster file, the field choices,
// sorting by header clicks, selection keys and the count line.
#include "app/colorsquare.h"
#include "app/windowtestfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

using RosterFile = WindowTest;
using RosterList = WindowTest;

// Six CRLF lines whose first one is a header, with names in mixed case. Sorted ascending they come
// out as Bernard, DUPONT, DURAND, martin, NOM, PETIT: lowercase "martin" falls between DURAND and
// NOM, which shows that the sort ignores case.
const QByteArray kClass = "NOM;PRENOM\r\n"
                          "DUPONT;Jean\r\n"
                          "martin;Paul\r\n"
                          "DURAND;Luc\r\n"
                          "PETIT;Marie\r\n"
                          "Bernard;Anne\r\n";

// Every open-error text starts with this prefix, and the test appends a second "\r"-led line that
// names the path and the cause, so the whole prompt text is compared exactly.
const QString kOpenError = QStringLiteral("\rErreur durant l'ouverture du fichier !");

// Reads field `index` of every roster row in the model's current row order, so after a sort it
// gives the sorted sequence; an empty roster gives an empty list.
QStringList column(const RosterModel& roster, int index) {
    QStringList values;
    for (int row = 0; row < roster.rowCount(); ++row)
        values.append(roster.field(row, index));
    return values;
}

// Collects the combo box texts in index order, so a test can compare both the choices and their
// order.
QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// Asks the view's model for its horizontal header data, column by column, so the titles come from
// the model rather than from what the header widget paints.
QStringList headerTitles(const QTreeView* view) {
    QStringList titles;
    const QAbstractItemModel* model = view->model();
    for (int section = 0; section < model->columnCount(); ++section)
        titles.append(model->headerData(section, Qt::Horizontal).toString());
    return titles;
}

// Clicks at the middle of the section in header viewport coordinates, which follow scrolling and
// moved sections, and stays away from the section borders, where a press starts a resize instead
// of a click.
void clickHeader(QTreeView* view, int section) {
    QHeaderView* header = view->header();
    const QPoint inside(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
}

} // namespace

TEST_F(RosterFile, ChosenFileFillsTheListColumnsAndFieldChoices) {
    // The roster lies in the program folder, yet the dialog is expected to start in the home
    // folder, so the start folder cannot simply be the one the file sits in.
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    MainWindow& mainWindow = open();
    chooseRosterFile(path);

    // One choice of file must open exactly one open-file dialog; its options are checked field by
    // field.
    const QList<PromptCall> dialogs = prompts.callsOf(PromptCall::Kind::OpenFile);
    ASSERT_EQ(dialogs.size(), 1);
    const FileDialogOptions& options = dialogs[0].options;
    EXPECT_EQ(options.title, QStringLiteral("Choix d'un fichier CSV de données"));
    EXPECT_EQ(options.nameFilters,
              QStringList({QStringLiteral("Fichiers CSV et TXT  (*.csv *.txt)"),
                           QStringLiteral("Tous les fichiers (*)")}));
    EXPECT_EQ(options.defaultSuffix, QStringLiteral("CSV"));
    // Nothing chosen yet in any dialog: the user's home (not where the program lies).
    EXPECT_EQ(options.directory, QDir::toNativeSeparators(QDir::homePath()));

    // After loading, the name field shows the chosen path as it was given.
    EXPECT_EQ(text("FichierCSV"), path);
    // Columns are titled "Champ 1", "Champ 2", one per field, rather than taking the file's header
    // line as titles.
    EXPECT_EQ(headerTitles(find<QTreeView>("Liste")),
              QStringList({QStringLiteral("Champ 1"), QStringLiteral("Champ 2")}));
    // The header line is an ordinary row; the first load sorts ascending by the first column.
    EXPECT_EQ(column(mainWindow.roster(), 0),
              QStringList({"Bernard", "DUPONT", "DURAND", "martin", "NOM", "PETIT"}));
    // Each choice previews a field's values in file order, not in sorted order: "NOM, DUPONT,
    // martin, DURAND, PETIT" is column 0 of the first five lines, so Bernard from the sixth line
    // is not shown.
    auto* names = find<QComboBox>("ChampNom");
    auto* firstNames = find<QComboBox>("ChampPrenom");
    const QStringList expectedChoices = {QStringLiteral("NOM, DUPONT, martin, DURAND, PETIT"),
                                         QStringLiteral("PRENOM, Jean, Paul, Luc, Marie")};
    // Both choosers get the same list and both start on the first field.
    EXPECT_EQ(items(names), expectedChoices);
    EXPECT_EQ(items(firstNames), expectedChoices);
    EXPECT_EQ(names->currentIndex(), 0);
    EXPECT_EQ(firstNames->currentIndex(), 0);
    // A first load leaves the sort indicator on column 0, ascending, which matches the row order
    // checked above.
    EXPECT_EQ(find<QTreeView>("Liste")->header()->sortIndicatorSection(), 0);
    EXPECT_EQ(find<QTreeView>("Liste")->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    // Once a roster is loaded, every roster control is enabled; Generer stays disabled because no
    // row is selected yet.
    for (const char* name :
         {"FichierCSV_Actualiser", "ChampNom_Label", "ChampNom", "ChampNom_Infos",
          "ChampPrenom_Label", "ChampPrenom", "ChampPrenom_Infos", "Liste", "Infos", "Liste_Infos"})
        EXPECT_TRUE(find(name)->isEnabled()) << name;
    EXPECT_FALSE(find("Generer")->isEnabled());
    // The count line has two parts, the number of selected rows and the number of photos found,
    // and both are 0 here.
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 0"));
    // The board settings take their column indices from the two choosers, both 0 after a first
    // load.
    EXPECT_EQ(mainWindow.boardSettings().NameColumn, 0);
    EXPECT_EQ(mainWindow.boardSettings().FirstNameColumn, 0);
}

TEST_F(RosterFile, CancelledDialogEmptiesTheRosterAndTheDialogRemembersTheLastFile) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    MainWindow& mainWindow = open();
    chooseRosterFile(path);
    // Six rows, since the header line counts as one.
    ASSERT_EQ(mainWindow.roster().rowCount(), 6);

    // After a cancel, everything goes back to empty: the file name, the rows, the columns and the
    // choices; refresh and the list are disabled and the count line is blank.
    chooseRosterFile(QString()); // cancelled
    EXPECT_EQ(text("FichierCSV"), QString());
    EXPECT_EQ(mainWindow.roster().rowCount(), 0);
    EXPECT_EQ(mainWindow.roster().columnCount(), 0);
    EXPECT_EQ(find<QComboBox>("ChampNom")->count(), 0);
    EXPECT_FALSE(find("FichierCSV_Actualiser")->isEnabled());
    EXPECT_FALSE(find("Liste")->isEnabled());
    EXPECT_EQ(countLine(), QString());
    // The next dialog still offers the last file chosen, even though the name field was emptied.
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::OpenFile).last().options.fileName, path);
}

TEST_F(RosterFile, SameFileAgainRereadsNothingButRefreshDoes) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    MainWindow& mainWindow = open();
    chooseRosterFile(path);
    // The file is rewritten with two LF-ended lines while the window still holds the six rows it
    // read before.
    writeFile(programDir.path(), QStringLiteral("classe.csv"), "A;1\nB;2\n");

    // Choosing the same path again keeps the earlier read: still six rows.
    chooseRosterFile(path);
    EXPECT_EQ(mainWindow.roster().rowCount(), 6);

    // Refresh reads the file anew: two rows, sorted ascending as A, B.
    find<QAbstractButton>("FichierCSV_Actualiser")->click();
    EXPECT_EQ(mainWindow.roster().rowCount(), 2);
    EXPECT_EQ(column(mainWindow.roster(), 0), QStringList({"A", "B"}));
}

TEST_F(RosterFile, UnreadableFileShowsTheErrorAndEmptiesTheName) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    // A folder named like a CSV file, so the open fails because the path is not a file, not
    // because it is missing.
    const QString folder = programDir.filePath(QStringLiteral("pas-un-fichier.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    MainWindow& mainWindow = open();
    chooseRosterFile(path);
    // A roster is loaded first, so the test also shows that the error empties a roster that was
    // already there.
    ASSERT_EQ(mainWindow.roster().rowCount(), 6);

    // A single Error prompt whose text is the prefix followed by "\r« path » : ce n'est pas un
    // fichier.".
    chooseRosterFile(folder);
    const QList<PromptCall> errors = prompts.callsOf(PromptCall::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].text,
              kOpenError + QStringLiteral("\r« %1 » : ce n'est pas un fichier.").arg(folder));
    // Unlike a missing file, an unreadable one clears the name field and disables the roster
    // controls.
    EXPECT_EQ(text("FichierCSV"), QString());
    EXPECT_EQ(mainWindow.roster().rowCount(), 0);
    EXPECT_EQ(mainWindow.roster().columnCount(), 0);
    EXPECT_EQ(find<QComboBox>("ChampNom")->count(), 0);
    EXPECT_EQ(find<QComboBox>("ChampPrenom")->count(), 0);
    EXPECT_FALSE(find("FichierCSV_Actualiser")->isEnabled());
    EXPECT_FALSE(find("ChampNom")->isEnabled());
    EXPECT_FALSE(find("Liste")->isEnabled());
}

// A file that cannot be read is named with the cause, in French; an empty one is said to be.
TEST_F(RosterFile, UnreadableOrEmptyFilesAreSaidWithTheFileAndWhy) {
    // A zero-byte file is reported as an Information prompt naming the file, not as an error, and
    // the list stays empty.
    const QString empty = writeFile(programDir.path(), QStringLiteral("vide.csv"), {});
    MainWindow& mainWindow = open();
    chooseRosterFile(empty);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Information).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Information).first().text,
              QStringLiteral("Le fichier « %1 » ne contient aucune ligne : la liste reste vide.")
                  .arg(empty));
    EXPECT_EQ(mainWindow.roster().rowCount(), 0);

    // Running as root ignores file permission bits, so the permission checks below are skipped;
    // the empty-file checks above have already run by then.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    const QString locked = writeFile(programDir.path(), QStringLiteral("ferme.csv"), kClass);
    // Owner write only, with no read bit, so the open is refused; this is the first Error prompt
    // of the test, since the empty file raised none.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    chooseRosterFile(locked);
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Error).first().text,
              kOpenError + QStringLiteral("\r« %1 » : permission refusée.").arg(locked));

    // A photo folder that cannot be read is not an empty one.
    const QString photos = programDir.filePath(QStringLiteral("photos"));
    // The photo folder gets write only for its owner, so listing it fails and the count line
    // reports the cause instead of a plain 0.
    ASSERT_TRUE(QDir().mkpath(photos));
    ASSERT_TRUE(QFile::setPermissions(photos, QFileDevice::WriteOwner));
    mainWindow.setPhotoFolder(photos);
    // Only the end of the line is compared, because the selected-rows part is not what this check
    // is about.
    EXPECT_TRUE(countLine().endsWith(
        QStringLiteral("Photos trouvées : 0 (dossier illisible : permission refusée)")))
        << countLine().toStdString();
    // Read, write and search rights are given back so the folder can be listed and removed again
    // later.
    QFile::setPermissions(photos,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A path that does not exist raises no prompt; the name is kept and refresh stays enabled, while
// the list is empty.
TEST_F(RosterFile, MissingFileIsNoErrorAndKeepsItsName) {
    const QString path = programDir.filePath(QStringLiteral("absent.csv"));
    MainWindow& mainWindow = open();
    chooseRosterFile(path);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
    EXPECT_EQ(text("FichierCSV"), path);
    EXPECT_TRUE(find("FichierCSV_Actualiser")->isEnabled());
    EXPECT_EQ(mainWindow.roster().rowCount(), 0);
}

TEST_F(RosterFile, SeparatorChangeRereadsAndClampsTheChoices) {
    // Four fields with ";", two with ",".
    const QString path =
        writeFile(programDir.path(), QStringLiteral("mixte.csv"), "a,b;c;d;e\nf,g;h;i;j\n");
    // The same two lines split into four fields on ";" ("a,b", "c", "d", "e") and into two on ","
    // ("a", "b;c;d;e").
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    ASSERT_EQ(mainWindow.roster().columnCount(), 4);
    auto* names = find<QComboBox>("ChampNom");
    // The name chooser is put on the fourth field, an index that will not exist after the split on
    // ",".
    names->setCurrentIndex(3);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    // Ctrl+A needs keyboard focus in a shown window; it selects both rows, which enables Generer.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(mainWindow.selectedCount(), 2);
    ASSERT_TRUE(find("Generer")->isEnabled());

    auto* separator = find<QComboBox>("FichierCSV_Separateur");
    separator->setFocus();
    // Down on the focused separator chooser moves to the next entry, index 1, which is ",".
    QTest::keyClick(separator, Qt::Key_Down); // picks ","
    ASSERT_EQ(separator->currentIndex(), 1);
    // Changing the separator reads the file again at once: two columns; the name choice of 3 is
    // clamped to the last index, 1; the first-name choice of 0 is kept; the selection is cleared
    // and Generer is disabled.
    EXPECT_EQ(mainWindow.roster().columnCount(), 2);
    EXPECT_EQ(column(mainWindow.roster(), 1), QStringList({"b;c;d;e", "g;h;i;j"}));
    EXPECT_EQ(names->currentIndex(), 1);
    EXPECT_EQ(find<QComboBox>("ChampPrenom")->currentIndex(), 0);
    EXPECT_EQ(mainWindow.selectedCount(), 0);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 0"));
    EXPECT_FALSE(find("Generer")->isEnabled());
}

TEST_F(RosterList, HeaderClicksAlternateOnOneColumnAndStartAscendingOnAnother) {
    // The sort puts "Élève 1" < "élève 2" < "Élève 10": letter case and the accent on É are
    // ignored, and numbers compare by value, so 10 comes after 2, where plain string order would
    // put it before.
    const QString path = writeFile(programDir.path(), QStringLiteral("eleves.csv"),
                                   "C;élève 2\nA;Élève 10\nB;Élève 1\n");
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    const QStringList ascending = {"Élève 1", "élève 2", "Élève 10"};
    const QStringList descending = {"Élève 10", "élève 2", "Élève 1"};

    // The load sorted by column 0, so the first click on column 1 sorts ascending; a second click
    // reverses it, a third restores ascending, and a click on another column starts ascending
    // again.
    clickHeader(list, 1);
    EXPECT_EQ(column(mainWindow.roster(), 1), ascending);
    clickHeader(list, 1);
    EXPECT_EQ(column(mainWindow.roster(), 1), descending);
    EXPECT_EQ(list->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(list, 1);
    EXPECT_EQ(column(mainWindow.roster(), 1), ascending);
    clickHeader(list, 0);
    EXPECT_EQ(column(mainWindow.roster(), 0), QStringList({"A", "B", "C"}));
    EXPECT_EQ(list->header()->sortIndicatorSection(), 0);
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    // The sort survives a reload.
    clickHeader(list, 1);
    clickHeader(list, 1);
    // Two clicks leave column 1 descending; refresh reads the file again but keeps both the sort
    // column and the order.
    find<QAbstractButton>("FichierCSV_Actualiser")->click();
    EXPECT_EQ(column(mainWindow.roster(), 1), descending);
}

TEST_F(RosterList, CtrlAExactlySelectsEveryRowInDisplayOrder) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    // One photo next to the roster; the count lines below report it as the one photo found.
    writeFile(programDir.path(), QStringLiteral("p1.jpg"), "x");
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();

    // Ctrl+Shift+A and Ctrl+Alt+A select nothing: only Ctrl with no other modifier selects all.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(mainWindow.selectedCount(), 0);
    EXPECT_FALSE(find("Generer")->isEnabled());

    // Plain Ctrl+A selects all six rows, header line included, and enables Generer.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(mainWindow.selectedCount(), 6);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 6 - Photos trouvées : 1"));
    EXPECT_TRUE(find("Generer")->isEnabled());

    clickHeader(list, 0); // loaded ascending: now descending, and the selection follows the rows
    // The selected rows come back as field lists in the order the list shows them, so after the
    // descending sort PETIT is first and Bernard last.
    const QList<QStringList> rows = mainWindow.selectedRowsInDisplayOrder();
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.first(), QStringList({"PETIT", "Marie"}));
    EXPECT_EQ(rows.last(), QStringList({"Bernard", "Anne"}));
    // The names the image manager's import offers, in the same order.
    find<QComboBox>("ChampPrenom")->setCurrentIndex(1); // a first load points both at column 1
    // Each import name joins the name field and the first-name field with one space, "PETIT" + " "
    // + "Marie", in display order.
    const QStringList names = mainWindow.importNames();
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names.first(), "PETIT Marie");
    EXPECT_EQ(names.last(), "Bernard Anne");

    // Clearing the selection resets the row count to 0 but keeps the photo count, and Generer is
    // disabled again.
    list->clearSelection();
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 1"));
    EXPECT_FALSE(find("Generer")->isEnabled());
}

TEST_F(RosterList, SelectedRowsFollowTheListOrderNotTheClickOrder) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    // A hidden window is enough here because the selection is set through the selection model, not
    // by keys.
    MainWindow& mainWindow = open();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    QItemSelectionModel* selection = list->selectionModel();
    // Row 4 is selected before row 1; in the sorted roster these are NOM and DUPONT.
    const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    selection->select(list->model()->index(4, 0), flags);
    selection->select(list->model()->index(1, 0), flags);
    // A selection made in code updates the count line just as one made by the user.
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 2 - Photos trouvées : 0"));
    // The result follows row order, row 1 before row 4, not the order in which the rows were
    // selected.
    const QList<QStringList> rows = mainWindow.selectedRowsInDisplayOrder();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], mainWindow.roster().rowFields(1));
    EXPECT_EQ(rows[1], mainWindow.roster().rowFields(4));
}

TEST_F(RosterList, F5RecountsThePhotosWhichOtherwiseStayCounted) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    // One photo exists when the roster is read, so the load counts 1.
    writeFile(programDir.path(), QStringLiteral("1.jpg"), "x");
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    EXPECT_EQ(mainWindow.photoCount(), 1);

    // A second photo, with an uppercase extension, is added after the count; selecting all rows
    // does not recount, so it still shows 1.
    writeFile(programDir.path(), QStringLiteral("2.PNG"), "x");
    list->selectAll();
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 6 - Photos trouvées : 1"));
    // F5 on the list recounts: 2, which shows that the extension match ignores case.
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 6 - Photos trouvées : 2"));

    // Photos from a phone, which the board does not take, are pointed to the import.
    writeFile(programDir.path(), QStringLiteral("IMG_4711.HEIC"), "x");
    writeFile(programDir.path(), QStringLiteral("IMG_4712.webp"), "x");
    // The HEIC and webp files are not counted as photos; they get their own count, "HEIC/WebP à
    // importer : 2", and the label's tooltip is set to kPhonePhotosHint.
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(countLine(),
              QStringLiteral(
                  "Lignes sélectionnées : 6 - Photos trouvées : 2 - HEIC/WebP à importer : 2"));
    EXPECT_EQ(find<QLabel>("Liste_Infos")->toolTip(), kPhonePhotosHint);
}

TEST_F(RosterFile, ColumnsShareTheListWidthAndTheLastOneStretches) {
    // The rows have three and two fields, so the roster has three columns, as many as the longest
    // row.
    const QString path =
        writeFile(programDir.path(), QStringLiteral("trois.csv"), "DUPONT;Jean;5e3\nMARTIN;Paul\n");
    openShown();
    auto* list = find<QTreeView>("Liste");
    QHeaderView* header = list->header();
    chooseRosterFile(path);
    ASSERT_EQ(header->count(), 3);
    // The width is split in equal integer shares and the last column takes what is left: a
    // viewport of 500 gives 166, 166 and 500 − 332 = 168.
    const int width = list->viewport()->width() / 3;
    EXPECT_EQ(header->sectionSize(0), width);
    EXPECT_EQ(header->sectionSize(1), width);
    EXPECT_EQ(header->sectionSize(2), list->viewport()->width() - 2 * width);

    // A column the user widened takes its share again when the roster is read anew.
    header->resizeSection(0, width + 40);
    // Refresh undoes the user's widening and gives column 0 its equal share again.
    find<QAbstractButton>("FichierCSV_Actualiser")->click();
    EXPECT_EQ(header->sectionSize(0), width);
    EXPECT_EQ(header->sectionSize(1), width);
}

TEST_F(RosterList, AWithoutExactlyCtrlLeavesTheSelectionAlone) {
    // Rows starting with "A": a key A that reached the list's type-ahead search would select
    // one of them in place of the user's selection.
    const QString path =
        writeFile(programDir.path(), QStringLiteral("a.csv"), "ADAM;Luc\nBRUN;Léo\nAUBRY;Eva\n");
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    // Ctrl+A selects all three rows first, so the check below can spot any change.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(mainWindow.selectedCount(), 3);

    // Plain A, Shift+A and Ctrl+Shift+A each leave all three rows selected.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        QTest::keyClick(list, Qt::Key_A, modifiers);
        EXPECT_EQ(mainWindow.selectedCount(), 3) << "modifiers " << int(modifiers);
    }
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 3 - Photos trouvées : 0"));
}

// No key but Ctrl+A and F5 does anything in the list: letters and digits do not jump to a row
// (which would put that one row in place of the user's selection).
TEST_F(RosterList, TypedLettersAndDigitsLeaveTheSelectionAlone) {
    const QString path = writeFile(programDir.path(), QStringLiteral("k.csv"),
                                   "BRUN;Léo\n1 ADAM;Luc\nZOLA;Eva\nÉTÉ;Ana\nMARTIN;Zoé\n");
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    const struct {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {Qt::Key_B, "b", {}},
        {Qt::Key_Z, "z", {}},
        {Qt::Key_M, "M", Qt::ShiftModifier},
        {Qt::Key_1, "1", {}},
        {Qt::Key_Eacute, "é", {}},
        {Qt::Key_Space, " ", {}},
        {Qt::Key_Z, "z", Qt::AltModifier},
    };
    // Each key starts from the same selection, so a key that changed it cannot hide the effect of
    // the next one.
    for (const auto& k : keys) {
        // Rows 1 and 3 selected, the current row on row 1.
        list->selectionModel()->setCurrentIndex(list->model()->index(1, 0),
                                                QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
        // The current row is set to row 1, clearing everything else, and then row 3 is added,
        // which gives two selected rows with row 1 current.
        list->selectionModel()->select(list->model()->index(3, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The press and release events are built by hand so each carries its typed text, which is
        // what a keyboard search in the view reads.
        const QString typed = QString::fromUtf8(k.text);
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, typed);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, typed);
        QApplication::sendEvent(list, &press);
        QApplication::sendEvent(list, &release);
        // The selection must still be rows 1 and 3, and row 1 must still be current.
        EXPECT_EQ(mainWindow.selectedRowsInDisplayOrder(),
                  (QList<QStringList>{mainWindow.roster().rowFields(1),
                                      mainWindow.roster().rowFields(3)}))
            << k.text;
        EXPECT_EQ(list->currentIndex().row(), 1) << k.text;
    }
}

// The header sorts whichever mouse button clicks it.
TEST_F(RosterList, AnyMouseButtonOnAHeaderSorts) {
    // Rows B;2, C;1 and A;3 give different orders for each column: column 1 ascending is 1, 2, 3
    // and column 0 ascending is A, B, C.
    const QString path = writeFile(programDir.path(), QStringLiteral("b.csv"), "B;2\nC;1\nA;3\n");
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    QHeaderView* header = list->header();
    // Points 5 pixels inside each section's left edge, in the header viewport coordinates.
    const QPoint second(header->sectionViewportPosition(1) + 5, header->height() / 2);
    const QPoint first(header->sectionViewportPosition(0) + 5, header->height() / 2);
    // Each pass ends sorted ascending on column 0, so every button starts from the same state:
    // ascending on the first click of column 1, descending on the second.
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(header->viewport(), button, {}, second);
        EXPECT_EQ(column(mainWindow.roster(), 1), QStringList({"1", "2", "3"})) << int(button);
        QTest::mouseClick(header->viewport(), button, {}, second);
        EXPECT_EQ(column(mainWindow.roster(), 1), QStringList({"3", "2", "1"})) << int(button);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder) << int(button);
        QTest::mouseClick(header->viewport(), button, {}, first);
        EXPECT_EQ(column(mainWindow.roster(), 0), QStringList({"A", "B", "C"})) << int(button);
        EXPECT_EQ(header->sortIndicatorSection(), 0) << int(button);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << int(button);
    }
}

// Every column can be dragged to another place, the first one too; dragging changes where a
// column shows, never which field it holds.
TEST_F(RosterList, EveryColumnCanBeDraggedTheFirstOneToo) {
    const QString path =
        writeFile(programDir.path(), QStringLiteral("c.csv"), "DUPONT;Jean;5e3\nMARTIN;Paul;5e2\n");
    openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    QHeaderView* header = list->header();
    QWidget* surface = header->viewport();
    const int y = header->height() / 2;
    // Press and release report the left button as the one that changed and moves report none;
    // `buttons` gives the buttons held. The events go straight to the header viewport.
    auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPoint at(x, y);
        QMouseEvent event(type, at, surface->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(surface, &event);
    };
    // Column 0 dragged by the mouse from its middle to the middle of the last column.
    const int from = header->sectionViewportPosition(0) + header->sectionSize(0) / 2;
    const int to = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    // The moves go in 10-pixel steps from the press point, so the header sees a drag past its
    // start distance and crosses the sections one by one; the last move lands exactly on `to`.
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int x = from; x <= to; x += 10)
        send(QEvent::MouseMove, x, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);

    // Logical column 0 is now shown somewhere else, yet the model cell (0, 0) still holds DUPONT,
    // so dragging only changed where the field appears.
    EXPECT_NE(header->visualIndex(0), 0);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("DUPONT"));
}

// Reading the roster again with enough rows for a vertical scroll bar: the columns still fit
// the list, with no horizontal scroll bar hiding the first letters of the names.
TEST_F(RosterFile, ColumnsFitTheListWithoutAHorizontalBarWhenReadAgain) {
    QByteArray lines;
    // 200 rows of six fields, enough to bring up a vertical scroll bar.
    for (int row = 0; row < 200; ++row)
        lines += "NOM" + QByteArray::number(row) + ";Jean;5e3;a;b;c\n";
    const QString path = writeFile(programDir.path(), QStringLiteral("long.csv"), lines);
    openShown();
    auto* list = find<QTreeView>("Liste");
    // Three loads: the first from choosing the file, then two refreshes, since the width must stay
    // right on each new read.
    for (int load = 1; load <= 3; ++load) {
        if (load == 1)
            chooseRosterFile(path);
        else
            find<QAbstractButton>("FichierCSV_Actualiser")->click();
        // The scroll bar shows only after layout, so the test waits up to ten seconds; then the
        // header must fit the viewport, with no horizontal bar and no horizontal scroll.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->isVisible(); }, 10000))
            << "load " << load;
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << "load " << load;
        EXPECT_LE(list->header()->length(), list->viewport()->width()) << "load " << load;
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0) << "load " << load;
    }
}

// A long roster takes a moment: the busy pointer shows while it is read, sorted and shown,
// and the list does nothing per row (one row height for all, no sizing to contents).
TEST_F(RosterFile, ReadingShowsTheBusyPointerAndTheListDoesNoWorkPerRow) {
    // Three short rows are enough, since the test only watches the pointer and the list's
    // settings.
    const QString path = writeFile(programDir.path(), QStringLiteral("b.csv"), "B;2\nC;1\nA;3\n");
    openShown();
    auto* list = find<QTreeView>("Liste");
    QList<int> shapes;
    // Records the override cursor shape at each signal, or -1 when no override cursor is set.
    const auto record = [&] {
        const QCursor* cursor = QApplication::overrideCursor();
        shapes.append(cursor ? int(cursor->shape()) : -1);
    };
    // Model resets and layout changes fire while reading and sorting, so they show the pointer
    // during that work.
    QObject::connect(list->model(), &QAbstractItemModel::modelReset, record);
    QObject::connect(list->model(), &QAbstractItemModel::layoutChanged, record);

    chooseRosterFile(path);                                  // read
    find<QAbstractButton>("FichierCSV_Actualiser")->click(); // read again
    // If no signal had fired, the loop below would check nothing, so at least one record is
    // required.
    ASSERT_FALSE(shapes.isEmpty());
    for (const int shape : shapes)
        EXPECT_EQ(shape, int(Qt::BusyCursor));
    // Once both reads are done, no override cursor remains, so each busy pointer that was set has
    // been removed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_TRUE(list->uniformRowHeights());
    for (int section = 0; section < list->header()->count(); ++section)
        EXPECT_NE(list->header()->sectionResizeMode(section), QHeaderView::ResizeToContents);
}

// The wheel turned with the pointer over a chooser changes nothing until the chooser is clicked;
// over the list, it scrolls.
TEST_F(RosterFile, TheWheelChangesNoChooserThatWasNotClicked) {
    // A header line and 60 rows; the class field cycles through 5e0, 5e1 and 5e2, which makes the
    // list long enough to scroll.
    QByteArray lines = "NOM;PRENOM;CLASSE\n";
    for (int i = 0; i < 60; ++i)
        lines += "NOM" + QByteArray::number(i) + ";Prenom;5e" + QByteArray::number(i % 3) + "\n";
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), lines);
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    ASSERT_EQ(mainWindow.roster().columnCount(), 3);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    // A one-notch wheel event at the widget's centre, sent to the window's QWindow so Qt routes it
    // to whichever widget is under that point, as a real wheel would.
    auto wheelOver = [&](QWidget* widget, int delta) {
        const QPoint global = widget->mapToGlobal(widget->rect().center());
        QWheelEvent event(QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->windowHandle(), &event);
    };
    // Down, up, down would move an index that took the wheel by one step in net; it must stay the
    // same, and the chooser must not take focus.
    for (const char* name : {"FichierCSV_Separateur", "ChampNom", "ChampPrenom", "ChampClasse"}) {
        SCOPED_TRACE(name);
        auto* chooser = find<QComboBox>(name);
        const int before = chooser->currentIndex();
        wheelOver(chooser, -120);
        wheelOver(chooser, 120);
        wheelOver(chooser, -120);
        EXPECT_EQ(chooser->currentIndex(), before);
        EXPECT_FALSE(chooser->hasFocus());
    }
    // Three columns still means the separator chooser stayed on ";".
    EXPECT_EQ(mainWindow.roster().columnCount(), 3) << "the roster is split as before";

    // Scrolling down with -120 raises the scroll bar value.
    auto* scroll = list->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    const int top = scroll->value();
    wheelOver(list->viewport(), -120);
    EXPECT_GT(scroll->value(), top) << "the list scrolls";

    // Clicked (its list opened and closed again), the chooser takes the wheel.
    auto* names = find<QComboBox>("ChampNom");
    // A click opens the chooser's popup and Escape sent to the focus widget closes it; then the
    // test waits until focus is back on the chooser.
    QTest::mouseClick(names, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names->hasFocus(); }));
    const int chosen = names->currentIndex();
    // Now the chooser takes the wheel and its index changes.
    wheelOver(names, -120);
    EXPECT_NE(names->currentIndex(), chosen);
}

// Without a mouse: the menu key on the list offers the columns, and the one chosen with the
// arrows and Enter sorts as a click on its header does.
TEST_F(RosterList, TheMenuKeySortsByTheColumnChosenWithTheArrows) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    MainWindow& mainWindow = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    // After the load, column 0 is sorted ascending, so Bernard comes first.
    ASSERT_EQ(column(mainWindow.roster(), 0).first(), QStringLiteral("Bernard"));
    QStringList offered;
    // Queued before the key press, this runs once the popup is open and drives it, since the key
    // press returns only after the menu has closed.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "a menu opens";
        for (QAction* action : menu->actions())
            offered.append(action->text());
        // When the environment variable is set, a picture of the menu is saved to the path it
        // names.
        if (qEnvironmentVariableIsSet("VIZARO_KEEP_RENDER"))
            menu->grab().save(qEnvironmentVariable("VIZARO_KEEP_RENDER"));
        // The first Down highlights "Champ 1", the second "Champ 2", and Return sorts by it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(list, Qt::Key_Menu);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Trier par « Champ 1 »"),
                                    QStringLiteral("Trier par « Champ 2 »")}));
    // Sorted by column 1 with case ignored: PRENOM comes after Paul.
    EXPECT_EQ(column(mainWindow.roster(), 1),
              (QStringList{"Anne", "Jean", "Luc", "Marie", "Paul", "PRENOM"}))
        << "sorted by the second column";
    EXPECT_EQ(list->header()->sortIndicatorSection(), 1);

    // Shift+F10 does the same; the same column again sorts the other way, as a second click.
    QTimer::singleShot(0, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Shift+F10 opens the same menu; choosing "Champ 2" again reverses the order, so PRENOM comes
    // first.
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(column(mainWindow.roster(), 1).first(), QStringLiteral("PRENOM"));
}

// Tab reaches the photo background's colour square after the orientation; Space and Enter on it
// open the colour dialog.
TEST_F(RosterFile, TheColourSquareIsReachedAndUsedFromTheKeyboard) {
    openShown();
    auto* portrait = find("Orientation_Portrait");
    portrait->setFocus();
    // Tab from the portrait choice must land on the colour square named Remplissage.
    QTest::keyClick(portrait, Qt::Key_Tab);
    QWidget* square = find("Remplissage");
    ASSERT_EQ(QApplication::focusWidget(), square);
    // Two answers are queued: blue for the first colour dialog, and none, a cancel, for the
    // second.
    prompts.colors.enqueue(QColor(Qt::blue));
    prompts.colors.enqueue(std::nullopt);
    // Space opens the first dialog and sets blue; Return opens the second, which is cancelled and
    // leaves blue in place; two Color prompts in all.
    QTest::keyClick(square, Qt::Key_Space);
    QTest::keyClick(square, Qt::Key_Return);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Color).size(), 2);
    EXPECT_EQ(find<ColorSquare>("Remplissage")->color(), QColor(Qt::blue));
}

// With a class column, the photos of the classes' own sub-folders are counted.
TEST_F(RosterFile, WithClassesThePhotosOfTheClassFoldersAreCounted) {
    const QString photos = programDir.filePath(QStringLiteral("ecole"));
    // Two photos in 5e1, one in 5e2, one in a folder no class is named after, and one at the top.
    for (const char* name : {"5e1/a.jpg", "5e1/b.png", "5e2/c.jpg", "autre/d.jpg", "e.jpg"}) {
        const QString file = photos + u'/' + QLatin1String(name);
        QDir().mkpath(QFileInfo(file).path());
        writeFile(QFileInfo(file).path(), QFileInfo(file).fileName(), "x");
    }
    MainWindow& mainWindow = open();
    chooseRosterFile(writeFile(programDir.path(), QStringLiteral("ecole.csv"),
                               "DUPONT;Jean;5e1\nMARTIN;Zoé;5e2\nLEROY;Paul;5e1\n"));
    mainWindow.setPhotoFolder(photos);
    // With no class column, only the top-level e.jpg is counted.
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 1"));
    // The last entry reads the class field: 1 top-level photo + 2 in 5e1 + 1 in 5e2 = 4, while
    // autre/d.jpg is left out.
    find<QComboBox>("ChampClasse")->setCurrentIndex(3);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 4"))
        << "e.jpg, and those of 5e1 and 5e2 (not those of a folder no class is named after)";
    // Entry 0 brings back the count without classes, so it stands for no class column.
    find<QComboBox>("ChampClasse")->setCurrentIndex(0);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 1"));
}
