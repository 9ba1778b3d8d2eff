#pragma once
// MainWindow: the main window. It holds every board parameter in its controls (nothing is
// saved between runs), the roster list, the help (F1) and the two links. Its controls carry the
// names the rest of the program and the tests know them by (objectName). Dialogs, message boxes
// and "open with the desktop" go through the Prompts given at construction.
// User-interface thread only; a board is drawn and saved on a pool thread (BackgroundJob) from
// copies of what it needs, and its outcome comes back to the window thread.
//
// The member functions live in several files, one per concern:
//   mainwindow.cpp                  construction, board parameters, keys, closing
//   mainwindow_layout.cpp           the controls and their layout
//   mainwindow_roster.cpp           roster file, roster list, counts
//   mainwindow_links.cpp            help, mail and site links, photo background colour
//   mainwindow_generate.cpp         the "&Générer" command
//   mainwindow_rosterfromphotos.cpp the "Créer CSV" command
//   mainwindow_cards.cpp            the "Cartes…" command
//   mainwindow_imagemanager.cpp     the image manager button
//   mainwindow_preview.cpp          the "&Aperçu" button and its preview window
#include "board/boardgeneration.h"
#include "board/boardsettings.h"
#include "board/schoolgeneration.h"
#include "photoview/previewrefresh.h"
#include "roster/rostermodel.h"
#include "roster/translatedtext.h"
#include "ui/backgroundjob.h"
#include "ui/busycursor.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vizaro {

class ColorSquare;
class FolderChooser;
class LinkLabel;
class PreviewWindow;
class Prompts;
class RosterListView;
class ImageManagerWindow;

// The count line's tooltip when the photo folder holds photos the board does not take yet.
inline constexpr TranslatedText kPhonePhotosHint{
    "vizaro::MainWindow",
    QT_TRANSLATE_NOOP(
        "vizaro::MainWindow",
        "Le trombinoscope ne prend que les photos JPEG et PNG : importez les photos HEIC/WebP "
        "avec le bouton « Importer… » du gestionnaire d'images (ou vizaro import).")};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `prompts` must outlive the window. `programFolder` is the first folder of the roster file
    // dialog and the first photo folder. `programTitle` names the window ("<title> <version>")
    // and the help file ("<title>.html", "<title>.en.html" in English).
    MainWindow(Prompts& prompts, const QString& programFolder,
               const QString& programTitle = QStringLiteral("Vizaro"), QWidget* parent = nullptr);
    ~MainWindow() override;

    // The board parameters as the controls hold them now.
    BoardSettings boardSettings() const;

    // The fields of the selected rows, from the top of the list to the bottom in its current
    // order (the order of the last sort). What a board pairs with the photo files.
    QList<QStringList> selectedRowsInDisplayOrder() const;
    // The roster column that gives each row's class (0-based); -1 for one board of the whole
    // selection ("ChampClasse" on its first item).
    int classColumn() const;
    // What the preview shows: the board "&Générer" would make, or with a class column the board
    // of the class of the first selected row.
    PreviewInputs previewInputs() const;
    // The names of the selected people's photos ("NOM Prénom"), in the list's order, for the
    // image manager's import.
    QStringList importNames() const;
    int selectedCount() const;
    // The number of photo files found in the photo folder at the last recount.
    int photoCount() const { return m_photoCount; }
    // The roster held by the list.
    const RosterModel& roster() const { return m_roster; }

    // Puts a roster file name into FichierCSV; a different name reloads the roster.
    void setRosterFileName(const QString& path);
    // Opens a roster file as if it had been chosen in the roster dialog: the dialog reopens on
    // it afterwards. An empty path empties the roster.
    void openRosterFile(const QString& path);
    // Shows another photo folder; a different folder recounts the photos.
    void setPhotoFolder(const QString& folder);

    // Where F1 writes the help document; empty when the user has no private temporary folder.
    QString helpFilePath() const { return m_helpFilePath; }
    Prompts& prompts() const { return m_prompts; }

    // True while a board is being drawn and saved in the background.
    bool isGenerating() const { return m_generating; }
    // Called on the generating thread after each cell of a board is placed, with the cells
    // placed so far and the number of cells; for tools that watch a run. Set it before a run.
    void setGenerationStepHook(std::function<void(int done, int total)> hook) {
        m_generationStepHook = std::move(hook);
    }
    // The image manager, made with the window and shown by the photo-tools button.
    ImageManagerWindow* imageManager() const { return m_imageManager; }
    // The built-in help viewer, once F1 had to show the help itself (the desktop could not).
    QDialog* helpViewer() const { return m_helpViewer; }
    // The preview window, once "&Aperçu" has opened it.
    PreviewWindow* previewWindow() const { return m_preview; }
    // Opens a photo of the photo folder in the image manager with that photo selected, or with
    // the desktop when the image manager cannot be opened now.
    void openPhotoInImageManager(const QString& path);

signals:
    // Something a board is made from may have changed: the selection, the sort, the rows, the
    // name columns, "Ignorer", the ratio, the orientation, the title, the subtitle, the photo
    // background colour or the photo folder.
    void boardInputsChanged();

public slots:
    // Commands of the buttons.
    void startGeneration();
    // Opens (or brings forward) the preview window.
    void showPreview();
    void createRosterFile();
    // Writes the cards (or badges) of the selected rows, in the list's order, to a print PDF
    // chosen in the save dialog.
    void saveCards();
    void showImageManager();
    void browseRosterFile();
    void reloadRoster();
    void separatorChosen();

    // Sorts the list by `column` (ascending on a new column, alternating on the same one).
    void sortRosterBy(int column);
    // Rewrites the count line and enables "&Générer" while rows are selected; with `rescan`,
    // recounts the photo files of the photo folder first (busy pointer).
    void RefreshCounts(bool rescan);
    // With a class column, the classes' own sub-folders of the photo folder `folder`.
    QStringList classPhotoFolders(const QString& folder) const;
    void PhotosPathChange();

    // Normalises the ratio text: "," or "." read alike, clamped to 0.2 ... 5, French form.
    void RatioExit();
    void choosePhotoBackground();
    void Label_MailClick();
    void Label_SiteClick();
    // F1: writes the help document to the private temporary folder once, then opens it.
    void ShowHelp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildFileGroup();
    QWidget* buildDisplayGroup();
    QWidget* buildBoardGroup();
    QWidget* buildRosterList();
    QWidget* buildFoot();
    void connectControls();
    void connectBoardInputs();

    void rosterFileChanged();
    void LoadRoster();
    void fitColumnsToList();
    void showSortIndicator();
    // Sets the enabled state of every control that depends on the window's state (roster
    // loaded, rows selected, a generation running). Called wherever that state may change.
    void updateActions();
    // The rest of "&Générer" once the board is saved (or has failed), on the window thread.
    void generationFinished(const GenerationResult& result, const QString& outputPath);
    // Where and how a board is saved, asked after the checks: the copies question, then the save
    // dialog (its print type gives the paper). Nothing when the dialog is cancelled.
    struct BoardTarget {
        bool copies = false;
        QString outputPath;
        std::optional<PaperSize> printPaper;
    };
    // When both names come from one column, asks whether to go on; false: the user said no.
    bool namesFromTwoColumnsOrAccepted(const BoardSettings& settings);
    std::optional<BoardTarget> askBoardTarget();
    // "&Générer" with a class column: a board per class (schoolgeneration.h).
    void generateByClass(const BoardSettings& settings, const QList<QStringList>& selectedRows);
    void schoolFinished(const Result<SchoolReport, GenerationFailure>& result);
    // The folder a dialog starts in when it has nothing better: the folder last used in any
    // dialog of the window, else the user's home.
    QString dialogStartFolder() const;
    void rememberFolderOf(const QString& path, bool isFolder = false);
    // Opens `url` with the desktop; says that it could not when the desktop fails.
    void openOrSay(const QUrl& url, const QString& failureText);
    void showBuiltInHelp();

    Prompts& m_prompts;
    const QString m_programFolder;
    const QString m_programTitle;
    const QString m_helpFilePath;
    QString m_lastRosterFile;       // the roster dialog reopens on it
    QString m_lastBoardFile;        // the board save dialog reopens on it
    QString m_lastRosterOutputName; // the "Créer CSV" save dialog reopens on it
    QString m_lastFolder;           // the folder last used in any dialog
    int m_photoCount = 0;
    int m_phonePhotoCount = 0;    // HEIC/HEIF and WebP photos of the folder, not counted above
    QString m_photoFolderProblem; // why the photo folder cannot be listed; empty when it can
    RosterModel m_roster;
    bool m_generating = false;
    std::optional<BusyCursor> m_generationBusy;
    std::function<void(int, int)> m_generationStepHook;
    QPointer<QDialog> m_helpViewer;

    // Roster file group.
    QLineEdit* m_rosterFile = nullptr;
    QToolButton* m_rosterFileButton = nullptr;
    QComboBox* m_separatorChooser = nullptr;
    QToolButton* m_reloadButton = nullptr;
    QComboBox* m_nameColumnChooser = nullptr;
    QComboBox* m_firstNameColumnChooser = nullptr;
    QComboBox* m_classColumnChooser = nullptr;
    QList<QWidget*> m_fieldChoiceControls; // enabled exactly while the roster has rows
    QCheckBox* m_ignoreFirstName = nullptr;
    QCheckBox* m_pairByName = nullptr;
    QPushButton* m_rosterFromPhotosButton = nullptr;
    QPushButton* m_cardsButton = nullptr;
    // Display group.
    QLineEdit* m_ratio = nullptr;
    QRadioButton* m_landscape = nullptr;
    QRadioButton* m_portrait = nullptr;
    ColorSquare* m_photoBackground = nullptr;
    // Board group.
    QLineEdit* m_title = nullptr;
    QLineEdit* m_subtitle = nullptr;
    FolderChooser* m_photos = nullptr;
    QToolButton* m_imageManagerButton = nullptr;
    // List and foot.
    RosterListView* m_rosterList = nullptr;
    QLabel* m_countLine = nullptr;
    QLabel* m_instructions = nullptr;
    QString m_idleInstructions; // the instructions, given back when a school's run ends
    QPushButton* m_generateButton = nullptr;
    QPushButton* m_previewButton = nullptr;
    PreviewWindow* m_preview = nullptr; // a child window of ours, made at the first "&Aperçu"
    LinkLabel* m_mail = nullptr;
    LinkLabel* m_site = nullptr;
    ImageManagerWindow* m_imageManager = nullptr;

    // Last member: destroyed first, it stops a running generation before anything else goes.
    BackgroundJob m_generation;
    BackgroundJob m_cardsJob;
    std::optional<BusyCursor> m_cardsBusy;
    QString m_lastCardsFile;
};

} // namespace vizaro
