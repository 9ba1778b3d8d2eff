// The image manager button beside the photo folder.
#include "app/mainwindow.h"
#include "board/boardgeneration.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/photoimport.h"
#include "photoprep/imagemanagerwindow.h"
#include "roster/textrules.h"
#include "ui/folderchooser.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vizaro {

void MainWindow::showImageManager() {
    if (m_generating)
        return;
    // The ratio is read as typed: the button does not take the focus from the ratio box, so its
    // text has not been normalised yet.
    m_imageManager->setCropRatio(
        cropRatioForCellRatio(m_ratio->text(), m_ignoreFirstName->isChecked()));
    m_imageManager->setImportNames(importNames());
    const std::optional<QString> folder =
        m_imageManager->openOn(m_photos->path(), boardSettings().PhotoBackground);
    if (folder && *folder != m_photos->path()) {
        setPhotoFolder(*folder);
        return;
    }
    // Photos may have been renamed or put in the trash meanwhile.
    RefreshCounts(true);
}

QStringList MainWindow::importNames() const {
    const BoardSettings settings = boardSettings();
    QStringList names;
    for (const QStringList& fields : selectedRowsInDisplayOrder())
        names.append(importedPhotoName(
            trimLowCodes(rowField(fields, settings.NameColumn)),
            settings.IgnoreFirstName ? QString()
                                     : trimLowCodes(rowField(fields, settings.FirstNameColumn))));
    return names;
}

} // namespace vizaro
