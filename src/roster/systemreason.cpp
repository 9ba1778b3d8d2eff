/*
 * Maps an errno value to a short French reason through Qt's translation, so the words follow the
 * interface's language rather than the machine's locale. Known codes get a fixed text, and some
 * pairs of codes share one text. Any other code falls back to strerror, decoded from the local
 * 8-bit encoding.
 */
#include "roster/systemreason.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace vizaro {

namespace {
// Gives tr() the context "SystemReason" without needing a QObject, so translation files hold these
// texts under that name.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(SystemReason)
};
} // namespace

QString systemReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return Text::tr("permission refusée");
    case ENOENT:
        return Text::tr("fichier ou dossier introuvable");
    case ENOTDIR:
        return Text::tr("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return Text::tr("c'est un dossier");
    case EEXIST:
        return Text::tr("le fichier existe déjà");
    case ENOSPC:
        return Text::tr("plus de place sur le disque");
    case EDQUOT:
        return Text::tr("quota d'espace disque dépassé");
    case EROFS:
        return Text::tr("le disque est en lecture seule");
    case ENAMETOOLONG:
        return Text::tr("nom de fichier trop long");
    case EIO:
        return Text::tr("erreur de lecture ou d'écriture sur le disque");
    case EMFILE:
    case ENFILE:
        return Text::tr("trop de fichiers ouverts");
    case ENOMEM:
        return Text::tr("mémoire insuffisante");
    case EXDEV:
        return Text::tr("les deux emplacements sont sur des disques différents");
    case EBUSY:
        return Text::tr("le fichier est occupé");
    case ELOOP:
        return Text::tr("trop de liens symboliques");
    default:
        // For any code without a case above, the C library's own text is used, in the locale's
        // wording rather than the program's.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace vizaro
