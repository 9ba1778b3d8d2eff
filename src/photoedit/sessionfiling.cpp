/*
 * Files picture-day shots, cards and raw files into a class folder without writing over an
 * existing file. Names are chosen by existence checks, moves go through renameWithoutReplacing,
 * and copies through QFile::copy, which refuses an existing target. planShot fixes the target and
 * the spare name once, before anything moves. fileShot can then be run again after an
 * interruption, because each of its steps is skipped when its result is already on disk.
 */
#include "photoedit/sessionfiling.h"

#include "board/codecfile.h"
#include "board/photoheader.h"
#include "photoedit/photoimport.h"
#include "roster/nativenames.h"
#include "roster/systemreason.h"
#include "roster/writebeside.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vizaro {

namespace {

// Declares tr() under the SessionFiling context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(SessionFiling)
};

// "folder/NOM Prénom (k).ext" for the first k from 1 whose name is free.
QString freeNumberedName(const QString& folder, const QString& name, const QString& extension) {
    // Numbering starts at 1, and the loop ends at the first name that does not exist: for "NOM
    // Prénom" and ".jpg" the first candidate is "NOM Prénom (1).jpg".
    for (int k = 1;; ++k) {
        const QString path =
            QDir(folder).filePath(QStringLiteral("%1 (%2)%3").arg(name).arg(k).arg(extension));
        if (!QFileInfo::exists(path))
            return path;
    }
}

Result<void> moveWithoutReplacing(const QString& from, const QString& to) {
    // The target's parent folders are made first, since "Autres prises" may not exist yet.
    if (const Result<void> made = makeFolderWithParents(QFileInfo(to).path()); !made)
        return made;
    // A nonzero return is an error number, and encodeName passes both names as native bytes.
    if (const int error = renameWithoutReplacing(QFile::encodeName(from), QFile::encodeName(to)))
        return Failure{Text::tr("La photo « %1 » n'a pas pu être mise de côté : %2.")
                           .arg(displayName(from), systemReason(error)),
                       {}};
    return {};
}

Result<QString> copyWithoutReplacing(const QString& from, const QString& to) {
    if (const Result<void> made = makeFolderWithParents(QFileInfo(to).path()); !made)
        return made.error();
    QFile source(from);
    // QFile::copy does not overwrite, so a name taken between the existence check and the copy
    // fails rather than being replaced.
    if (!source.copy(to))
        return Failure{Text::tr("« %1 » n'a pas pu être copié : %2.")
                           .arg(displayName(from), source.errorString()),
                       {}};
    return to;
}

} // namespace

SessionShot planShot(const QString& source, const QString& folder, const QString& name) {
    // The format comes from the file's head, not its extension, and anything that is not PNG is
    // filed as ".jpg".
    const bool png = photoFormatOf(codec::readPhotoHead(source)) == PhotoFormat::Png;
    const QString extension = png ? QStringLiteral(".png") : QStringLiteral(".jpg");
    SessionShot shot{source, QDir(folder).filePath(name + extension), {}};
    // keptAs is fixed now, before anything moves, so a rerun after a kill uses the same spare
    // name.
    if (QFileInfo::exists(shot.target))
        shot.keptAs = freeNumberedName(QDir(folder).filePath(QString::fromUtf16(kOtherShotsFolder)),
                                       name, extension);
    return shot;
}

Result<void> fileShot(const SessionShot& shot) {
    // The earlier shot moves only when a spare is planned, the spare does not yet exist and the
    // target is still there. After a kill between the move and the import, keptAs exists, so only
    // the import runs.
    if (!shot.keptAs.isEmpty() && !QFileInfo::exists(shot.keptAs) && QFileInfo::exists(shot.target))
        if (const Result<void> kept = moveWithoutReplacing(shot.target, shot.keptAs); !kept)
            return kept;
    // A target already present is taken as this shot imported by an earlier run, so the import is
    // skipped.
    if (QFileInfo::exists(shot.target))
        return {};
    if (const auto imported = importPhoto(ImportStep{shot.source, shot.target}); !imported)
        return Failure{imported.error().message, imported.error().detail};
    return {};
}

Result<QString> fileCard(const QString& source, const QString& folder) {
    const QString cards = QDir(folder).filePath(QString::fromUtf16(kCardsFolder));
    const QFileInfo info(source);
    QString target = QDir(cards).filePath(info.fileName());
    // A taken card name is numbered from (1) inside Cartes itself, keeping the source's last
    // suffix.
    if (QFileInfo::exists(target))
        target = freeNumberedName(cards, info.completeBaseName(), u'.' + info.suffix());
    return copyWithoutReplacing(source, target);
}

Result<QString> fileRawCompanion(const QString& raw, const QString& target) {
    const QFileInfo photo(target);
    const QString extension = u'.' + QFileInfo(raw).suffix();
    // For a target "NOM Prénom.jpg" and a raw "x.CR2", the copy is "NOM Prénom.CR2" beside the
    // photo. If that name is taken, it goes to Autres prises, numbered from (1).
    QString copy = QDir(photo.path()).filePath(photo.completeBaseName() + extension);
    if (QFileInfo::exists(copy))
        copy = freeNumberedName(QDir(photo.path()).filePath(QString::fromUtf16(kOtherShotsFolder)),
                                photo.completeBaseName(), extension);
    return copyWithoutReplacing(raw, copy);
}

} // namespace vizaro
