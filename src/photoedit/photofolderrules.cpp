/*
 * Carries out the image manager's rules that need no window: name handling, crop-frame geometry,
 * renaming, and reading and cropping photos. Every read goes through decodeEditableData, which
 * tries the program's decoders and falls back on Qt, with the size taken from the header where one
 * is known. Every crop goes through the shared editor (editPhotoFile, editPhotoBytes or
 * replaceWithPicture), so all writes use its one writer.
 */
#include "photoedit/photofolderrules.h"

#include "board/boardsettings.h"
#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "photoedit/editmessages.h"
#include "photoedit/photoedit.h"
#include "roster/nativenames.h"
#include "roster/textrules.h"
#include "roster/writebeside.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vizaro {

namespace {

// Gives tr() the context PhotoFolderRules, the one the header's messages are translated under.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(PhotoFolderRules)
};

constexpr int kCropFrameSide = 200;
constexpr double kMinCropRatio = 0.2;
constexpr double kMaxCropRatio = 5.0;
constexpr double kFallbackCropRatio = 0.75;

} // namespace

Result<QImage> decodeEditableData(const QByteArray& bytes, const QString& path, QSize target) {
    Result<QImage> decoded = decodePhotoData(bytes, path, target);
    if (decoded)
        return decoded;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // setAllocationLimit counts megabytes: four bytes for each of kMaxPixels pixels, so Qt keeps
    // the program's size limit.
    reader.setAllocationLimit(int(kMaxPixels * 4 / (1024 * 1024)));
    QImage image;
    if (!reader.read(&image))
        return decoded.error(); // what our decoders said of it
    return image;
}

bool isManagedPhotoName(QStringView fileName) {
    const QStringView extension = extensionOf(fileName);
    return extension.compare(u".jpg", Qt::CaseInsensitive) == 0 ||
           extension.compare(u".jpeg", Qt::CaseInsensitive) == 0 ||
           extension.compare(u".png", Qt::CaseInsensitive) == 0;
}

QString renamedPhotoName(QStringView oldName, QStringView typedName) {
    const QStringView oldExtension = extensionOf(oldName);
    const QStringView newExtension = extensionOf(typedName);
    // Extensions compare without case, so "a.jpg" typed for "b.JPG" stays "a.jpg"; otherwise the
    // typed extension is cut off and the old one appended: "a.png" for "b.jpg" gives "a.jpg".
    if (oldExtension.compare(newExtension, Qt::CaseInsensitive) == 0)
        return typedName.toString();
    return typedName.first(typedName.size() - newExtension.size()).toString() +
           oldExtension.toString();
}

double cropRatioForCellRatio(const QString& ratioText, bool ignoreFirstName) {
    // The photo fills 80 % (or 90 %) of the cell's height, so the frame is wider by that factor:
    // "1.2" gives 1.5, or about 1.333 without a first name.
    const double ratio = NormalizeDecimalText(ratioText) / (ignoreFirstName ? 0.9 : 0.8);
    if (!std::isfinite(ratio) || ratio < kMinCropRatio || ratio > kMaxCropRatio)
        return kFallbackCropRatio;
    return ratio;
}

QSize cropFrameSize(double cropRatio) {
    // 1.5 gives 200 × 133 (133.33 truncated); 0.75 gives 150 × 200; exactly 1 takes the second
    // branch, 200 × 200.
    if (cropRatio > 1)
        return {kCropFrameSide, int(std::trunc(kCropFrameSide / cropRatio))};
    return {int(std::trunc(kCropFrameSide * cropRatio)), kCropFrameSide};
}

Result<QString> renamePhotoFile(const QString& folder, const QString& oldName,
                                const QString& newName) {
    if (newName.isEmpty() || newName.contains(u'/') || newName == u"." || newName == u"..")
        return Failure{kRenameInvalidMessage.arg(newName), {}};
    // The same name touches nothing on disk and still returns the full path.
    if (newName == oldName)
        return QDir(folder).filePath(oldName);
    const QString from = QDir(folder).filePath(oldName);
    const QString to = QDir(folder).filePath(newName);
    if (renameWithoutReplacing(toNativePath(from), toNativePath(to)) == 0)
        return to;
    // errno is read at once, before systemReason or any other call can change it.
    const int error = errno;
    // Both codes mean the new name is taken, so the message names it.
    if (error == EEXIST || error == ENOTEMPTY)
        return Failure{kRenameExistsMessage.arg(newName), {}};
    return Failure{kRenameFailedMessage.arg(displayName(oldName), systemReason(error)),
                   systemReason(error)};
}

Result<EditablePicture> readEditablePicture(const QString& path, QSize target) {
    const Result<QByteArray> bytes = codec::readPhotoBytes(path);
    if (!bytes)
        return bytes.error();
    return editablePictureOfData(*bytes, path, target);
}

Result<EditablePicture> editablePictureOfData(const QByteArray& bytes, const QString& path,
                                              QSize target) {
    Result<QImage> picture = decodeEditableData(bytes, path, target);
    if (!picture)
        return picture.error();
    // A format only Qt reads is decoded whole: its size is the picture's.
    const Result<QSize> header = photoDataSize(bytes, path);
    const QSize size = header ? *header : picture->size();
    return EditablePicture{std::move(*picture), size};
}

Result<QImage> decodeEditablePicture(const QString& path, QSize target) {
    Result<EditablePicture> read = readEditablePicture(path, target);
    if (!read)
        return read.error();
    return std::move(read->picture);
}

Result<QSize> editablePictureSize(const QString& path) {
    const Result<QByteArray> bytes = codec::readPhotoBytes(path);
    if (!bytes)
        return bytes.error();
    // The header answers without decoding a pixel; only a format the program's decoders do not
    // know is decoded whole.
    if (const Result<QSize> size = photoDataSize(*bytes, path))
        return size;
    const Result<QImage> whole = decodeEditableData(*bytes, path, {});
    if (!whole)
        return whole.error();
    return whole->size();
}

Result<void> cropPhotoFile(const QString& path, QRect source) {
    // lossless false: the part is decoded and encoded again even when it sits on the JPEG block
    // grid.
    const Result<EditMethod, EditFailure> cropped =
        editPhotoFile(path, PhotoEdit::cut(source, /*lossless=*/false));
    if (!cropped)
        return Failure(cropped.error());
    return {};
}

Result<void> cropPhotoData(const QString& path, const QByteArray& bytes, QRect source) {
    const Result<EditMethod, EditFailure> cropped =
        editPhotoBytes(path, bytes, PhotoEdit::cut(source, /*lossless=*/false));
    if (!cropped)
        return Failure(cropped.error());
    return {};
}

Result<void> saveCroppedPhoto(const QString& path, const QImage& crop) {
    // An empty crop is refused before anything is written.
    if (crop.isNull())
        return codec::codecFailure(Text::tr("Le recadrage de %1 est vide.").arg(quotedPath(path)));
    return replaceWithPicture(path, crop, IsPngFile(path));
}

} // namespace vizaro
