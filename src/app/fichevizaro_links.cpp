// Help (F1), the mail and site links, and the photo background colour of the main window.
#include "app/appidentity.h"
#include "app/busycursor.h"
#include "app/colorsquare.h"
#include "app/fichevizaro.h"
#include "app/privatefolder.h"
#include "app/prompts.h"

#include <QFile>
#include <QFileInfo>

namespace vizaro {

namespace {

// The help document compiled into the program.
QByteArray helpDocument() {
    QFile resource(QStringLiteral(":/help.html"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll();
}

} // namespace

void TFicheVizaro::ShowHelp() {
    if (m_helpFilePath.isEmpty())
        return;
    // Written once; a copy left by an earlier run is opened as it is. Failures stay silent.
    if (ensurePrivateFolder(QFileInfo(m_helpFilePath).path()) &&
        !QFileInfo(m_helpFilePath).exists())
        writeNewFile(m_helpFilePath, helpDocument());
    BusyCursor busy;
    m_prompts.openWithDesktop(QUrl::fromLocalFile(m_helpFilePath));
}

void TFicheVizaro::Label_MailClick() {
    BusyCursor busy;
    m_prompts.openWithDesktop(mailLinkUrl(m_programTitle));
}

void TFicheVizaro::Label_SiteClick() {
    BusyCursor busy;
    m_prompts.openWithDesktop(siteLinkUrl());
}

void TFicheVizaro::RemplissageMouseDown() {
    if (const std::optional<QColor> chosen = m_prompts.chooseColor(this, m_remplissage->color()))
        m_remplissage->setColor(*chosen);
}

} // namespace vizaro
