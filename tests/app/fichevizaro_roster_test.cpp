// The roster side of the main window: choosing and reading the roster file, the field choices,
// sorting by header clicks, selection keys and the count line.
#include "app/windowtestfixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeView>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

using RosterFile = WindowTest;
using RosterList = WindowTest;

// The NOM;PRENOM line is read as a row like any other, so this roster holds six rows. The names
// mix upper, lower and title case, which shows the sort ignores case, and every line ends in CRLF.
const QByteArray kClass = "NOM;PRENOM\r\n"
                          "DUPONT;Jean\r\n"
                          "martin;Paul\r\n"
                          "DURAND;Luc\r\n"
                          "PETIT;Marie\r\n"
                          "Bernard;Anne\r\n";

// The expected error text begins with a carriage return, exactly as it is shown in the box.
const QString kOpenError = QStringLiteral("\rErreur durant l'ouverture du fichier !");

// Reads field `index` of every row in the model's current row order. After a sort, the list
// therefore comes back in sorted order.
QStringList column(const RosterModel& roster, int index) {
    QStringList values;
    for (int row = 0; row < roster.rowCount(); ++row)
        values.append(roster.field(row, index));
    return values;
}

QStringList items(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// Reads the titles from the model's horizontal header data, not from the header widget.
QStringList headerTitles(const QTreeView* view) {
    QStringList titles;
    const QAbstractItemModel* model = view->model();
    for (int section = 0; section < model->columnCount(); ++section)
        titles.append(model->headerData(section, Qt::Horizontal).toString());
    return titles;
}

// Clicks the centre of a header section in viewport coordinates. For example, a section at x=100
// with a width of 80 is clicked at x=140, halfway down the header.
void clickHeader(QTreeView* view, int section) {
    QHeaderView* header = view->header();
    const QPoint inside(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, inside);
}

} // namespace

// Choosing a file fills the window. It checks the open dialog's options, the list, the two field
// choices, the widgets that become enabled and the empty count line.
TEST_F(RosterFile, ChosenFileFillsTheListColumnsAndFieldChoices) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    TFicheVizaro& fiche = open();
    chooseRosterFile(path);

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

    EXPECT_EQ(text("FichierCSV"), path);
    EXPECT_EQ(headerTitles(find<QTreeView>("Liste")),
              QStringList({QStringLiteral("Champ 1"), QStringLiteral("Champ 2")}));
    // The header line is an ordinary row; the first load sorts ascending by the first column.
    EXPECT_EQ(column(fiche.roster(), 0),
              QStringList({"Bernard", "DUPONT", "DURAND", "martin", "NOM", "PETIT"}));
    auto* names = find<QComboBox>("ChampNom");
    auto* firstNames = find<QComboBox>("ChampPrenom");
    // Each choice is built from one column's values in file order, not in sorted order. Here it
    // stops after five of the six values: the last row, Bernard;Anne, does not appear.
    const QStringList expectedChoices = {QStringLiteral("NOM, DUPONT, martin, DURAND, PETIT"),
                                         QStringLiteral("PRENOM, Jean, Paul, Luc, Marie")};
    EXPECT_EQ(items(names), expectedChoices);
    EXPECT_EQ(items(firstNames), expectedChoices);
    EXPECT_EQ(names->currentIndex(), 0);
    EXPECT_EQ(firstNames->currentIndex(), 0);
    EXPECT_EQ(find<QTreeView>("Liste")->header()->sortIndicatorSection(), 0);
    EXPECT_EQ(find<QTreeView>("Liste")->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    for (const char* name :
         {"FichierCSV_Actualiser", "ChampNom_Label", "ChampNom", "ChampNom_Infos",
          "ChampPrenom_Label", "ChampPrenom", "ChampPrenom_Infos", "Liste", "Infos", "Liste_Infos"})
        EXPECT_TRUE(find(name)->isEnabled()) << name;
    // Generer stays disabled because no row is selected yet.
    EXPECT_FALSE(find("Generer")->isEnabled());
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 0"));
    // Both board settings start on column 0, the same as the two combo boxes.
    EXPECT_EQ(fiche.boardSettings().NameColumn, 0);
    EXPECT_EQ(fiche.boardSettings().FirstNameColumn, 0);
}

TEST_F(RosterFile, CancelledDialogEmptiesTheRosterAndTheDialogRemembersTheLastFile) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    TFicheVizaro& fiche = open();
    chooseRosterFile(path);
    ASSERT_EQ(fiche.roster().rowCount(), 6);

    // An empty string stands for a cancelled dialog, and the cancel clears the roster, the file
    // name and the count line.
    chooseRosterFile(QString()); // cancelled
    EXPECT_EQ(text("FichierCSV"), QString());
    EXPECT_EQ(fiche.roster().rowCount(), 0);
    EXPECT_EQ(fiche.roster().columnCount(), 0);
    EXPECT_EQ(find<QComboBox>("ChampNom")->count(), 0);
    EXPECT_FALSE(find("FichierCSV_Actualiser")->isEnabled());
    EXPECT_FALSE(find("Liste")->isEnabled());
    EXPECT_EQ(countLine(), QString());
    // The second dialog is offered the file chosen before the cancel.
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::OpenFile).last().options.fileName, path);
}

TEST_F(RosterFile, SameFileAgainRereadsNothingButRefreshDoes) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    TFicheVizaro& fiche = open();
    chooseRosterFile(path);
    // The file now has two rows, but choosing the same path again must keep the six rows already
    // read. Only FichierCSV_Actualiser reads the file anew.
    writeFile(programDir.path(), QStringLiteral("classe.csv"), "A;1\nB;2\n");

    chooseRosterFile(path);
    EXPECT_EQ(fiche.roster().rowCount(), 6);

    find<QAbstractButton>("FichierCSV_Actualiser")->click();
    EXPECT_EQ(fiche.roster().rowCount(), 2);
    EXPECT_EQ(column(fiche.roster(), 0), QStringList({"A", "B"}));
}

TEST_F(RosterFile, UnreadableFileShowsTheErrorAndEmptiesTheName) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    // A folder with a .csv name exists, yet it cannot be read as a file, which triggers the open
    // error.
    const QString folder = programDir.filePath(QStringLiteral("pas-un-fichier.csv"));
    ASSERT_TRUE(QDir().mkdir(folder));
    TFicheVizaro& fiche = open();
    chooseRosterFile(path);
    ASSERT_EQ(fiche.roster().rowCount(), 6);

    // The failed read also discards the roster loaded before, not only the new file name.
    chooseRosterFile(folder);
    const QList<PromptCall> errors = prompts.callsOf(PromptCall::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].text, kOpenError);
    EXPECT_EQ(text("FichierCSV"), QString());
    EXPECT_EQ(fiche.roster().rowCount(), 0);
    EXPECT_EQ(fiche.roster().columnCount(), 0);
    EXPECT_EQ(find<QComboBox>("ChampNom")->count(), 0);
    EXPECT_EQ(find<QComboBox>("ChampPrenom")->count(), 0);
    EXPECT_FALSE(find("FichierCSV_Actualiser")->isEnabled());
    EXPECT_FALSE(find("ChampNom")->isEnabled());
    EXPECT_FALSE(find("Liste")->isEnabled());
}

// A path that does not exist is kept in the field, and the refresh button stays enabled, but no
// error box appears.
TEST_F(RosterFile, MissingFileIsNoErrorAndKeepsItsName) {
    const QString path = programDir.filePath(QStringLiteral("absent.csv"));
    TFicheVizaro& fiche = open();
    chooseRosterFile(path);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
    EXPECT_EQ(text("FichierCSV"), path);
    EXPECT_TRUE(find("FichierCSV_Actualiser")->isEnabled());
    EXPECT_EQ(fiche.roster().rowCount(), 0);
}

TEST_F(RosterFile, SeparatorChangeRereadsAndClampsTheChoices) {
    // Four fields with ";", two with ",".
    const QString path =
        writeFile(programDir.path(), QStringLiteral("mixte.csv"), "a,b;c;d;e\nf,g;h;i;j\n");
    TFicheVizaro& fiche = openShown();
    chooseRosterFile(path);
    ASSERT_EQ(fiche.roster().columnCount(), 4);
    auto* names = find<QComboBox>("ChampNom");
    // Points the name choice at column 3, the last of the four.
    names->setCurrentIndex(3);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(fiche.selectedCount(), 2);
    ASSERT_TRUE(find("Generer")->isEnabled());

    auto* separator = find<QComboBox>("FichierCSV_Separateur");
    separator->setFocus();
    // Key Down on the focused combo box moves from ";" to the next entry, ",".
    QTest::keyClick(separator, Qt::Key_Down); // picks ","
    ASSERT_EQ(separator->currentIndex(), 1);
    EXPECT_EQ(fiche.roster().columnCount(), 2);
    EXPECT_EQ(column(fiche.roster(), 1), QStringList({"b;c;d;e", "g;h;i;j"}));
    // The name choice at 3 is clamped to 1, the last of the two new columns. The first-name choice
    // at 0 is untouched, the selection is dropped and Generer turns off.
    EXPECT_EQ(names->currentIndex(), 1);
    EXPECT_EQ(find<QComboBox>("ChampPrenom")->currentIndex(), 0);
    EXPECT_EQ(fiche.selectedCount(), 0);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 0"));
    EXPECT_FALSE(find("Generer")->isEnabled());
}

TEST_F(RosterList, HeaderClicksAlternateOnOneColumnAndStartAscendingOnAnother) {
    const QString path = writeFile(programDir.path(), QStringLiteral("eleves.csv"),
                                   "C;élève 2\nA;Élève 10\nB;Élève 1\n");
    TFicheVizaro& fiche = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    // The order ignores case and accents and compares the numbers by value, so "Élève 10" comes
    // after "élève 2".
    const QStringList ascending = {"Élève 1", "élève 2", "Élève 10"};
    const QStringList descending = {"Élève 10", "élève 2", "Élève 1"};

    // Clicking a column other than the current sort column starts it ascending; a further click on
    // the same column flips the order.
    clickHeader(list, 1);
    EXPECT_EQ(column(fiche.roster(), 1), ascending);
    clickHeader(list, 1);
    EXPECT_EQ(column(fiche.roster(), 1), descending);
    EXPECT_EQ(list->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(list, 1);
    EXPECT_EQ(column(fiche.roster(), 1), ascending);
    // Switching to column 0 starts ascending again, whatever order column 1 had.
    clickHeader(list, 0);
    EXPECT_EQ(column(fiche.roster(), 0), QStringList({"A", "B", "C"}));
    EXPECT_EQ(list->header()->sortIndicatorSection(), 0);
    EXPECT_EQ(list->header()->sortIndicatorOrder(), Qt::AscendingOrder);

    // The sort survives a reload.
    clickHeader(list, 1);
    clickHeader(list, 1);
    find<QAbstractButton>("FichierCSV_Actualiser")->click();
    EXPECT_EQ(column(fiche.roster(), 1), descending);
}

TEST_F(RosterList, CtrlAExactlySelectsEveryRowInDisplayOrder) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    // The single image file is reported as one found photo on the count line.
    writeFile(programDir.path(), QStringLiteral("p1.jpg"), "x");
    TFicheVizaro& fiche = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();

    // Ctrl+Shift+A and Ctrl+Alt+A must select nothing; only Ctrl alone selects all.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(fiche.selectedCount(), 0);
    EXPECT_FALSE(find("Generer")->isEnabled());

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fiche.selectedCount(), 6);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 6 - Photos trouvées : 1"));
    EXPECT_TRUE(find("Generer")->isEnabled());

    clickHeader(list, 0); // loaded ascending: now descending, and the selection follows the rows
    const QList<QStringList> rows = fiche.selectedRowsInDisplayOrder();
    ASSERT_EQ(rows.size(), 6);
    // Descending by column 0 puts PETIT first and Bernard last, the reverse of the ascending load.
    EXPECT_EQ(rows.first(), QStringList({"PETIT", "Marie"}));
    EXPECT_EQ(rows.last(), QStringList({"Bernard", "Anne"}));

    // Clearing the selection resets the line count but keeps the photo count.
    list->clearSelection();
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 0 - Photos trouvées : 1"));
    EXPECT_FALSE(find("Generer")->isEnabled());
}

TEST_F(RosterList, SelectedRowsFollowTheListOrderNotTheClickOrder) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    TFicheVizaro& fiche = open();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    QItemSelectionModel* selection = list->selectionModel();
    const auto flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Row 4 is selected before row 1, yet selectedRowsInDisplayOrder returns row 1 first.
    selection->select(list->model()->index(4, 0), flags);
    selection->select(list->model()->index(1, 0), flags);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 2 - Photos trouvées : 0"));
    const QList<QStringList> rows = fiche.selectedRowsInDisplayOrder();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], fiche.roster().rowFields(1));
    EXPECT_EQ(rows[1], fiche.roster().rowFields(4));
}

// The photo count is taken when the roster loads and is not redone by selection changes, only by
// F5.
TEST_F(RosterList, F5RecountsThePhotosWhichOtherwiseStayCounted) {
    const QString path = writeFile(programDir.path(), QStringLiteral("classe.csv"), kClass);
    writeFile(programDir.path(), QStringLiteral("1.jpg"), "x");
    TFicheVizaro& fiche = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    EXPECT_EQ(fiche.photoCount(), 1);

    // An upper-case extension still counts as a photo once F5 recounts.
    writeFile(programDir.path(), QStringLiteral("2.PNG"), "x");
    list->selectAll();
    // Selecting all rows updates the line count, but the photo count stays at 1.
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 6 - Photos trouvées : 1"));
    QTest::keyClick(list, Qt::Key_F5);
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 6 - Photos trouvées : 2"));
}

TEST_F(RosterFile, ColumnsShareTheListWidthAndTheLastOneStretches) {
    const QString path =
        writeFile(programDir.path(), QStringLiteral("trois.csv"), "DUPONT;Jean;5e3\nMARTIN;Paul\n");
    openShown();
    auto* list = find<QTreeView>("Liste");
    QHeaderView* header = list->header();
    chooseRosterFile(path);
    ASSERT_EQ(header->count(), 3);
    // Every column gets an equal share, and the last one takes the remainder. With a viewport of
    // 301 pixels, the sections are 100, 100 and 101.
    const int width = list->viewport()->width() / 3;
    EXPECT_EQ(header->sectionSize(0), width);
    EXPECT_EQ(header->sectionSize(1), width);
    EXPECT_EQ(header->sectionSize(2), list->viewport()->width() - 2 * width);

    // A column the user widened takes its share again when the roster is read anew.
    header->resizeSection(0, width + 40);
    find<QAbstractButton>("FichierCSV_Actualiser")->click();
    EXPECT_EQ(header->sectionSize(0), width);
    EXPECT_EQ(header->sectionSize(1), width);
}

TEST_F(RosterList, AWithoutExactlyCtrlLeavesTheSelectionAlone) {
    // Rows starting with "A": a key A that reached the list's type-ahead search would select
    // one of them in place of the user's selection.
    const QString path =
        writeFile(programDir.path(), QStringLiteral("a.csv"), "ADAM;Luc\nBRUN;Léo\nAUBRY;Eva\n");
    TFicheVizaro& fiche = openShown();
    chooseRosterFile(path);
    auto* list = find<QTreeView>("Liste");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(fiche.selectedCount(), 3);

    // Plain A, Shift+A and Ctrl+Shift+A must each leave all three rows selected.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        QTest::keyClick(list, Qt::Key_A, modifiers);
        EXPECT_EQ(fiche.selectedCount(), 3) << "modifiers " << int(modifiers);
    }
    EXPECT_EQ(countLine(), QStringLiteral("Lignes sélectionnées : 3 - Photos trouvées : 0"));
}
