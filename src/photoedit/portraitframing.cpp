/*
 * Plans and carries out the framing of a portrait on its face. planFraming works on bytes already
 * in memory: it reads the size and the faces, then chooses a frame. framePhotoFile reads the file
 * once, plans, and cuts only when the plan is Framed, handing the same bytes to the cut so the
 * photo is read only once. Each cut goes through editPhotoBytes or editPhotoFile, and its
 * EditMethod is reduced to a lossless flag. FramingReport takes one outcome per photo and builds a
 * multi-line summary of the batch.
 */
#include "photoedit/portraitframing.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "board/photoheader.h"
#include "photoedit/editmessages.h"
#include "photoedit/jpegturn.h"
#include "photoedit/photoedit.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframe.h"
#include "roster/nativenames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vizaro {

namespace {
// Declares tr() under the PortraitFraming context for the messages below.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PortraitFraming)
};
} // namespace

Result<PhotoFraming> planFraming(FaceFinder& finder, const QByteArray& bytes, const QString& path,
                                 double cropRatio) {
    // The size is read first, so every plan, even one with no face, carries the whole photo as its
    // frame.
    const Result<QSize> size = photoDataSize(bytes, path);
    if (!size)
        return size.error();
    const Result<FoundFaces> faces = finder.find(bytes, path);
    if (!faces)
        return faces.error();
    PhotoFraming plan;
    plan.frame = QRect(QPoint(0, 0), *size);
    // With no face the kind stays NoFace and the frame stays the whole photo.
    if (!faces->face)
        return plan;
    // Any rival stops the framing, however sure the main face is: the photo is reported as
    // SeveralFaces rather than framed on a guess.
    if (!faces->rivals.isEmpty()) {
        plan.kind = PhotoFraming::Kind::SeveralFaces;
        return plan;
    }
    const PortraitFrame framed = portraitFrame(*faces->face, *size, cropRatio);
    plan.tight = framed.tight;
    if (framed.leaveAsIs()) {
        plan.kind = PhotoFraming::Kind::LeftAsIs;
        return plan;
    }
    plan.kind = PhotoFraming::Kind::Framed;
    plan.frame = framed.frame;
    // A PNG has no block grid. For other photos losslessCropFrame may move the frame onto the
    // grid; it is given the EXIF orientation because the frame is in upright pixels. The plan is
    // marked lossless only when it does.
    if (!hasPngSignature(bytes)) {
        if (const std::optional<QRect> onGrid =
                losslessCropFrame(bytes, framed.frame, exifOrientation(bytes))) {
            plan.frame = *onGrid;
            plan.lossless = true;
        }
    }
    return plan;
}

Result<PhotoFraming, FramingFailure> framePhotoFile(FaceFinder& finder, const QString& path,
                                                    double cropRatio) {
    // A failure to read or plan carries written = false, since the photo was never touched.
    const Result<QByteArray> bytes = codec::readPhotoBytes(path);
    if (!bytes)
        return FramingFailure{bytes.error(), false};
    Result<PhotoFraming> plan = planFraming(finder, *bytes, path, cropRatio);
    if (!plan)
        return FramingFailure{plan.error(), false};
    // NoFace, SeveralFaces and LeftAsIs plans return without writing anything.
    if (plan->kind != PhotoFraming::Kind::Framed)
        return *plan;
    // The bytes already read are cut, so the plan and the cut see the same content. A failure here
    // carries written = true: the photo was read but could not be written back.
    const Result<bool> cut = cutPhotoToFrame(path, *bytes, plan->frame);
    if (!cut)
        return FramingFailure{cut.error(), true};
    // The flag reported is the method the edit actually used, which replaces the plan's guess.
    plan->lossless = *cut;
    return *plan;
}

// Differs from cutPhotoFileToFrame only in the bytes' source: here the caller's copy, there the
// file read by editPhotoFile.
Result<bool> cutPhotoToFrame(const QString& path, const QByteArray& bytes, QRect frame) {
    const Result<EditMethod, EditFailure> cut = editPhotoBytes(path, bytes, PhotoEdit::cut(frame));
    if (!cut)
        return Failure(cut.error());
    return *cut == EditMethod::Lossless;
}

Result<bool> cutPhotoFileToFrame(const QString& path, QRect frame) {
    const Result<EditMethod, EditFailure> cut = editPhotoFile(path, PhotoEdit::cut(frame));
    if (!cut)
        return Failure(cut.error());
    return *cut == EditMethod::Lossless;
}

// A failure is recorded only by its message. Photos with no face or several faces are listed by
// name and return early, so they are never listed as tight; only LeftAsIs and Framed reach the
// tight check.
void FramingReport::add(const QString& path, const Result<PhotoFraming, FramingFailure>& outcome) {
    const QString name = displayName(QFileInfo(path).fileName());
    if (!outcome) {
        failed.append(outcome.error().message);
        return;
    }
    switch (outcome->kind) {
    case PhotoFraming::Kind::NoFace:
        withoutFace.append(name);
        return;
    case PhotoFraming::Kind::SeveralFaces:
        severalFaces.append(name);
        return;
    case PhotoFraming::Kind::LeftAsIs:
        ++leftAsIs;
        break;
    case PhotoFraming::Kind::Framed:
        ++framed;
        break;
    }
    if (outcome->tight)
        tight.append(name);
}

// Lines come in a fixed order: framed count, left as is, tight, no face, several faces, failures,
// then the stop notice. The framed line is always present, even at zero.
QString FramingReport::summary() const {
    QStringList lines;
    lines.append(framed == 0   ? Text::tr("Aucune photo n'a été cadrée.")
                 : framed == 1 ? Text::tr("1 photo cadrée.")
                               : Text::tr("%1 photos cadrées.").arg(framed));
    if (leftAsIs == 1)
        lines.append(Text::tr("1 photo déjà cadrée, laissée telle quelle."));
    else if (leftAsIs > 1)
        lines.append(Text::tr("%1 photos déjà cadrées, laissées telles quelles.").arg(leftAsIs));
    const QString joined = QStringLiteral(", ");
    if (tight.size() == 1)
        lines.append(Text::tr("Serrée (visage trop près des bords) : %1").arg(tight.first()));
    else if (tight.size() > 1)
        lines.append(
            Text::tr("Serrées (visages trop près des bords) : %1").arg(tight.join(joined)));
    if (withoutFace.size() == 1)
        lines.append(Text::tr("Aucun visage trouvé, photo laissée telle quelle : %1")
                         .arg(withoutFace.first()));
    else if (withoutFace.size() > 1)
        lines.append(Text::tr("Aucun visage trouvé, photos laissées telles quelles : %1")
                         .arg(withoutFace.join(joined)));
    if (severalFaces.size() == 1)
        lines.append(Text::tr("Plusieurs visages, photo laissée telle quelle : %1")
                         .arg(severalFaces.first()));
    else if (severalFaces.size() > 1)
        lines.append(Text::tr("Plusieurs visages, photos laissées telles quelles : %1")
                         .arg(severalFaces.join(joined)));
    lines.append(failed);
    // notReached is set by the caller, and add never changes it.
    if (notReached == 1)
        lines.append(Text::tr("Cadrage arrêté : 1 photo n'a pas été traitée."));
    else if (notReached > 1)
        lines.append(
            Text::tr("Cadrage arrêté : %1 photos n'ont pas été traitées.").arg(notReached));
    return lines.join(u'\n');
}

} // namespace vizaro
