#pragma once
// ImageManagerWindow: the image manager. One folder's JPEG and PNG photos as thumbnails, where
// the user renames (F2), deletes (DEL, to the trash), rotates and crops them before building a
// board. Created once, right after the main window, and shown modally again at each opening, so
// the list, the selection, the size and the position persist. The folder goes back to the main
// window only when the window is left with "&Fermer" or Escape.
// User-interface thread only. Dialogs go through the Prompts given at construction.
//
// The member functions live in three files:
//   imagemanagerwindow.cpp         construction, selection, trash, keys, opening and closing
//   imagemanagerwindow_work.cpp    the crop save, the turns, framing and import, their progress
//   imagemanagerwindow_layout.cpp  the controls, their layout, and the placing of the right column
#include "photoedit/jpegturn.h"
#include "photoprep/imageworker.h"
#include "roster/translatedtext.h"
#include "ui/backgroundjob.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QListView;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QWidget;
class QFrame;

namespace vizaro {

class FolderChooser;
class PhotoFolderModel;
class Prompts;
class CropViewer;
class ThumbnailCache;
enum class CropViewerState;

// The texts of the window, in the interface's language when read.
inline constexpr TranslatedText kImagesCaption{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Gestionnaire d'images")};
inline constexpr TranslatedText kCropStepsText{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP(
        "vizaro::ImageManagerWindow",
        "1. Sélectionnez une image à recadrer\r2. Zoomez avec la molette dans l'aperçu ci-dessous\r"
        "3. Ajustez la position de l'image avec la souris\r4. Double-cliquez pour valider le "
        "recadrage")};
inline constexpr TranslatedText kRotateHintText{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP(
        "vizaro::ImageManagerWindow",
        "Utilisez les flèches ci-dessus\rpour faire pivoter la ou les images sélectionnées.")};
inline constexpr TranslatedText kNoSelectionText{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow",
                      "Choisissez un dossier et sélectionnez une ou plusieurs images")};
inline constexpr TranslatedText kOneSelectedText{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP(
        "vizaro::ImageManagerWindow",
        "Vous pouvez renommer l'image (F2), la supprimer (DEL), la recadrer ou la faire pivoter")};
inline constexpr TranslatedText kSeveralSelectedText{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow",
                      "Vous pouvez supprimer les images (DEL) ou les faire pivoter")};
inline constexpr TranslatedText kImageCountText{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Nombre d'images JPG / PNG : %1")};
inline constexpr TranslatedText kSeveralImagesText{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "%1 images sélectionnées")};
inline constexpr TranslatedText kRotationRunningCaption{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Rotation en cours...")};
inline constexpr TranslatedText kFramingRunningCaption{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Cadrage en cours...")};
inline constexpr TranslatedText kImportByNamesOption{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow",
                      "Nommer d'après la liste (dans l'ordre de prise de vue)")};
inline constexpr TranslatedText kImportRunningCaption{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Importation en cours...")};
inline constexpr TranslatedText kImportHint{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP(
        "vizaro::ImageManagerWindow",
        "Importer dans ce dossier des photos d'un téléphone (JPEG, PNG, HEIC, WebP)")};
inline constexpr TranslatedText kTrashOneQuestion{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow",
                      "Voulez-vous vraiment mettre l'image « %1 » à la corbeille ?")};
inline constexpr TranslatedText kTrashSeveralQuestion{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow",
                      "Voulez-vous vraiment mettre ces %1 images à la corbeille ?")};
inline constexpr TranslatedText kTrashFailedMessage{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP(
        "vizaro::ImageManagerWindow",
        "Ces images n'ont pas pu être mises à la corbeille ; elles restent à leur place :\r%1")};
inline constexpr TranslatedText kRotateLeftHint{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Pivoter de 90° sur la gauche")};
inline constexpr TranslatedText kRotateRightHint{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Pivoter de 90° sur la droite")};
inline constexpr TranslatedText kFrameHint{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow",
                      "Cadrer les photos sélectionnées sur les visages")};
inline constexpr TranslatedText kOkHint{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP("vizaro::ImageManagerWindow", "Retour à la création du trombinoscope")};
inline constexpr TranslatedText kCropFailedMessage{
    "vizaro::ImageManagerWindow",
    QT_TRANSLATE_NOOP(
        "vizaro::ImageManagerWindow",
        "Le recadrage n'a pas pu être enregistré ; l'image est restée telle qu'elle était.\r%1")};

class ImageManagerWindow : public QDialog, public RotationView {
    Q_OBJECT
public:
    // `prompts` must outlive the window; `mainWindow` gives the first size and place, and the
    // caption starts with `applicationTitle`.
    ImageManagerWindow(Prompts& prompts, const QString& applicationTitle, QWidget* mainWindow);
    ~ImageManagerWindow() override;

    // One of the window's texts above as the interface shows it: its translation when one is
    // loaded, else the French text itself.

    // Width ÷ height of the crop frame; takes effect at the next ArrangeLayout.
    double cropRatio() const { return m_cropRatio; }
    void setCropRatio(double ratio) { m_cropRatio = ratio; }
    // The names ("NOM Prénom") the photos imported may take, in the list's order; none when
    // the main window has no row selected. The import dialog then offers them.
    void setImportNames(const QStringList& names) { m_importNames = names; }

    // Shows `folder` with `background` around the picture in the crop frame, modally. The folder
    // shown when the user left with "&Fermer" or Escape; nothing when the window was closed
    // otherwise.
    std::optional<QString> openOn(const QString& folder, QColor background);

    QString folder() const;
    void setFolder(const QString& folder);
    // Selects the photo at `path` (full path) alone, now or as soon as the list shows it.
    void selectPhoto(const QString& path);
    // Full paths of the selected photos, in list order.
    QStringList selectedPaths() const;
    int photoCount() const;

    // Places the right-hand column from the crop ratio and refreshes the texts and the selection
    // state.
    void ArrangeLayout();
    // Idle (true) or busy while a rotation or a framing runs (false).
    void SetIdle(bool idle) override;
    bool isIdle() const { return m_idle; }
    // What depends on the selection: status text, rotate buttons, crop frame.
    void updateForSelection();

    // The rotation worker's view of the window.
    void showProgress(int position, int maximum, bool visible) override;
    void showStopButton(bool visible, bool enabled) override;
    void refreshThumbnails(int count) override;
    void showWorkSummary(const QString& text, bool failures) override;
    // True while a crop is being saved.
    bool cropSaving() const { return m_cropSaving->isRunning(); }
    // True while a rotation runs and was not asked to stop: the window refuses to close.
    bool rotationRunning() const { return m_imageWorker && !m_imageWorker->Terminated(); }
    // The current or last rotation worker, if any.
    PhotoBatchWorker* imageWorker() const { return m_imageWorker.get(); }

    ThumbnailCache& thumbnails() const { return *m_thumbnails; }
    PhotoFolderModel& photoModel() const { return *m_model; }

signals:
    // F1: the user asks for the help.
    void helpRequested();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    QWidget* buildRightColumn();
    void connectControls();
    void updateCount();
    void setRotateButtonsEnabled(bool enabled);
    void adjustCropViewerText(CropViewerState type, QString* text);
    void cropPictureShown();
    void saveCrop(QRect source);
    void rotateSelection(TurnDirection direction);
    void frameSelection();
    void importPhotos();
    void stopWork();
    void moveSelectionToTrash();
    // An error in a message box, then the keyboard back to the list.
    void showMessage(const QString& text);
    void openWithDesktop(const QModelIndex& index);
    void diskContentChanged();
    bool isInThisWindow(QObject* object) const;

    Prompts& m_prompts;
    double m_cropRatio = 1.0;
    bool m_idle = true;
    QString m_busyCaption = kRotationRunningCaption.toString(); // what the window says while busy
    bool m_shownOnce = false;
    bool m_contentCheckPending = false;
    QString m_selectAfterRename;
    ImageWorkerRef m_imageWorker;
    BackgroundJob* m_cropSaving = nullptr; // the crop being saved off the window thread

    ThumbnailCache* m_thumbnails = nullptr;
    PhotoFolderModel* m_model = nullptr;
    FolderChooser* m_folderChooser = nullptr;
    QListView* m_photoList = nullptr;
    QLabel* m_photoCountLine = nullptr;
    QWidget* m_rightColumn = nullptr;
    QLabel* m_cropSteps = nullptr;
    QFrame* m_panel = nullptr;
    CropViewer* m_cropViewer = nullptr;
    QToolButton* m_rotateLeftButton = nullptr;
    QToolButton* m_rotateRightButton = nullptr;
    QToolButton* m_frameButton = nullptr;
    QStringList m_importNames;
    QToolButton* m_importButton = nullptr;
    QLabel* m_rotateHint = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QToolButton* m_stopButton = nullptr;
    QToolButton* m_ok = nullptr;
    QStatusBar* m_statusBar = nullptr;
};

} // namespace vizaro
