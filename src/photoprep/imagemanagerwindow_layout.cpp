// The image manager's controls, their names, hints and colours, and the placing of its
// right-hand column: folder box, thumbnail list and count line on the left; crop steps, crop
// frame, rotate and frame buttons, progress and "&Fermer" on the right; the status bar below.
#include "photoedit/photofolderrules.h"
#include "photoprep/cropviewer.h"
#include "photoprep/imagemanagerwindow.h"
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

void ImageManagerWindow::buildControls() {
    m_folderChooser = named(
        new FolderChooser(m_prompts, tr("Choisissez le dossier des images"), this), "Repertoire");
    m_folderChooser->setRefusal([](const QString& path) {
        return path.isEmpty() || QFileInfo(path).isDir()
                   ? QString()
                   : tr("Le dossier « %1 » n'existe pas.").arg(path);
    });
    QPalette boxPalette = m_folderChooser->lineEdit()->palette();
    boxPalette.setColor(QPalette::Base, kFolderBoxColor);
    m_folderChooser->lineEdit()->setPalette(boxPalette);

    m_photoList = named(new QListView(this), "Explorateur");
    m_photoList->setViewMode(QListView::IconMode);
    m_photoList->setGridSize(QSize(kThumbnailCellWidth, kThumbnailCellHeight));
    m_photoList->setIconSize(m_thumbnails->box());
    m_photoList->setUniformItemSizes(true);
    m_photoList->setMovement(QListView::Static);
    m_photoList->setResizeMode(QListView::Adjust);
    m_photoList->setLayoutMode(QListView::Batched);
    m_photoList->setBatchSize(200);
    m_photoList->setWrapping(true);
    m_photoList->setWordWrap(true);
    m_photoList->setTextElideMode(Qt::ElideMiddle);
    m_photoList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_photoList->setSelectionRectVisible(true);
    m_photoList->setEditTriggers(QAbstractItemView::EditKeyPressed);
    // Photos can be dragged out to other programs as files; nothing is dropped in.
    m_photoList->setDragEnabled(true);
    m_photoList->setDragDropMode(QAbstractItemView::DragOnly);
    m_photoList->setDefaultDropAction(Qt::CopyAction);
    m_photoList->setAcceptDrops(false);
    m_photoList->viewport()->setAcceptDrops(false);
    // Selected items keep their colours when the list loses the focus.
    QPalette listPalette = m_photoList->palette();
    listPalette.setColor(QPalette::Inactive, QPalette::Highlight,
                         listPalette.color(QPalette::Active, QPalette::Highlight));
    listPalette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    listPalette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    m_photoList->setPalette(listPalette);
    m_photoList->setModel(m_model);
    m_photoList->setItemDelegate(new PhotoNameDelegate(m_photoList));
    m_photoList->setMinimumWidth(kThumbnailCellWidth + 8 +
                                 style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                 2 * m_photoList->frameWidth());

    m_photoCountLine = named(new QLabel(this), "Explorateur_Infos");
    m_photoCountLine->setAlignment(Qt::AlignCenter);
    m_photoCountLine->setWordWrap(true); // a folder that cannot be read says why on two lines

    m_statusBar = named(new QStatusBar(this), "Statut");
    m_statusBar->setSizeGripEnabled(true);

    m_importButton = named(new QToolButton(this), "Importer");
    m_importButton->setText(tr("Importer…"));
    m_importButton->setToolTip(kImportHint.toString());
    auto* foot = new QHBoxLayout;
    foot->setSpacing(4);
    foot->addWidget(m_photoCountLine, 1);
    foot->addWidget(m_importButton);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(m_folderChooser);
    left->addWidget(m_photoList, 1);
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
    outer->addWidget(m_statusBar);

    // Tab goes as the eye does: down the left side, then down the right column, the buttons from
    // left to right.
    const QList<QWidget*> tabOrder{m_folderChooser,    m_photoList,   m_importButton,
                                   m_rotateLeftButton, m_frameButton, m_rotateRightButton,
                                   m_stopButton,       m_ok};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

QWidget* ImageManagerWindow::buildRightColumn() {
    m_rightColumn = named(new QWidget(this), "PanelDroite");
    m_rightColumn->setFixedWidth(kRightColumnWidth);

    m_cropSteps = named(new QLabel(m_rightColumn), "Label_Infos");
    m_cropSteps->setGeometry(12, 0, kRightColumnWidth - 12, 71);
    m_cropSteps->setWordWrap(true);
    m_cropSteps->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_panel = named(new QFrame(m_rightColumn), "Panel");
    m_panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_panel->setLineWidth(1);
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    m_cropViewer = named(new CropViewer(m_panel), "ImageCrop");
    m_cropViewer->setBackgroundColour(Qt::black);
    panelLayout->addWidget(m_cropViewer);

    m_rotateLeftButton =
        flatButton(m_rightColumn, "Pivoter_Gauche", {kRotateButtonSide, kRotateButtonSide});
    m_rotateLeftButton->setIcon(rotateIcon(false));
    m_rotateLeftButton->setIconSize({32, 32});
    m_rotateRightButton =
        flatButton(m_rightColumn, "Pivoter_Droite", {kRotateButtonSide, kRotateButtonSide});
    m_rotateRightButton->setIcon(rotateIcon(true));
    m_rotateRightButton->setIconSize({32, 32});

    m_frameButton = flatButton(m_rightColumn, "Cadrer", {kRotateButtonSide, kRotateButtonSide});
    m_frameButton->setIcon(frameIcon());
    m_frameButton->setIconSize({32, 32});

    m_rotateHint = named(new QLabel(m_rightColumn), "Pivoter_Infos");
    m_rotateHint->resize(249, 41);
    m_rotateHint->setAlignment(Qt::AlignCenter);
    m_rotateHint->setWordWrap(true);

    m_progressBar = named(new QProgressBar(m_rightColumn), "Progression");
    m_progressBar->resize(174, kProgressHeight);
    m_progressBar->hide();
    m_stopButton = flatButton(m_rightColumn, "Progression_Stop", {21, 21});
    m_stopButton->setIcon(stopIcon());
    m_stopButton->hide();
    m_stopButton->setEnabled(false);

    m_ok = flatButton(m_rightColumn, "OK", {137, kOkHeight});
    m_ok->setText(tr("&Fermer"));
    m_ok->setIcon(closeIcon());
    m_ok->setIconSize({32, 32});
    m_ok->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_ok->setToolTip(kOkHint.toString());

    setRotateButtonsEnabled(false);
    return m_rightColumn;
}

void ImageManagerWindow::ArrangeLayout() {
    const QSize frame = cropFrameSize(m_cropRatio);
    m_cropViewer->setFramingRatio(m_cropRatio);
    m_panel->setGeometry((kRightColumnWidth - frame.width()) / 2, kCropFrameTop, frame.width(),
                         frame.height());
    const int rotateTop = kCropFrameTop + frame.height() + 10;
    m_rotateLeftButton->move(69, rotateTop);
    m_rotateRightButton->move(157, rotateTop);
    m_frameButton->move(113, rotateTop); // between the two turns
    const int progressTop = rotateTop + kRotateButtonSide + 10;
    m_progressBar->move(31, progressTop);
    m_stopButton->move(214, progressTop);
    m_rotateHint->move(8, progressTop - 5);
    const int okTop = progressTop + kProgressHeight + 30;
    m_ok->move(65, okTop);
    // The column's height sets the window's smallest height; the list's smallest width (one
    // thumbnail cell and its scroll bar) with the column sets the smallest width.
    m_rightColumn->setMinimumHeight(okTop + kOkHeight + 10);

    // "ci-dessous" is never cut at its hyphen.
    m_cropSteps->setText(
        displayText(kCropStepsText.toString())
            .replace(QStringLiteral("ci-dessous"), QStringLiteral("ci\u2011dessous")));
    fitTextToHeight(m_cropSteps);
    m_rotateHint->setText(displayText(kRotateHintText.toString()));
    updateForSelection();
}

} // namespace vizaro
