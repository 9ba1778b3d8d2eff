#include "app/appidentity.h"

#include <QFileInfo>

namespace vizaro {

namespace {
// The maker's contact address and the program's page. The project has no public page yet:
// these stand on the reserved example domain until it has one.
const QString kContactAddress = QStringLiteral("contact@vizaro.example");
const QString kSiteAddress = QStringLiteral("https://vizaro.example/");
} // namespace

QString programVersion() {
    return QStringLiteral(VIZARO_VERSION);
}

QString programTitleFromFileName(const QString& programFile) {
    QString name = QFileInfo(programFile).fileName();
    name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    if (name.isEmpty())
        return {};
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString windowCaption(const QString& programTitle) {
    return programTitle + u' ' + programVersion();
}

QUrl mailLinkUrl() {
    return QUrl(QStringLiteral("mailto:") + kContactAddress + QStringLiteral("?subject=") +
                windowCaption(QStringLiteral("Vizaro")));
}

QUrl siteLinkUrl() {
    return QUrl(kSiteAddress);
}

} // namespace vizaro
