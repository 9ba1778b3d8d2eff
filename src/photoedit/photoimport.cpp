#include "photoedit/photoimport.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/phonecodecs.h"
#include "photoedit/editmessages.h"
#include "photoedit/jpegturn.h"
#include "photoedit/photofolderrules.h"
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"
#include "roster/textrules.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace vizaro {

namespace {

constexpr int kConvertedJpegQuality = 92;

// What a source holds, by its content.
enum class Content { Jpeg, Png, Phone };

Content contentOf(const QByteArray& bytes) {
    if (phoneFormatOf(bytes) != PhoneFormat::None)
        return Content::Phone;
    return hasPngSignature(bytes) ? Content::Png : Content::Jpeg;
}

// What a file holds, by its bytes (read by its native name); JPEG when it cannot be read (the
// import then says why).
Content contentOfFile(const QString& path) {
    const Result<QByteArray> bytes = codec::readPhotoBytes(path);
    return bytes ? contentOf(*bytes) : Content::Jpeg;
}

QString extensionFor(Content content) {
    return content == Content::Png ? QStringLiteral(".png") : QStringLiteral(".jpg");
}

Failure notImported(const QString& source, const QString& reason) {
    return Failure{
        QStringLiteral("La photo %1 n'a pas pu être importée : %2").arg(quotedPath(source), reason),
        reason};
}

// Writes `bytes` to a hidden file beside `target`, flushed, then gives it the target's name
// without replacing anything.
Result<void> writeNew(const QString& source, const QString& target, const QByteArray& bytes) {
    const QFileInfo info(target);
    const QString hidden = info.dir().filePath(
        QStringLiteral(".vizaro-import-%1-%2").arg(::getpid()).arg(info.fileName()));
    QFile file(QString::fromLocal8Bit(toNativePath(hidden)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return notImported(source, file.errorString());
    const bool written =
        file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written) {
        file.remove();
        return notImported(source, QStringLiteral("écriture impossible dans le dossier"));
    }
    if (renameWithoutReplacing(toNativePath(hidden), toNativePath(target)) != 0) {
        const int error = errno;
        file.remove();
        return notImported(source, QString::fromLocal8Bit(strerror(error)));
    }
    return {};
}

// The photo in `bytes` decoded upright and encoded again as a JPEG without tags.
Result<QByteArray> uprightJpegOf(const QByteArray& bytes, const QString& source) {
    const Result<QImage> picture = decodePhotoData(bytes, source);
    if (!picture)
        return notImported(source, picture.error().message);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const QImage flat = flattenOnto(*picture, Qt::white);
    if (const Result<void> encoded = encodeJpeg(flat, out, kConvertedJpegQuality); !encoded)
        return notImported(source, encoded.error().message);
    return out.data();
}

} // namespace

bool isImportablePhotoName(QStringView fileName) {
    const QStringView extension = extensionOf(fileName);
    for (const char16_t* known : {u".jpg", u".jpeg", u".png", u".heic", u".heif", u".webp"})
        if (extension.compare(QStringView(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int countPhonePhotos(const QString& folder) {
    int count = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QStringView extension = extensionOf(name);
        for (const char16_t* phone : {u".heic", u".heif", u".webp"})
            if (extension.compare(QStringView(phone), Qt::CaseInsensitive) == 0)
                ++count;
    }
    return count;
}

Result<QStringList> importSources(const QStringList& arguments) {
    QStringList sources;
    for (const QString& argument : arguments) {
        const QFileInfo info(argument);
        if (info.isFile()) {
            sources.append(argument);
        } else if (info.isDir()) {
            QStringList names;
            for (const QString& name : QDir(argument).entryList(QDir::Files | QDir::Hidden))
                if (isImportablePhotoName(name))
                    names.append(name);
            sortNatural(names);
            for (const QString& name : names)
                sources.append(QDir(argument).filePath(name));
        } else {
            return Failure{QStringLiteral("« %1 » n'est ni une photo ni un dossier.").arg(argument),
                           {}};
        }
    }
    return sources;
}

QStringList inTakingOrder(const QStringList& sources) {
    struct Taken {
        QString path;
        std::optional<QDateTime> exif;
        qint64 modified;
    };
    std::vector<Taken> taken;
    for (const QString& path : sources) {
        const Result<QByteArray> bytes = codec::readPhotoBytes(path);
        taken.push_back({path, bytes ? photoTakenAt(*bytes) : std::nullopt,
                         QFileInfo(path).lastModified().toMSecsSinceEpoch()});
    }
    std::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) {
        if (a.exif.has_value() != b.exif.has_value())
            return a.exif.has_value();
        if (a.exif && *a.exif != *b.exif)
            return *a.exif < *b.exif;
        if (a.modified != b.modified)
            return a.modified < b.modified;
        return naturalCompare(QFileInfo(a.path).fileName(), QFileInfo(b.path).fileName()) < 0;
    });
    QStringList ordered;
    for (const Taken& photo : taken)
        ordered.append(photo.path);
    return ordered;
}

QString importedPhotoName(const QString& name, const QString& firstName) {
    QString photoName = (name.trimmed() + u' ' + firstName.trimmed()).trimmed();
    photoName.replace(u'/', u'_');
    return photoName.isEmpty() ? QStringLiteral("_") : photoName;
}

QList<ImportStep> planImport(const QStringList& sources, const QString& folder,
                             const QStringList& names) {
    const QDir target(folder);
    QSet<QString> used;
    QList<ImportStep> steps;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString& source = sources.at(i);
        const QString base =
            i < names.size() ? names.at(i) : baseNameOf(QFileInfo(source).fileName()).toString();
        const QString extension = extensionFor(contentOfFile(source));
        QString name = base + extension;
        for (int n = 2;
             used.contains(name.toCaseFolded()) || QFileInfo::exists(target.filePath(name)) ||
             QFileInfo(target.filePath(name)).isSymLink();
             ++n)
            name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
        used.insert(name.toCaseFolded());
        steps.append({source, target.filePath(name)});
    }
    return steps;
}

Result<ImportMethod> importPhoto(const ImportStep& step) {
    const Result<QByteArray> bytes = codec::readPhotoBytes(step.source);
    if (!bytes)
        return notImported(step.source, bytes.error().message);
    ImportMethod method = ImportMethod::Copied;
    QByteArray written = *bytes;
    switch (contentOf(*bytes)) {
    case Content::Png:
        break;
    case Content::Phone: {
        const Result<QByteArray> jpeg = uprightJpegOf(*bytes, step.source);
        if (!jpeg)
            return jpeg.error();
        written = *jpeg;
        method = ImportMethod::Converted;
        break;
    }
    case Content::Jpeg: {
        const int orientation = exifOrientation(*bytes);
        if (orientation == kOrientationUpright)
            break;
        const Result<QSize> size = photoDataSize(*bytes, step.source);
        if (!size)
            return notImported(step.source, size.error().message);
        const QRect whole(QPoint(0, 0), *size);
        if (losslessCropFrame(*bytes, whole, orientation) == whole) {
            if (const Result<QByteArray> turned = cropJpegLosslessly(*bytes, whole, orientation)) {
                written = *turned;
                method = ImportMethod::Turned;
                break;
            }
        }
        const Result<QByteArray> jpeg = uprightJpegOf(*bytes, step.source);
        if (!jpeg)
            return jpeg.error();
        written = *jpeg;
        method = ImportMethod::Reencoded;
        break;
    }
    }
    if (const Result<void> done = writeNew(step.source, step.target, written); !done)
        return done.error();
    return method;
}

} // namespace vizaro
