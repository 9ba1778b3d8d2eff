#pragma once
// Nothing the program writes may replace one of the photos it reads: a board saved under the
// name of one of its own photos would destroy that photo before (or while) it is drawn.
#include <QString>
#include <QStringList>

namespace vizaro {

inline const QString kOutputIsPhotoMessage =
    QStringLiteral("\rLe fichier de destination est l'une des photos du trombinoscope."
                   "\r\rChoisissez un autre nom de fichier.");

// True when `outputPath` names one of `photoFiles` (names inside `photoFolder`): the same path,
// or the same file reached through a link or another hard link. False when the output does not
// exist yet. Touches no file.
bool outputReplacesPhoto(const QString& outputPath, const QString& photoFolder,
                         const QStringList& photoFiles);

} // namespace vizaro
