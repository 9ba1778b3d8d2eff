#include "app/mainwindow.h"

#include "app/appidentity.h"
#include "app/colorsquare.h"
#include "app/linklabel.h"
#include "app/previewwindow.h"
#include "app/rosterlistview.h"
#include "photoedit/workingfolder.h"
#include "photoprep/imagemanagerwindow.h"
#include "roster/interfacelanguage.h"
#include "ui/folderchooser.h"
#include "ui/wheelguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

namespace vizaro {

namespace {

const QColor kWindowColor(0xFE, 0xD8, 0x56);

QString helpFilePathFor(const QString& programTitle) {
    const QString folder = privateTempFolderPath();
    if (folder.isEmpty() || programTitle.isEmpty())
        return {};
    // One file per language: a copy written by a run in the other language is not the one to
    // open.
    const QString language = installedLanguageCode();
    return folder + u'/' + programTitle + (language == u"fr" ? QString() : u'.' + language) +
           QStringLiteral(".html");
}

} // namespace

MainWindow::MainWindow(Prompts& prompts, const QString& programFolder, const QString& programTitle,
                       QWidget* parent)
    : QWidget(parent), m_prompts(prompts),
      m_programFolder(QDir::toNativeSeparators(QDir::cleanPath(programFolder))),
      m_programTitle(programTitle), m_helpFilePath(helpFilePathFor(programTitle)) {
    setObjectName(QStringLiteral("FicheVizaro"));
    setWindowTitle(windowCaption(m_programTitle));
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, kWindowColor);
    setPalette(windowPalette);
    setAutoFillBackground(true);

    buildControls();
    guardChoosersFromWheel(this);
    connectControls();
    // Never smaller than what the controls need, so that none is cut or overlaps another.
    setMinimumSize(QSize(550, 450).expandedTo(layout()->minimumSize()));
    resize(560, 597);
    if (const QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());

    // Start-up state: the ratio in its normal form, no roster, the program's folder for photos.
    RatioExit();
    rosterFileChanged();
    m_photos->setPath(m_programFolder);

    // The image manager exists from start-up on, with the main window's size and place.
    m_imageManager = new ImageManagerWindow(m_prompts, windowCaption(m_programTitle), this);
    connect(m_imageManager, &ImageManagerWindow::helpRequested, this, &MainWindow::ShowHelp);
}

MainWindow::~MainWindow() {
    // A run still going is stopped before the controls go; it writes nothing.
    m_generation.cancelAndWait();
    m_cardsJob.cancelAndWait();
}

void MainWindow::connectControls() {
    connect(m_rosterFileButton, &QToolButton::clicked, this, &MainWindow::browseRosterFile);
    connect(m_rosterFile, &QLineEdit::textChanged, this, &MainWindow::rosterFileChanged);
    connect(m_reloadButton, &QToolButton::clicked, this, &MainWindow::reloadRoster);
    connect(m_separatorChooser, &QComboBox::activated, this, &MainWindow::separatorChosen);
    connect(m_rosterList->header(), &QHeaderView::sectionClicked, this, &MainWindow::sortRosterBy);
    connect(m_rosterList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RefreshCounts(false); });
    connect(m_rosterList, &RosterListView::refreshRequested, this, [this] { RefreshCounts(true); });
    connect(m_rosterList, &RosterListView::sortRequested, this, &MainWindow::sortRosterBy);
    connect(m_photos, &FolderChooser::pathChanged, this, &MainWindow::PhotosPathChange);
    // A class's photos may be in its own sub-folder: they count once a class column is chosen.
    connect(m_classColumnChooser, &QComboBox::currentIndexChanged, this,
            [this] { RefreshCounts(true); });
    connect(m_imageManagerButton, &QToolButton::clicked, this, &MainWindow::showImageManager);
    connect(m_photoBackground, &ColorSquare::pressed, this, &MainWindow::choosePhotoBackground);
    connect(m_mail, &LinkLabel::clicked, this, &MainWindow::Label_MailClick);
    connect(m_site, &LinkLabel::clicked, this, &MainWindow::Label_SiteClick);
    connect(m_generateButton, &QPushButton::clicked, this, &MainWindow::startGeneration);
    connect(m_previewButton, &QPushButton::clicked, this, &MainWindow::showPreview);
    connect(m_rosterFromPhotosButton, &QPushButton::clicked, this, &MainWindow::createRosterFile);
    connect(m_cardsButton, &QPushButton::clicked, this, &MainWindow::saveCards);
    m_ratio->installEventFilter(this);
    connectBoardInputs();

    // F1 anywhere in the window, whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &MainWindow::ShowHelp);
}

BoardSettings MainWindow::boardSettings() const {
    BoardSettings settings;
    settings.Title = m_title->text();
    settings.Subtitle = m_subtitle->text();
    settings.CellRatio = m_ratio->text();
    settings.Orientation =
        m_portrait->isChecked() ? PageOrientation::Portrait : PageOrientation::Landscape;
    settings.PhotoBackground = m_photoBackground->color();
    // The folder as the user sees it, even when a typed path has not been left yet (a command
    // started from the keyboard does not take the focus from the box).
    settings.PhotoFolder = m_photos->shownPath();
    settings.NameColumn = m_nameColumnChooser->currentIndex();
    settings.FirstNameColumn = m_firstNameColumnChooser->currentIndex();
    settings.IgnoreFirstName = m_ignoreFirstName->isChecked();
    settings.PairByName = m_pairByName->isChecked();
    settings.TitleFontName = font().family();
    return settings;
}

QString MainWindow::dialogStartFolder() const {
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    return QDir::toNativeSeparators(QDir::homePath());
}

void MainWindow::rememberFolderOf(const QString& path, bool isFolder) {
    if (path.isEmpty())
        return;
    m_lastFolder =
        QDir::toNativeSeparators(isFolder ? QDir::cleanPath(path) : QFileInfo(path).absolutePath());
}

void MainWindow::setPhotoFolder(const QString& folder) {
    m_photos->setPath(folder);
}

void MainWindow::RatioExit() {
    m_ratio->setText(normalizedRatioText(m_ratio->text()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The edit's own context menu takes the focus only for a moment: what the user is typing
    // (or about to paste) is not normalised until the edit is really left.
    if (watched == m_ratio && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        RatioExit();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // F1 with a modifier does not match the shortcut; it reaches the window here.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        ShowHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A board being drawn is abandoned: the run stops between two cells and writes nothing.
    if (m_generating) {
        m_generation.cancelAndWait();
        m_generationBusy.reset();
        m_generating = false;
        updateActions();
    }
    if (m_preview)
        m_preview->close();
    // The help file lives until the window closes; only our own private folder is touched.
    if (!m_helpFilePath.isEmpty() && isPrivateFolder(QFileInfo(m_helpFilePath).path()))
        QFile::remove(m_helpFilePath);
    QWidget::closeEvent(event);
}

} // namespace vizaro
