// The image manager's work on photos: the crop save of a double-click in the crop viewer, the
// turns, "Cadrer" and "Importer…" handed to its worker, and what the worker shows of its
// progress and summary (the window seen as its RotationView).
#include "board/boardgeneration.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "photoprep/cropviewer.h"
#include "photoprep/imagemanagerwindow.h"
#include "photoprep/photofoldermodel.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QProgressBar>
#include <QToolButton>

namespace vizaro {

void ImageManagerWindow::saveCrop(QRect source) {
    const QString path = m_cropViewer->fileName();
    if (path.isEmpty() || m_cropSaving->isRunning())
        return;
    // Cut from the picture as it was read for the frame, not from the file as it is now: a crop
    // validated before has changed the file, while the frame still shows the picture it had.
    // Decoded whole and written back off the window thread; meanwhile the photo is not turned.
    const bool started = m_cropSaving->start(
        [path, source, proposal = m_cropViewer->proposedFrame(),
         shown = m_cropViewer->pictureBytes()](const JobControl&) {
            // The frame proposed from the face is cut as "Cadrer" cuts it.
            if (source != proposal)
                return cropPhotoData(path, shown, source);
            const Result<bool> cut = cutPhotoToFrame(path, shown, source);
            return cut ? Result<void>() : Result<void>(cut.error());
        },
        [this, path](const Result<void>& saved) {
            QApplication::restoreOverrideCursor();
            setRotateButtonsEnabled(
                m_idle && (selectedPaths().size() > 1 || !m_cropViewer->fileName().isEmpty()));
            m_model->refreshThumbnail(path);
            if (!saved)
                showMessage(kCropFailedMessage.toString().arg(saved.error().message));
        });
    if (started) {
        QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        setRotateButtonsEnabled(false);
    }
}

void ImageManagerWindow::rotateSelection(TurnDirection direction) {
    const QStringList paths = selectedPaths();
    if (paths.isEmpty() || m_cropSaving->isRunning())
        return;
    m_busyCaption = kRotationRunningCaption.toString();
    startRotation(m_imageWorker, paths, direction == TurnDirection::Clockwise ? 1 : -1, this, this);
}

void ImageManagerWindow::frameSelection() {
    const QStringList paths = selectedPaths();
    if (paths.isEmpty() || m_cropSaving->isRunning())
        return;
    m_busyCaption = kFramingRunningCaption.toString();
    startFraming(m_imageWorker, paths, m_cropRatio, this, this);
}

void ImageManagerWindow::importPhotos() {
    if (folder().isEmpty() || m_cropSaving->isRunning() || !m_idle)
        return;
    FileDialogOptions options;
    options.title = tr("Photos à importer");
    options.nameFilters = {tr("Photos (*.jpg *.jpeg *.png *.heic *.heif *.webp *.JPG *.JPEG *.PNG "
                              "*.HEIC *.HEIF *.WEBP)")};
    options.directory = QDir::homePath();
    options.confirmOverwrite = false;
    if (!m_importNames.isEmpty()) {
        options.optionText = kImportByNamesOption.toString();
        options.optionChecked = true;
    }
    const FileChoices chosen = m_prompts.openFileNames(this, options);
    if (chosen.paths.isEmpty())
        return;
    const QStringList names = chosen.optionChecked ? m_importNames : QStringList();
    // One photo per person, as for the board: nothing is imported otherwise.
    if (!names.isEmpty() && names.size() != chosen.paths.size()) {
        showMessage(photoCountMessage(int(names.size()), int(chosen.paths.size())));
        return;
    }
    m_busyCaption = kImportRunningCaption.toString();
    startImport(m_imageWorker, chosen.paths, folder(), names, this, this);
}

void ImageManagerWindow::showWorkSummary(const QString& text, bool failures) {
    // A photo that could not be done is an error, not a piece of information.
    if (failures)
        m_prompts.showError(this, text);
    else
        m_prompts.showInformation(this, text);
    m_photoList->setFocus();
}

void ImageManagerWindow::stopWork() {
    if (m_imageWorker)
        m_imageWorker->Terminate();
}

void ImageManagerWindow::showProgress(int position, int maximum, bool visible) {
    m_progressBar->setRange(0, maximum);
    m_progressBar->setValue(position);
    m_progressBar->setVisible(visible);
}

void ImageManagerWindow::showStopButton(bool visible, bool enabled) {
    m_stopButton->setVisible(visible);
    m_stopButton->setEnabled(enabled);
    m_stopButton->setToolTip(enabled ? tr("Annuler") : QString());
}

void ImageManagerWindow::refreshThumbnails(int count) {
    const QStringList paths = selectedPaths();
    for (qsizetype i = 0; i < paths.size() && i < count; ++i)
        m_model->refreshThumbnail(paths[i]);
}

} // namespace vizaro
