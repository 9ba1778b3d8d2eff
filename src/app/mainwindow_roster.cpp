// The roster side of the main window: the roster file name, its reading into the list, the
// list's sorting and selection, and the count line under it.
#include "app/mainwindow.h"
#include "app/rosterlistview.h"
#include "photoedit/photoimport.h"
#include "roster/nativenames.h"
#include "roster/photofiles.h"
#include "roster/rosterfile.h"
#include "ui/busycursor.h"
#include "ui/folderchooser.h"
#include "ui/prompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <sys/stat.h>
#include <vector>

namespace vizaro {

namespace {

// Marks the rows that hold at least one selected cell.
std::vector<bool> selectedRowMarks(const QItemSelectionModel& selection, int rowCount) {
    std::vector<bool> marks(std::size_t(std::max(0, rowCount)), false);
    for (const QItemSelectionRange& range : selection.selection()) {
        for (int row = std::max(0, range.top()); row <= range.bottom() && row < rowCount; ++row)
            marks[std::size_t(row)] = true;
    }
    return marks;
}

// Puts the choices into a drop-down list whose popup is wide enough to show them whole.
void fillChoiceList(QComboBox& list, const QStringList& choices, int remembered) {
    list.addItems(choices);
    list.setCurrentIndex(clampChoice(remembered, int(choices.size())));
    QAbstractItemView* popup = list.view();
    popup->setMinimumWidth(std::max(list.width(), popup->sizeHintForColumn(0) + 24));
}

// A photo or roster path as messages quote it.
QString quotedPath(const QString& path) {
    return MainWindow::tr("« %1 »").arg(displayName(path));
}

// True when `path` names an existing regular file (a roster that is merely empty).
bool isExistingFile(const QString& path) {
    struct stat status {};
    return !path.isEmpty() && ::stat(toNativePath(path).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

} // namespace

void MainWindow::setRosterFileName(const QString& path) {
    m_rosterFile->setText(path); // reloads only when the text changes
}

void MainWindow::browseRosterFile() {
    FileDialogOptions options;
    options.title = tr("Choix d'un fichier CSV de données");
    options.nameFilters = {tr("Fichiers CSV et TXT  (*.csv *.txt)"), tr("Tous les fichiers (*)")};
    options.defaultSuffix = QStringLiteral("CSV");
    options.directory =
        m_lastRosterFile.isEmpty() ? dialogStartFolder() : QFileInfo(m_lastRosterFile).path();
    options.fileName = m_lastRosterFile;
    options.confirmOverwrite = false;
    openRosterFile(m_prompts.openFileName(this, options)); // a cancelled dialog empties the roster
}

void MainWindow::openRosterFile(const QString& path) {
    if (!path.isEmpty()) {
        m_lastRosterFile = path;
        rememberFolderOf(path);
    }
    setRosterFileName(path);
}

void MainWindow::reloadRoster() {
    rosterFileChanged();
}

void MainWindow::separatorChosen() {
    rosterFileChanged();
}

void MainWindow::rosterFileChanged() {
    updateActions(); // the refresh button follows the file name
    LoadRoster();
}

void MainWindow::LoadRoster() {
    // What survives the reload: sort state and the two column choices.
    const int rememberedSort = m_roster.sortColumn();
    const SortDirection rememberedDirection = m_roster.sortDirection();
    const int rememberedName = m_nameColumnChooser->currentIndex();
    const int rememberedFirstName = m_firstNameColumnChooser->currentIndex();
    const int rememberedClass = m_classColumnChooser->currentIndex();

    bool unreadable = false;
    bool emptyFile = false;
    QString openError;
    {
        const BusyCursor busy; // a long roster takes a moment to read, sort and show
        m_roster.clear();
        m_nameColumnChooser->clear();
        m_firstNameColumnChooser->clear();
        m_classColumnChooser->clear();
        RefreshCounts(false); // the rows went, and their selection with them

        const QChar separator = SeparatorChar(m_separatorChooser->currentIndex());
        const auto read = readRosterFile(m_rosterFile->text(), separator);
        unreadable = !read.ok();
        if (!unreadable) {
            const RosterFileContent& content = *read;
            m_roster.setRoster(content.lines, separator, content.columnCount);
            fitColumnsToList();
            const QStringList choices = fieldChoices(content.lines, separator, content.columnCount);
            fillChoiceList(*m_nameColumnChooser, choices, rememberedName);
            fillChoiceList(*m_firstNameColumnChooser, choices, rememberedFirstName);
            // The first class choice: no class column, one board for the whole selection. Only
            // its place in the list is read back (classColumn()), never its text.
            //: No class column: one board for the whole selection
            fillChoiceList(*m_classColumnChooser, QStringList{tr("Aucune")} + choices,
                           std::max(rememberedClass, 0));

            m_roster.SortRoster(restoredSortColumn(rememberedSort, content.columnCount),
                                rememberedDirection);
            showSortIndicator();
            emptyFile = content.lines.isEmpty() && isExistingFile(m_rosterFile->text());
        } else {
            // Which file, and why: the message alone says neither.
            openError = read.error().message +
                        tr("\r%1 : %2.").arg(quotedPath(m_rosterFile->text()), read.error().detail);
        }
        RefreshCounts(false); // the count line and every enabled state for the new rows
        if (m_roster.rowCount() == 0)
            m_countLine->clear(); // an empty roster has no count line
    }
    if (unreadable) {
        m_prompts.showError(this, openError);
        m_rosterFile->clear(); // reloads with no file
    } else if (emptyFile) {
        m_prompts.showInformation(
            this, tr("Le fichier %1 ne contient aucune ligne : la liste reste vide.")
                      .arg(quotedPath(m_rosterFile->text())));
    }
}

void MainWindow::fitColumnsToList() {
    const int columnCount = m_roster.columnCount();
    if (columnCount <= 0)
        return;
    // Equal widths that together fill the list's inside as it will be once the rows are shown:
    // without the vertical scroll bar's width when the rows overflow the list (a width taken
    // before the bar appears would push the last column out and bring a horizontal bar). The
    // last column stretches to the right edge. One call sizes every column: sizing them one by
    // one would take a time that grows with the square of their number.
    const QSize inside = m_rosterList->maximumViewportSize();
    int width = inside.width();
    const int rowCount = m_roster.rowCount();
    if (rowCount > 0 && m_rosterList->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
        const qint64 rowsHeight = qint64(m_rosterList->sizeHintForRow(0)) * rowCount;
        if (m_rosterList->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
            rowsHeight > inside.height())
            width -= m_rosterList->verticalScrollBar()->sizeHint().width();
    }
    // The stretched last column remembers the width it had before it was stretched and never
    // gets narrower than that: stretching is switched off while the widths change, so that it
    // remembers the new width.
    QHeaderView* header = m_rosterList->header();
    header->setStretchLastSection(false);
    header->setDefaultSectionSize(std::max(header->minimumSectionSize(), width / columnCount));
    header->setStretchLastSection(true);
}

void MainWindow::sortRosterBy(int column) {
    const SortDirection direction =
        nextSortDirection(column, m_roster.sortColumn(), m_roster.sortDirection());
    m_roster.SortRoster(column >= 0 ? column : m_roster.sortColumn(), direction);
    showSortIndicator();
}

void MainWindow::showSortIndicator() {
    const Qt::SortOrder order = m_roster.sortDirection() == SortDirection::Ascending
                                    ? Qt::AscendingOrder
                                    : Qt::DescendingOrder;
    m_rosterList->header()->setSortIndicator(m_roster.sortColumn(), order);
}

int MainWindow::selectedCount() const {
    const std::vector<bool> marks =
        selectedRowMarks(*m_rosterList->selectionModel(), m_roster.rowCount());
    return int(std::count(marks.begin(), marks.end(), true));
}

QList<QStringList> MainWindow::selectedRowsInDisplayOrder() const {
    const std::vector<bool> marks =
        selectedRowMarks(*m_rosterList->selectionModel(), m_roster.rowCount());
    QList<QStringList> rows;
    for (std::size_t row = 0; row < marks.size(); ++row) {
        if (marks[row])
            rows.append(m_roster.rowFields(int(row)));
    }
    return rows;
}

void MainWindow::PhotosPathChange() {
    RefreshCounts(true);
}

void MainWindow::RefreshCounts(bool rescan) {
    if (rescan) {
        BusyCursor busy;
        const QString folder = m_photos->path();
        const bool listed = !folder.isEmpty() && QFileInfo(folder).isDir();
        m_photoFolderProblem = listed ? folderListingProblem(folder) : QString();
        m_photoCount = 0;
        m_phonePhotoCount = 0;
        if (listed) {
            // With classes, the photos of the classes' own sub-folders count too.
            for (const QString& photos : QStringList{folder} + classPhotoFolders(folder)) {
                m_photoCount += CountPhotoFiles(photos);
                m_phonePhotoCount += countPhonePhotos(photos);
            }
        }
    }
    const int selected = selectedCount();
    QString line =
        tr("Lignes sélectionnées : %1 - Photos trouvées : %2").arg(selected).arg(m_photoCount);
    if (!m_photoFolderProblem.isEmpty())
        line += tr(" (dossier illisible : %1)").arg(m_photoFolderProblem);
    // Photos straight from a phone are not on the board until they are made JPEG.
    // The line stays short enough for the window; the tooltip says how.
    if (m_phonePhotoCount > 0)
        line += tr(" - HEIC/WebP à importer : %1").arg(m_phonePhotoCount);
    m_countLine->setText(line);
    m_countLine->setToolTip(m_phonePhotoCount > 0 ? kPhonePhotosHint.toString() : QString());
    updateActions();
}

QStringList MainWindow::classPhotoFolders(const QString& folder) const {
    const int column = classColumn();
    if (column < 0)
        return {};
    QList<QStringList> rows;
    for (int row = 0; row < m_roster.rowCount(); ++row)
        rows.append(m_roster.rowFields(row));
    BoardSettings school;
    school.PhotoFolder = folder;
    QStringList folders;
    for (const SchoolClass& schoolClass : groupRowsByClass(rows, column)) {
        const QString own = classBoardSettings(school, schoolClass.name).PhotoFolder;
        if (own != folder)
            folders.append(own);
    }
    return folders;
}

void MainWindow::updateActions() {
    const bool hasRows = m_roster.rowCount() > 0;
    m_reloadButton->setEnabled(!m_rosterFile->text().isEmpty());
    for (QWidget* control : std::as_const(m_fieldChoiceControls))
        control->setEnabled(hasRows);
    m_rosterList->setEnabled(hasRows);
    m_instructions->setEnabled(hasRows);
    m_countLine->setEnabled(hasRows);
    // A run works on copies of everything it needs; only a second run and the tools that
    // rewrite photos wait for it.
    m_generateButton->setEnabled(!m_generating && selectedCount() > 0);
    // the preview shows what "&Générer" would do
    m_previewButton->setEnabled(m_generateButton->isEnabled());
    m_imageManagerButton->setEnabled(!m_generating);
}

} // namespace vizaro
