// The image manager button beside the photo folder.
#include "app/fichevizaro.h"
#include "photoedit/photofolderrules.h"
#include "photoprep/ficheexploration.h"
#include "ui/folderchooser.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vizaro {

void TFicheVizaro::Photos_OutilsClick() {
    if (m_generating)
        return;
    // The ratio is read as typed: the button does not take the focus from the ratio box, so its
    // text has not been normalised yet.
    m_imageManager->setCropRatio(
        cropRatioForCellRatio(m_ratio->text(), m_champPrenomIgnorer->isChecked()));
    const std::optional<QString> folder =
        m_imageManager->openOn(m_photos->path(), boardSettings().PhotoBackground);
    if (folder && *folder != m_photos->path()) {
        setPhotoFolder(*folder);
        return;
    }
    // Photos may have been renamed or put in the trash meanwhile.
    RefreshCounts(true);
}

} // namespace vizaro
