// The image manager's controls, their names, hints and colours, and the placing of its
// right-hand column: folder box, thumbnail list and count line on the left; crop steps, crop
// frame, rotate and frame buttons, progress and "&Fermer" on the right; the status bar below.
#include "photoedit/photofolderrules.h"
#include "photoprep/ficheexploration.h"
#include "photoprep/imagecrop.h"
#include "photoprep/photofoldermodel.h"
#include "photoprep/photoicons.h"
#include "photoview/thumbnailcache.h"
#include "ui/folderchooser.h"
#include "ui/qtprompts.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace vizaro {

namespace {

const QColor kFolderBoxColor(254, 231, 150);
constexpr int kRightColumnWidth = 266;
constexpr int kThumbnailCellWidth = 130;
constexpr int kThumbnailCellHeight = 150;
constexpr int kCropFrameTop = 70;
constexpr int kRotateButtonSide = 40;
constexpr int kProgressHeight = 21;
constexpr int kOkHeight = 56;
constexpr int kClearAboveFrame = 6; // between the crop steps and the crop frame

const QString kFolderDialogPrompt = QStringLiteral("Choisissez le dossier des images");
const QString kNoSuchFolderMessage = QStringLiteral("Le dossier « %1 » n'existe pas.");

// Every item fills its thumbnail cell, so that long names wrap on two lines; the name editor of
// F2 gets the file's name once, when it opens. (A view refills an open editor whenever its item
// changes, and a thumbnail arriving would undo what the user typed.)
class PhotoNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {kThumbnailCellWidth - 4, kThumbnailCellHeight - 4};
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (editor->property(kFilled).toBool())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
        editor->setProperty(kFilled, true);
    }

private:
    static constexpr const char* kFilled = "vizaroNameFilled";
};

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton* flatButton(QWidget* parent, const char* name, QSize size) {
    auto* button = named(new QToolButton(parent), name);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    return button;
}

// Shrinks the label's font (down to 9 pixels) until its word-wrapped text fits its height, less
// a few pixels kept clear above the crop frame: the faces that stand in for Tahoma are wider.
void fitTextToHeight(QLabel* label) {
    QFont font = label->parentWidget()->font();
    for (int pixels = font.pixelSize(); pixels >= 9; --pixels) {
        font.setPixelSize(pixels);
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, label->width(), 10000),
                                                             Qt::TextWordWrap, label->text());
        if (needed.height() <= label->height() - kClearAboveFrame)
            break;
    }
    label->setFont(font);
}

} // namespace

void TFicheExploration::buildControls() {
    m_repertoire = named(new FolderChooser(m_prompts, kFolderDialogPrompt, this), "Repertoire");
    m_repertoire->setRefusal([](const QString& path) {
        return path.isEmpty() || QFileInfo(path).isDir() ? QString()
                                                         : kNoSuchFolderMessage.arg(path);
    });
    QPalette boxPalette = m_repertoire->lineEdit()->palette();
    boxPalette.setColor(QPalette::Base, kFolderBoxColor);
    m_repertoire->lineEdit()->setPalette(boxPalette);

    m_explorateur = named(new QListView(this), "Explorateur");
    m_explorateur->setViewMode(QListView::IconMode);
    m_explorateur->setGridSize(QSize(kThumbnailCellWidth, kThumbnailCellHeight));
    m_explorateur->setIconSize(m_thumbnails->box());
    m_explorateur->setUniformItemSizes(true);
    m_explorateur->setMovement(QListView::Static);
    m_explorateur->setResizeMode(QListView::Adjust);
    m_explorateur->setLayoutMode(QListView::Batched);
    m_explorateur->setBatchSize(200);
    m_explorateur->setWrapping(true);
    m_explorateur->setWordWrap(true);
    m_explorateur->setTextElideMode(Qt::ElideMiddle);
    m_explorateur->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_explorateur->setSelectionRectVisible(true);
    m_explorateur->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Photos can be dragged out to other programs as files; nothing is dropped in.
    m_explorateur->setDragEnabled(true);
    m_explorateur->setDragDropMode(QAbstractItemView::DragOnly);
    m_explorateur->setDefaultDropAction(Qt::CopyAction);
    m_explorateur->setAcceptDrops(false);
    m_explorateur->viewport()->setAcceptDrops(false);
    // Selected items keep their colours when the list loses the focus.
    QPalette listPalette = m_explorateur->palette();
    listPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         listPalette.color(QPalette::Active, QPalette::Highlight));
    listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    listPalette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    m_explorateur->setPalette(listPalette);
    m_explorateur->setModel(m_model);
    m_explorateur->setItemDelegate(new PhotoNameDelegate(m_explorateur));
    m_explorateur->setMinimumWidth(kThumbnailCellWidth + 8 +
                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                   2 * m_explorateur->frameWidth());

    m_explorateurInfos = named(new QLabel(this), "Explorateur_Infos");
    m_explorateurInfos->setAlignment(Qt::AlignCenter);
    m_explorateurInfos->setWordWrap(true); // a folder that cannot be read says why on two lines

    m_statut = named(new QStatusBar(this), "Statut");
    m_statut->setSizeGripEnabled(true);

    m_importer = named(new QToolButton(this), "Importer");
    m_importer->setText(QStringLiteral("Importer…"));
    m_importer->setToolTip(kImportHint);
    auto* foot = new QHBoxLayout;
    foot->setSpacing(4);
    foot->addWidget(m_explorateurInfos, 1);
    foot->addWidget(m_importer);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(m_repertoire);
    left->addWidget(m_explorateur, 1);
    left->addLayout(foot);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 0, 2);
    body->setSpacing(0);
    body->addLayout(left, 1);
    body->addWidget(buildRightColumn());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(body, 1);
    outer->addWidget(m_statut);

    // Tab goes as the eye does: down the left side, then down the right column, the buttons from
    // left to right.
    const QList<QWidget*> tabOrder{m_repertoire,      m_explorateur, m_importer,
                                   m_pivoterGauche,   m_cadrer,      m_pivoterDroite,
                                   m_progressionStop, m_ok};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

QWidget* TFicheExploration::buildRightColumn() {
    m_panelDroite = named(new QWidget(this), "PanelDroite");
    m_panelDroite->setFixedWidth(kRightColumnWidth);

    m_labelInfos = named(new QLabel(m_panelDroite), "Label_Infos");
    m_labelInfos->setGeometry(12, 0, kRightColumnWidth - 12, 71);
    m_labelInfos->setWordWrap(true);
    m_labelInfos->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_panel = named(new QFrame(m_panelDroite), "Panel");
    m_panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_panel->setLineWidth(1);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    m_imageCrop = named(new TImageCrop(m_panel), "ImageCrop");
    m_imageCrop->setCouleurFond(Qt::black);
    panelLayout->addWidget(m_imageCrop);

    m_pivoterGauche =
        flatButton(m_panelDroite, "Pivoter_Gauche", {kRotateButtonSide, kRotateButtonSide});
    m_pivoterGauche->setIcon(rotateIcon(false));
    m_pivoterGauche->setIconSize({32, 32});
    m_pivoterDroite =
        flatButton(m_panelDroite, "Pivoter_Droite", {kRotateButtonSide, kRotateButtonSide});
    m_pivoterDroite->setIcon(rotateIcon(true));
    m_pivoterDroite->setIconSize({32, 32});

    m_cadrer = flatButton(m_panelDroite, "Cadrer", {kRotateButtonSide, kRotateButtonSide});
    m_cadrer->setIcon(frameIcon());
    m_cadrer->setIconSize({32, 32});

    m_pivoterInfos = named(new QLabel(m_panelDroite), "Pivoter_Infos");
    m_pivoterInfos->resize(249, 41);
    m_pivoterInfos->setAlignment(Qt::AlignCenter);
    m_pivoterInfos->setWordWrap(true);

    m_progression = named(new QProgressBar(m_panelDroite), "Progression");
    m_progression->resize(174, kProgressHeight);
    m_progression->hide();
    m_progressionStop = flatButton(m_panelDroite, "Progression_Stop", {21, 21});
    m_progressionStop->setIcon(stopIcon());
    m_progressionStop->hide();
    m_progressionStop->setEnabled(false);

    m_ok = flatButton(m_panelDroite, "OK", {137, kOkHeight});
    m_ok->setText(QStringLiteral("&Fermer"));
    m_ok->setIcon(closeIcon());
    m_ok->setIconSize({32, 32});
    m_ok->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ok->setToolTip(kOkHint);

    setRotateButtonsEnabled(false);
    return m_panelDroite;
}

void TFicheExploration::ArrangeLayout() {
    const QSize frame = cropFrameSize(m_cropRatio);
    m_imageCrop->setFramingRatio(m_cropRatio);
    m_panel->setGeometry((kRightColumnWidth - frame.width()) / 2, kCropFrameTop, frame.width(),
                         frame.height());
    const int rotateTop = kCropFrameTop + frame.height() + 10;
    m_pivoterGauche->move(69, rotateTop);
    m_pivoterDroite->move(157, rotateTop);
    m_cadrer->move(113, rotateTop); // between the two turns
    const int progressTop = rotateTop + kRotateButtonSide + 10;
    m_progression->move(31, progressTop);
    m_progressionStop->move(214, progressTop);
    m_pivoterInfos->move(8, progressTop - 5);
    const int okTop = progressTop + kProgressHeight + 30;
    m_ok->move(65, okTop);
    // The column's height sets the window's smallest height; the list's smallest width (one
    // thumbnail cell and its scroll bar) with the column sets the smallest width.
    m_panelDroite->setMinimumHeight(okTop + kOkHeight + 10);

    // "ci-dessous" is never cut at its hyphen.
    m_labelInfos->setText(
        displayText(kCropStepsText)
            .replace(QStringLiteral("ci-dessous"), QStringLiteral("ci\u2011dessous")));
    fitTextToHeight(m_labelInfos);
    m_pivoterInfos->setText(displayText(kRotateHintText));
    ExplorateurItemSelectionChanged();
}

} // namespace vizaro
