// Help (F1), the mail and site links, and the photo background colour of the main window.
#include "app/appidentity.h"
#include "app/colorsquare.h"
#include "app/mainwindow.h"
#include "photoedit/workingfolder.h"
#include "roster/interfacelanguage.h"
#include "ui/busycursor.h"
#include "ui/prompts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace vizaro {

namespace {

// The help document compiled into the program, in the interface's language.
QByteArray helpDocument() {
    QFile resource(installedLanguageCode() == u"fr" ? QStringLiteral(":/help.html")
                                                    : QStringLiteral(":/help.en.html"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll();
}

} // namespace

void MainWindow::ShowHelp() {
    if (m_helpFilePath.isEmpty()) {
        showBuiltInHelp(); // no private folder to write the help into
        return;
    }
    // Written once; a copy left by an earlier run is opened as it is. Nothing is opened from a
    // folder that is not our own. A help file that cannot be written is no message for the
    // user: the help is shown in the built-in viewer instead, below.
    const bool ownFolder = ensurePrivateFolder(QFileInfo(m_helpFilePath).path());
    if (ownFolder && !QFileInfo(m_helpFilePath).exists())
        static_cast<void>(writeNewFile(m_helpFilePath, helpDocument()));
    bool opened = false;
    if (ownFolder && QFileInfo(m_helpFilePath).isFile()) {
        const BusyCursor busy;
        opened = m_prompts.openWithDesktop(QUrl::fromLocalFile(m_helpFilePath));
    }
    // A desktop without a viewer, or a help file that could not be written: the help is shown
    // in the program's own small viewer.
    if (!opened)
        showBuiltInHelp();
}

void MainWindow::showBuiltInHelp() {
    if (!m_helpViewer) {
        auto* viewer = new QDialog(this);
        viewer->setObjectName(QStringLiteral("Aide"));
        viewer->setWindowTitle(tr("Aide de %1").arg(m_programTitle));
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        auto* text = new QTextBrowser(viewer);
        text->setObjectName(QStringLiteral("Aide_Texte"));
        text->setOpenExternalLinks(false);
        text->setOpenLinks(true); // the document's own anchors
        text->setHtml(QString::fromUtf8(helpDocument()));
        auto* close = new QDialogButtonBox(QDialogButtonBox::Close, viewer);
        close->button(QDialogButtonBox::Close)->setText(tr("&Fermer"));
        connect(close, &QDialogButtonBox::rejected, viewer, &QDialog::close);
        auto* layout = new QVBoxLayout(viewer);
        layout->addWidget(text, 1);
        layout->addWidget(close);
        viewer->resize(620, 560);
        m_helpViewer = viewer;
    }
    m_helpViewer->show();
    m_helpViewer->raise();
    m_helpViewer->activateWindow();
}

void MainWindow::openOrSay(const QUrl& url, const QString& failureText) {
    bool opened = false;
    {
        const BusyCursor busy;
        opened = m_prompts.openWithDesktop(url);
    }
    if (!opened)
        m_prompts.showError(this, failureText);
}

void MainWindow::Label_MailClick() {
    const QUrl mail = mailLinkUrl();
    openOrSay(
        mail,
        tr("\rImpossible d'ouvrir le programme de messagerie pour écrire à %1.").arg(mail.path()));
}

void MainWindow::Label_SiteClick() {
    const QUrl site = siteLinkUrl();
    openOrSay(site, tr("\rImpossible d'ouvrir le site %1.").arg(site.toDisplayString()));
}

void MainWindow::choosePhotoBackground() {
    if (const std::optional<QColor> chosen =
            m_prompts.chooseColor(this, m_photoBackground->color()))
        m_photoBackground->setColor(*chosen);
}

} // namespace vizaro
