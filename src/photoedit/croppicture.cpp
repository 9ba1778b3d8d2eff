/*
 * Reads a photo for the crop viewer in one pass: its bytes, a picture decoded for the viewer's
 * size, a size check and, with a face finder, a proposed frame. Each failure's message names the
 * photo by its file name alone.
 */
#include "photoedit/croppicture.h"

#include "board/codecfile.h"
#include "photoedit/cropgeometry.h"
#include "photoedit/photofolderrules.h"
#include "photoedit/portraitframing.h"
#include "roster/nativenames.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CropPicture)
};

// `message` naming `path` by its file name alone, the quotes kept with the name.
Failure shownReason(const QString& path, QString message) {
    // The message may contain the full path; only the file name is kept, so /classe/Pépin Jean.jpg
    // is shown as Pépin Jean.jpg.
    message.replace(path, displayName(QFileInfo(path).fileName()));
    message.replace(QStringLiteral("« "), QStringLiteral("«\u00A0"))
        .replace(QStringLiteral(" »"), QStringLiteral("\u00A0»"));
    return Failure{message, {}};
}

} // namespace

Result<CropPicture> readCropPicture(const QString& path, QSize target, FaceFinder* finder,
                                    double framingRatio) {
    Result<QByteArray> bytes = codec::readPhotoBytes(path);
    if (!bytes)
        return shownReason(path, bytes.error().message);
    Result<EditablePicture> read = editablePictureOfData(*bytes, path, target);
    if (!read)
        return shownReason(path, read.error().message);
    // A null picture without an error gives a failure with an empty message.
    if (read->picture.isNull())
        return Failure{};
    if (!isCroppableSize(read->size))
        return shownReason(
            path, Text::tr("L'image « %1 » est trop petite pour être recadrée (%2 × %3 pixels).")
                      .arg(path, QString::number(read->size.width()),
                           QString::number(read->size.height())));
    // Reduced only when both sides exceed twice the target: for 800 × 600, a 2000 × 1500 picture
    // becomes 800 × 600, while a 1500 × 1500 one is kept as decoded.
    CropPicture shown{std::move(read->picture), read->size, std::move(*bytes), {}};
    // Smaller pictures are made smooth once here, rather than at every paint.
    if (shown.picture.width() > 2 * target.width() && shown.picture.height() > 2 * target.height())
        shown.picture = shown.picture.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A failed or unframed plan only leaves proposedFrame empty; the photo is still shown.
    if (finder && framingRatio > 0) {
        const Result<PhotoFraming> plan = planFraming(*finder, shown.bytes, path, framingRatio);
        if (plan && plan->kind == PhotoFraming::Kind::Framed)
            shown.proposedFrame = plan->frame;
    }
    return shown;
}

} // namespace vizaro
