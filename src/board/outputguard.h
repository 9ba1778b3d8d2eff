#pragma once
// Nothing the program writes may replace one of the photos it reads: a board or a named copy
// saved under the name of one of the run's photos would destroy that photo before (or while)
// it is drawn.
#include "roster/translatedtext.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <utility>

namespace vizaro {

inline constexpr TranslatedText kOutputIsPhotoMessage{
    "OutputGuard",
    QT_TRANSLATE_NOOP("OutputGuard", "\rLe fichier de destination est l'une des photos du "
                                     "trombinoscope.\r\rChoisissez un autre nom de fichier.")};

// The files of a run's photos, known by device and inode: a path reaches one of them whether
// it names it directly, through "..", a symbolic link or another hard link.
class PhotoFileSet {
public:
    // `photoFiles` are names inside `photoFolder` (raw-byte names allowed). Reads no file data.
    PhotoFileSet(const QString& photoFolder, const QStringList& photoFiles);

    // True when `path` leads to one of the photos; false when it leads to no file at all.
    bool contains(const QString& path) const;

private:
    QSet<std::pair<quint64, quint64>> m_files;
};

// True when writing `outputPath` would replace one of `photoFiles` (names inside
// `photoFolder`). False when the output does not exist yet.
bool outputReplacesPhoto(const QString& outputPath, const QString& photoFolder,
                         const QStringList& photoFiles);

} // namespace vizaro
