#pragma once
// The pieces every photo edit's messages are made of.
#include "roster/nativenames.h"
#include "roster/systemreason.h"

#include <QCoreApplication>
#include <QString>
#include <cstring>

namespace vizaro {

struct EditMessagesText {
    Q_DECLARE_TR_FUNCTIONS(EditMessages)
};

// A photo's path as the messages name it: « /dossier/Pépin Jean.jpg », bytes that are not UTF-8
// shown as the letters they stand for.
inline QString quotedPath(const QString& path) {
    return EditMessagesText::tr("« %1 »").arg(displayName(path));
}

// A HEIC/HEIF or WebP photo is shown and read but not written back: edits write JPEG or PNG,
// and a file keeps the format its name says. It is imported first (`vizaro import`).
inline QString phonePhotoNotEditedMessage(const QString& path) {
    return EditMessagesText::tr("La photo %1 est au format HEIC ou WebP : importez-la d'abord en "
                                "JPEG (vizaro import) pour la modifier.")
        .arg(quotedPath(path));
}

} // namespace vizaro
