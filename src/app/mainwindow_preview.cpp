// The "&Aperçu" button: one preview window, owned by the main window, that follows every
// parameter a board is made from; and the opening of a photo double-clicked in it.
#include "app/appidentity.h"
#include "app/colorsquare.h"
#include "app/mainwindow.h"
#include "app/previewwindow.h"
#include "app/rosterlistview.h"
#include "photoprep/imagemanagerwindow.h"
#include "ui/folderchooser.h"
#include "ui/windowplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QUrl>

namespace vizaro {

int MainWindow::classColumn() const {
    return m_classColumnChooser->currentIndex() - 1;
}

PreviewInputs MainWindow::previewInputs() const {
    PreviewInputs inputs{boardSettings(), selectedRowsInDisplayOrder(), {}, {}};
    const int column = classColumn();
    if (column < 0 || inputs.rows.isEmpty())
        return inputs;
    // The class of the first selected row, as "&Générer" makes its page.
    const QString firstClass = groupRowsByClass({inputs.rows.first()}, column).first().name;
    const QList<SchoolClass> school = groupRowsByClass(inputs.rows, column);
    for (const SchoolClass& schoolClass : school)
        if (schoolClass.name == firstClass)
            return PreviewInputs{classBoardSettings(inputs.settings, firstClass), schoolClass.rows,
                                 school, inputs.settings};
    return inputs;
}

void MainWindow::connectBoardInputs() {
    const auto changed = [this] { emit boardInputsChanged(); };
    connect(m_rosterList->selectionModel(), &QItemSelectionModel::selectionChanged, this, changed);
    connect(&m_roster, &QAbstractItemModel::layoutChanged, this, changed); // a sort
    connect(&m_roster, &QAbstractItemModel::modelReset, this, changed);    // a reload
    connect(m_rosterList, &RosterListView::refreshRequested, this, changed);
    connect(m_nameColumnChooser, &QComboBox::currentIndexChanged, this, changed);
    connect(m_firstNameColumnChooser, &QComboBox::currentIndexChanged, this, changed);
    connect(m_ignoreFirstName, &QCheckBox::toggled, this, changed);
    connect(m_pairByName, &QCheckBox::toggled, this, changed);
    connect(m_classColumnChooser, &QComboBox::currentIndexChanged, this, changed);
    connect(m_ratio, &QLineEdit::textChanged, this, changed);
    connect(m_landscape, &QRadioButton::toggled, this, changed);
    connect(m_title, &QLineEdit::textChanged, this, changed);
    connect(m_subtitle, &QLineEdit::textChanged, this, changed);
    connect(m_photoBackground, &ColorSquare::colorChanged, this, changed);
    connect(m_photos, &FolderChooser::pathChanged, this, changed);
    connect(m_photos->lineEdit(), &QLineEdit::textChanged, this, changed);
}

void MainWindow::showPreview() {
    if (!m_preview) {
        m_preview = new PreviewWindow([this] { return previewInputs(); },
                                      windowCaption(m_programTitle) + tr(" - Aperçu"), this);
        connect(this, &MainWindow::boardInputsChanged, m_preview, &PreviewWindow::scheduleRefresh);
        connect(m_preview, &PreviewWindow::photoActivated, this,
                &MainWindow::openPhotoInImageManager);
        // The first time beside the main window, inside the screen (placed once shown, when its
        // frame is known); later where the user left it.
        m_preview->show();
        if (const QScreen* screen = this->screen()) {
            const QPoint corner = placeBeside(frameGeometry(), m_preview->frameGeometry().size(),
                                              screen->availableGeometry());
            m_preview->move(corner);
        }
    }
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void MainWindow::openPhotoInImageManager(const QString& path) {
    const QString photo = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The image manager opens on the main window's photo folder; it is not opened while a
    // board is being saved, nor a second time from inside itself.
    if (m_imageManager && !m_generating && !m_imageManager->isVisible() &&
        QFileInfo(photo).path() ==
            QDir::cleanPath(QFileInfo(m_photos->path()).absoluteFilePath())) {
        m_imageManager->selectPhoto(photo);
        showImageManager();
        return;
    }
    openOrSay(QUrl::fromLocalFile(photo),
              tr("\rImpossible d'ouvrir la photo \"%1\".").arg(QDir::toNativeSeparators(photo)));
}

} // namespace vizaro
