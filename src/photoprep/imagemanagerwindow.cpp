#include "photoprep/imagemanagerwindow.h"

#include "board/boardgeneration.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "photoedit/trash.h"
#include "photoedit/workingfolder.h"
#include "photoprep/cropviewer.h"
#include "photoprep/photofoldermodel.h"
#include "photoview/thumbnailcache.h"
#include "roster/nativenames.h"
#include "roster/photofiles.h"
#include "ui/busycursor.h"
#include "ui/folderchooser.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <sys/stat.h>

namespace vizaro {

namespace {

const QColor kWindowColor(254, 216, 86);
const QSize kThumbnailBox(120, 100);

} // namespace

ImageManagerWindow::ImageManagerWindow(Prompts& prompts, const QString& applicationTitle,
                                       QWidget* mainWindow)
    : QDialog(mainWindow), m_prompts(prompts) {
    // Installed before the crop viewer's own filter, so that the viewer sees a wheel turn (and
    // zooms) before this window decides where the turn goes.
    qApp->installEventFilter(this);

    setObjectName(QStringLiteral("FicheExploration"));
    setWindowTitle(applicationTitle + QStringLiteral(" - ") + kImagesCaption.toString());
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    QFont font;
    // Tahoma where it is installed; otherwise the closest common sans-serif faces.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(12);
    setFont(font);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, kWindowColor);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    removeLeftoverWorkingFolders();
    m_cropSaving = new BackgroundJob(this);
    m_thumbnails = new ThumbnailCache(kThumbnailBox, this);
    m_model = new PhotoFolderModel(*m_thumbnails, this);
    buildControls();
    connectControls();

    if (mainWindow)
        setGeometry(mainWindow->geometry());
    else
        resize(546, 423);
    ArrangeLayout();
}

ImageManagerWindow::~ImageManagerWindow() {
    // A rotation still running finishes its current photo (each is replaced whole) and stops.
    StopWorker(m_imageWorker);
    qApp->removeEventFilter(this);
}

void ImageManagerWindow::connectControls() {
    connect(m_folderChooser, &FolderChooser::pathChanged, this, [this](const QString& path) {
        m_photoList->clearSelection();
        m_photoList->setRootIndex(m_model->setFolder(path));
        updateCount();
        updateForSelection();
    });
    connect(m_photoList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ImageManagerWindow::updateForSelection);
    connect(m_photoList, &QListView::doubleClicked, this, &ImageManagerWindow::openWithDesktop);
    // The folder model reports many changes in a row while it reads a large folder: they are
    // looked at once, when the window thread is next free.
    connect(m_model, &PhotoFolderModel::contentChanged, this, [this] {
        if (m_contentCheckPending)
            return;
        m_contentCheckPending = true;
        QTimer::singleShot(0, this, [this] {
            m_contentCheckPending = false;
            diskContentChanged();
        });
    });
    connect(m_folderChooser, &FolderChooser::refused, this, [this] { m_photoList->setFocus(); });
    connect(m_model, &PhotoFolderModel::renameFailed, this,
            [this](const QString& message) { showMessage(message); });
    connect(m_model, &PhotoFolderModel::renamed, this,
            [this](const QString& newPath) { m_selectAfterRename = newPath; });
    connect(m_cropViewer, &CropViewer::getText, this, &ImageManagerWindow::adjustCropViewerText,
            Qt::DirectConnection);
    connect(m_cropViewer, &CropViewer::imageLoaded, this, &ImageManagerWindow::cropPictureShown);
    connect(m_cropViewer, &CropViewer::validated, this, &ImageManagerWindow::saveCrop);
    connect(m_rotateLeftButton, &QToolButton::clicked, this,
            [this] { rotateSelection(TurnDirection::CounterClockwise); });
    connect(m_rotateRightButton, &QToolButton::clicked, this,
            [this] { rotateSelection(TurnDirection::Clockwise); });
    connect(m_frameButton, &QToolButton::clicked, this, &ImageManagerWindow::frameSelection);
    connect(m_importButton, &QToolButton::clicked, this, &ImageManagerWindow::importPhotos);
    connect(m_stopButton, &QToolButton::clicked, this, &ImageManagerWindow::stopWork);
    connect(m_ok, &QToolButton::clicked, this, &QDialog::accept);
    // F1 opens the help, as in the main window.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &ImageManagerWindow::helpRequested);
}

std::optional<QString> ImageManagerWindow::openOn(const QString& folder, QColor background) {
    // The same folder is read again: it may have come back since (a USB stick plugged in again).
    if (folder == this->folder())
        m_model->reload();
    setFolder(folder);
    m_cropViewer->setBackgroundColour(background);
    ArrangeLayout();
    if (exec() == QDialog::Accepted)
        return this->folder();
    return std::nullopt;
}

QString ImageManagerWindow::folder() const {
    return m_folderChooser->path();
}

void ImageManagerWindow::setFolder(const QString& folder) {
    m_folderChooser->setPath(folder);
}

void ImageManagerWindow::selectPhoto(const QString& path) {
    m_selectAfterRename = path; // the same wait as for a renamed photo
    diskContentChanged();
}

QStringList ImageManagerWindow::selectedPaths() const {
    QModelIndexList selected = m_photoList->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList paths;
    for (const QModelIndex& index : selected) {
        if (index.column() == 0)
            paths.append(m_model->filePath(index));
    }
    return paths;
}

int ImageManagerWindow::photoCount() const {
    return m_model->photoCount();
}

void ImageManagerWindow::setRotateButtonsEnabled(bool enabled) {
    m_rotateLeftButton->setEnabled(enabled);
    m_rotateRightButton->setEnabled(enabled);
    m_rotateLeftButton->setToolTip(enabled ? kRotateLeftHint.toString() : QString());
    m_rotateRightButton->setToolTip(enabled ? kRotateRightHint.toString() : QString());
    m_frameButton->setEnabled(enabled);
    m_frameButton->setToolTip(enabled ? kFrameHint.toString() : QString());
    // Drawn in their new state before a picture starts loading.
    if (m_rotateLeftButton->isVisible()) {
        m_rotateLeftButton->repaint();
        m_rotateRightButton->repaint();
        m_frameButton->repaint();
    }
}

void ImageManagerWindow::updateForSelection() {
    m_progressBar->hide();
    const QStringList paths = selectedPaths();
    setRotateButtonsEnabled(paths.size() > 1);
    if (paths.isEmpty()) {
        m_statusBar->showMessage(kNoSelectionText.toString());
        m_cropViewer->loadPicture(QString());
    } else if (paths.size() == 1) {
        m_statusBar->showMessage(kOneSelectedText.toString());
        if (m_idle)
            m_cropViewer->loadPicture(paths.first());
    } else {
        m_statusBar->showMessage(kSeveralSelectedText.toString());
        m_cropViewer->loadPicture(QString());
    }
    if (!m_idle) {
        // Nothing can be renamed or deleted meanwhile: the status bar says what is going on.
        m_statusBar->showMessage(m_busyCaption);
        setRotateButtonsEnabled(false);
        m_cropViewer->loadPicture(QString());
        m_cropViewer->setCaption(m_busyCaption);
    }
}

void ImageManagerWindow::SetIdle(bool idle) {
    m_idle = idle;
    m_folderChooser->setEnabled(idle);
    m_photoList->setEnabled(idle);
    m_cropSteps->setEnabled(idle);
    m_panel->setEnabled(idle);
    m_ok->setEnabled(idle);
    m_importButton->setEnabled(idle);
    m_ok->setToolTip(idle ? kOkHint.toString() : QString());
    m_rotateHint->setVisible(idle);
    if (idle) {
        updateForSelection();
        m_progressBar->hide();
        m_stopButton->hide();
        if (m_photoList->isVisible())
            m_photoList->setFocus();
    } else {
        m_statusBar->showMessage(m_busyCaption);
        m_cropViewer->loadPicture(QString());
        m_cropViewer->setCaption(m_busyCaption);
        m_cropViewer->repaint();
        setRotateButtonsEnabled(false);
    }
}

void ImageManagerWindow::updateCount() {
    QString text = kImageCountText.toString().arg(m_model->photoCount());
    // A folder that cannot be read is not an empty one.
    if (const QString problem = folderListingProblem(folder()); !problem.isEmpty())
        text += tr(" (dossier illisible : %1)").arg(problem);
    m_photoCountLine->setText(text);
}

void ImageManagerWindow::diskContentChanged() {
    updateCount();
    if (!m_selectAfterRename.isEmpty()) {
        const QModelIndex renamed = m_model->indexOfPath(m_selectAfterRename);
        if (renamed.isValid()) {
            m_selectAfterRename.clear();
            m_photoList->selectionModel()->setCurrentIndex(renamed,
                                                           QItemSelectionModel::ClearAndSelect);
            m_photoList->scrollTo(renamed);
        }
    }
    // A photo shown in the crop frame that was removed or renamed on disk is not kept on show.
    const QString shown = m_cropViewer->fileName();
    struct stat status {};
    if (!shown.isEmpty() && ::stat(toNativePath(shown).constData(), &status) != 0)
        updateForSelection();
}

void ImageManagerWindow::adjustCropViewerText(CropViewerState type, QString* text) {
    if (type != CropViewerState::NoPicture)
        return;
    const qsizetype selected = selectedPaths().size();
    if (selected > 1)
        *text = kSeveralImagesText.toString().arg(selected);
}

void ImageManagerWindow::cropPictureShown() {
    setRotateButtonsEnabled(!m_cropSaving->isRunning());
}

void ImageManagerWindow::moveSelectionToTrash() {
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    const QString question =
        paths.size() == 1
            ? kTrashOneQuestion.toString().arg(displayName(QFileInfo(paths.first()).fileName()))
            : kTrashSeveralQuestion.toString().arg(paths.size());
    if (!m_prompts.askYesNo(this, question))
        return;
    QStringList failed;
    {
        const BusyCursor busy;
        for (const QString& path : paths) {
            if (!moveToTrash(path))
                failed.append(displayName(QFileInfo(path).fileName()));
        }
    }
    if (!failed.isEmpty())
        showMessage(kTrashFailedMessage.toString().arg(failed.join(u'\r')));
}

void ImageManagerWindow::showMessage(const QString& text) {
    m_prompts.showError(this, text);
    // The message took the keyboard: it goes back to the list, for F2, DEL and the arrows.
    m_photoList->setFocus();
}

void ImageManagerWindow::openWithDesktop(const QModelIndex& index) {
    if (index.isValid())
        m_prompts.openWithDesktop(QUrl::fromLocalFile(m_model->filePath(index)));
}

bool ImageManagerWindow::isInThisWindow(QObject* object) const {
    const auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->window() == this;
}

bool ImageManagerWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Wheel:
        // In this window the wheel scrolls the list only (the crop viewer has zoomed already).
        if (!isInThisWindow(watched))
            return false;
        return watched != m_photoList && !m_photoList->isAncestorOf(static_cast<QWidget*>(watched));
    case QEvent::KeyPress: {
        if (!isInThisWindow(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* target = static_cast<QWidget*>(watched);
        const bool editingName =
            qobject_cast<QLineEdit*>(target) && m_photoList->isAncestorOf(target);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !editingName) {
            // Escape leaves the window as "&Fermer" does, when it may.
            if (m_ok->isEnabled())
                m_ok->click();
            return true;
        }
        if (key->key() == Qt::Key_Delete && watched == m_photoList && !editingName) {
            moveSelectionToTrash();
            return true;
        }
        // Enter presses a button that has the keyboard, as Space does.
        auto* button = qobject_cast<QToolButton*>(target);
        if (button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            if (button->isEnabled())
                button->animateClick();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void ImageManagerWindow::done(int result) {
    if (rotationRunning())
        return;
    QDialog::done(result);
}

void ImageManagerWindow::closeEvent(QCloseEvent* event) {
    if (rotationRunning()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ImageManagerWindow::showEvent(QShowEvent* event) {
    if (!m_shownOnce) {
        // Centred on the desktop the first time; later openings leave it where the user put it.
        m_shownOnce = true;
        if (const QScreen* desktop = screen())
            move(desktop->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
    // The list has the keyboard at every opening, not the folder box.
    m_photoList->setFocus();
}

} // namespace vizaro
