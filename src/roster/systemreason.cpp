#include "roster/systemreason.h"

#include <cerrno>
#include <cstring>

namespace vizaro {

QString systemReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permission refusée");
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("c'est un dossier");
    case EEXIST:
        return QStringLiteral("le fichier existe déjà");
    case ENOSPC:
        return QStringLiteral("plus de place sur le disque");
    case EDQUOT:
        return QStringLiteral("quota d'espace disque dépassé");
    case EROFS:
        return QStringLiteral("le disque est en lecture seule");
    case ENAMETOOLONG:
        return QStringLiteral("nom de fichier trop long");
    case EIO:
        return QStringLiteral("erreur de lecture ou d'écriture sur le disque");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("trop de fichiers ouverts");
    case ENOMEM:
        return QStringLiteral("mémoire insuffisante");
    case EXDEV:
        return QStringLiteral("les deux emplacements sont sur des disques différents");
    case EBUSY:
        return QStringLiteral("le fichier est occupé");
    case ELOOP:
        return QStringLiteral("trop de liens symboliques");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace vizaro
