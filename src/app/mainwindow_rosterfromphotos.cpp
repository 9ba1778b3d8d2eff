// The "Créer CSV" command of the main window: a roster written from the JPEG names of a folder.
#include "app/mainwindow.h"
#include "roster/photofiles.h"
#include "roster/rostercreation.h"
#include "ui/busycursor.h"
#include "ui/prompts.h"

#include <QDir>
#include <QFileInfo>

namespace vizaro {

namespace {

// The folder that holds `folder`: its path without a trailing separator, cut after the last one.
QString parentFolder(const QString& folder) {
    QString path = QDir::fromNativeSeparators(folder);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? QString() : path.left(cut + 1);
}

FileDialogOptions rosterSaveDialog(const QString& folder, const QString& lastFileName) {
    FileDialogOptions options;
    options.title = MainWindow::tr("Sélection du fichier destination");
    options.nameFilters = {MainWindow::tr("Fichiers CSV (*.csv)")};
    options.defaultSuffix = QStringLiteral("csv");
    options.directory = folder;
    options.fileName = lastFileName;
    options.confirmOverwrite = true;
    return options;
}

} // namespace

void MainWindow::createRosterFile() {
    const QString folder = m_prompts.chooseFolder(
        this, tr("Sélection d'un dossier contenant des photos :"), dialogStartFolder());
    if (folder.isEmpty())
        return;
    rememberFolderOf(folder, /*isFolder=*/true);

    QStringList names;
    {
        const BusyCursor busy;
        names = listJpegFiles(folder);
    }
    if (names.isEmpty()) {
        m_prompts.showError(this, kNoJpegFoundMessage);
        return;
    }

    const QString output = m_prompts.saveFileName(
        this, rosterSaveDialog(parentFolder(folder), m_lastRosterOutputName));
    if (output.isEmpty())
        return;
    m_lastRosterOutputName = QFileInfo(output).fileName();

    const auto result = [&] {
        const BusyCursor busy;
        return createRosterFromPhotos(names, output);
    }();
    if (result.ok())
        m_prompts.showInformation(this, kRosterCreatedMessage);
    else
        m_prompts.showError(this, result.error().message);
}

} // namespace vizaro
