#include "app/fichevizaro.h"

#include "app/appidentity.h"
#include "app/colorsquare.h"
#include "app/linklabel.h"
#include "app/previewwindow.h"
#include "app/rosterlistview.h"
#include "photoedit/workingfolder.h"
#include "photoprep/ficheexploration.h"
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
    return folder + u'/' + programTitle + QStringLiteral(".html");
}

} // namespace

TFicheVizaro::TFicheVizaro(Prompts& prompts, const QString& programFolder,
                           const QString& programTitle, QWidget* parent)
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
    FichierCSVChange();
    m_photos->setPath(m_programFolder);

    // The image manager exists from start-up on, with the main window's size and place.
    m_imageManager = new TFicheExploration(m_prompts, windowCaption(m_programTitle), this);
    connect(m_imageManager, &TFicheExploration::helpRequested, this, &TFicheVizaro::ShowHelp);
}

TFicheVizaro::~TFicheVizaro() {
    // A run still going is stopped before the controls go; it writes nothing.
    m_generation.cancelAndWait();
}

void TFicheVizaro::connectControls() {
    connect(m_fichierCSVBouton, &QToolButton::clicked, this, &TFicheVizaro::FichierCSV_BoutonClick);
    connect(m_fichierCSV, &QLineEdit::textChanged, this, &TFicheVizaro::FichierCSVChange);
    connect(m_actualiser, &QToolButton::clicked, this, &TFicheVizaro::FichierCSV_ActualiserClick);
    connect(m_separateur, &QComboBox::activated, this, &TFicheVizaro::FichierCSV_SeparateurSelect);
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, &TFicheVizaro::ListeHeaderClick);
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { RefreshCounts(false); });
    connect(m_liste, &RosterListView::refreshRequested, this, [this] { RefreshCounts(true); });
    connect(m_liste, &RosterListView::sortRequested, this, &TFicheVizaro::ListeHeaderClick);
    connect(m_photos, &FolderChooser::pathChanged, this, &TFicheVizaro::PhotosPathChange);
    // A class's photos may be in its own sub-folder: they count once a class column is chosen.
    connect(m_champClasse, &QComboBox::currentIndexChanged, this, [this] { RefreshCounts(true); });
    connect(m_photosOutils, &QToolButton::clicked, this, &TFicheVizaro::Photos_OutilsClick);
    connect(m_remplissage, &ColorSquare::pressed, this, &TFicheVizaro::RemplissageMouseDown);
    connect(m_mail, &LinkLabel::clicked, this, &TFicheVizaro::Label_MailClick);
    connect(m_site, &LinkLabel::clicked, this, &TFicheVizaro::Label_SiteClick);
    connect(m_generer, &QPushButton::clicked, this, &TFicheVizaro::GenererClick);
    connect(m_apercu, &QPushButton::clicked, this, &TFicheVizaro::ApercuClick);
    connect(m_creerCSV, &QPushButton::clicked, this, &TFicheVizaro::CreerCSVClick);
    m_ratio->installEventFilter(this);
    connectBoardInputs();

    // F1 anywhere in the window, whichever control has the focus.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    connect(help, &QShortcut::activated, this, &TFicheVizaro::ShowHelp);
}

BoardSettings TFicheVizaro::boardSettings() const {
    BoardSettings settings;
    settings.Title = m_titre->text();
    settings.Subtitle = m_sousTitre->text();
    settings.CellRatio = m_ratio->text();
    settings.Orientation =
        m_portrait->isChecked() ? PageOrientation::Portrait : PageOrientation::Paysage;
    settings.PhotoBackground = m_remplissage->color();
    // The folder as the user sees it, even when a typed path has not been left yet (a command
    // started from the keyboard does not take the focus from the box).
    settings.PhotoFolder = m_photos->shownPath();
    settings.NameColumn = m_champNom->currentIndex();
    settings.FirstNameColumn = m_champPrenom->currentIndex();
    settings.IgnoreFirstName = m_champPrenomIgnorer->isChecked();
    settings.PairByName = m_associerParNom->isChecked();
    settings.TitleFontName = font().family();
    return settings;
}

QString TFicheVizaro::dialogStartFolder() const {
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return m_lastFolder;
    return QDir::toNativeSeparators(QDir::homePath());
}

void TFicheVizaro::rememberFolderOf(const QString& path, bool isFolder) {
    if (path.isEmpty())
        return;
    m_lastFolder =
        QDir::toNativeSeparators(isFolder ? QDir::cleanPath(path) : QFileInfo(path).absolutePath());
}

void TFicheVizaro::setPhotoFolder(const QString& folder) {
    m_photos->setPath(folder);
}

void TFicheVizaro::RatioExit() {
    m_ratio->setText(normalizedRatioText(m_ratio->text()));
}

bool TFicheVizaro::eventFilter(QObject* watched, QEvent* event) {
    // The edit's own context menu takes the focus only for a moment: what the user is typing
    // (or about to paste) is not normalised until the edit is really left.
    if (watched == m_ratio && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        RatioExit();
    return QWidget::eventFilter(watched, event);
}

void TFicheVizaro::keyPressEvent(QKeyEvent* event) {
    // F1 with a modifier does not match the shortcut; it reaches the window here.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        ShowHelp();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFicheVizaro::closeEvent(QCloseEvent* event) {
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
