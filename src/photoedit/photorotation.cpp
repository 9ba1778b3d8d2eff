/*
 * Turns a photo file a quarter turn by handing a turn edit to editPhotoFile and turning its
 * outcome into a TurnMethod or a message that names the photo. RotationReport gathers the outcomes
 * of a batch, one add per photo, for a single summary at the end. Two helpers sit beside them: a
 * free-name search in a folder and the extension of a file name.
 */
#include "photoedit/photorotation.h"

#include "board/imagecodecs.h"
#include "photoedit/editmessages.h"
#include "photoedit/photoedit.h"
#include "roster/nativenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

namespace vizaro {
namespace {

// Declares tr() under the PhotoRotation context, so the strings below are translated under that
// one name.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PhotoRotation)
};

// The message names the photo, and the edit's own message is kept as the Failure's cause.
Failure notTurned(const QString& path, const QString& cause) {
    return Failure{Text::tr("La photo %1 n'a pas été pivotée.").arg(quotedPath(path)), cause};
}

} // namespace

QString UniqueTempName(const QString& folder, const QString& base, const QString& extension,
                       bool deleteFirst) {
    const QDir dir(folder);
    QString candidate = dir.filePath(base + extension);
    if (deleteFirst)
        QFile::remove(candidate);
    // A dangling symbolic link counts as taken, because QFileInfo::exists follows links and says
    // false for one whose target is gone. Numbering starts at 2: with base "Vizaro" and extension
    // ".jpg" the names tried are "Vizaro.jpg", then "Vizaro (2).jpg", then "Vizaro (3).jpg".
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension));
        if (deleteFirst)
            QFile::remove(candidate);
    }
    return candidate;
}

QString workingExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Only the file name is searched, so dots in folder names never count: "/a.b/photo" gives an
    // empty extension, and "x.tar.gz" gives ".gz".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QImage turnedPicture(const QImage& picture, TurnDirection direction) {
    const QImage flat = flattenOnto(picture, Qt::white);
    // In Qt's y-down coordinates rotate(90) turns clockwise on screen, and 270 turns the other
    // way.
    return flat.transformed(QTransform().rotate(direction == TurnDirection::Clockwise ? 90 : 270));
}

Result<TurnMethod> rotatePhotoFile(const QString& path, TurnDirection direction) {
    const Result<EditMethod, EditFailure> turned = editPhotoFile(path, PhotoEdit::turn(direction));
    if (!turned) {
        // A Refused edit keeps its message as it is; any other failure is reworded to name the
        // photo.
        if (turned.error().step == EditFailure::Step::Refused)
            return Failure(turned.error());
        return notTurned(path, turned.error().message);
    }
    // Any success other than Lossless counts as Reencoded.
    return *turned == EditMethod::Lossless ? TurnMethod::Lossless : TurnMethod::Reencoded;
}

// Each outcome counts once, either as turned or as a failure message, and stopped() compares their
// sum with total.
void RotationReport::add(const Result<TurnMethod>& outcome) {
    if (outcome)
        ++turned;
    else
        failed.append(outcome.error().message);
}

QString RotationReport::summary() const {
    if (!stopped() && failed.isEmpty())
        return {};
    QStringList lines;
    // French puts 0 in the singular: that text counts with %n, so that a translation may give
    // 0 and 1 forms of their own.
    QString count = turned <= 1 ? Text::tr("%n photo tournée sur %1.", nullptr, turned).arg(total)
                                : Text::tr("%1 photos tournées sur %2.").arg(turned).arg(total);
    // With total 5, turned 2 and one failure, 3 < 5, so the line reads "Rotation arrêtée : 2
    // photos tournées sur 5.".
    if (stopped())
        count = Text::tr("Rotation arrêtée : %1").arg(count);
    lines.append(count);
    if (failed.size() == 1)
        lines.append(Text::tr("1 photo n'a pas pu être tournée :"));
    else if (failed.size() > 1)
        lines.append(Text::tr("%1 photos n'ont pas pu être tournées :").arg(failed.size()));
    // The failure messages follow their heading, one per line.
    lines.append(failed);
    return lines.join(u'\n');
}

} // namespace vizaro
