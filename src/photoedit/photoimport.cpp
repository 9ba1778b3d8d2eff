/*
 * Plans and carries out the import of photos into a class folder. importSources expands the
 * arguments into files, inTakingOrder sorts them by taking date, importedPhotoName and planImport
 * choose each target name, and importPhoto writes one step through the shared editor as an import
 * edit, mapping its EditMethod and EditFailure onto the import's own result. planImport only
 * checks names against the folder and its earlier steps; nothing is reserved on disk until
 * importPhoto writes.
 */
#include "photoedit/photoimport.h"

#include "board/codecfile.h"
#include "board/exiforientation.h"
#include "board/imagecodecs.h"
#include "board/jpegmetadata.h"
#include "board/phonecodecs.h"
#include "board/photoheader.h"
#include "photoedit/editmessages.h"
#include "photoedit/photoedit.h"
#include "photoedit/photofolderrules.h"
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/photofiles.h"
#include "roster/textrules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PhotoImport)
};

// What a file holds, by its first bytes.
PhotoFormat formatOfFile(const QString& path) {
    // Only the file's first bytes are read, enough to tell its format.
    return photoFormatOf(codec::readPhotoHead(path));
}

// The time the file at `path` was last changed, in milliseconds; 0 when it cannot be told.
qint64 modifiedAt(const QString& path) {
    struct stat status {};
    if (::stat(toNativePath(path).constData(), &status) != 0)
        return 0;
    // Seconds and nanoseconds as milliseconds: 12 s and 345 678 901 ns give 12 345.
    return qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000;
}

// True when something, even a dangling link, has the name `path`.
bool isTaken(const QString& path) {
    struct stat status {};
    // lstat does not follow links, so a link whose target is gone still takes the name and
    // planImport steps over it.
    return ::lstat(toNativePath(path).constData(), &status) == 0;
}

// ".jpg" but for a PNG: a HEIF or WebP becomes a JPEG, and a file that cannot be read is taken
// for a JPEG (the import then says why).
QString extensionFor(PhotoFormat format) {
    return format == PhotoFormat::Png ? QStringLiteral(".png") : QStringLiteral(".jpg");
}

// `written` when the photo was read but its new file could not be written.
ImportFailure notImported(const QString& source, const QString& reason, bool written = false) {
    return ImportFailure{
        {Text::tr("La photo %1 n'a pas pu être importée : %2").arg(quotedPath(source), reason),
         reason},
        written};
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
    for (const QString& name : listRegularFiles(folder)) {
        const QStringView extension = extensionOf(name);
        // An extension matches at most one of the three, so each file counts once; only the name
        // decides, the content is not read.
        for (const char16_t* phone : {u".heic", u".heif", u".webp"})
            if (extension.compare(QStringView(phone), Qt::CaseInsensitive) == 0)
                ++count;
    }
    return count;
}

Result<QStringList> importSources(const QStringList& arguments) {
    QStringList sources;
    for (const QString& argument : arguments) {
        struct stat status {};
        // stat follows links, so a link counts as what it points to; a missing name fails like any
        // other non-file.
        const bool found = ::stat(toNativePath(argument).constData(), &status) == 0;
        if (found && S_ISREG(status.st_mode)) {
            sources.append(argument);
        } else if (found && S_ISDIR(status.st_mode)) {
            QStringList names;
            for (const QString& name : listRegularFiles(argument))
                if (isImportablePhotoName(name))
                    names.append(name);
            // Only a folder's names are sorted; files given as arguments keep their place in the
            // list.
            sortNatural(names);
            for (const QString& name : names)
                sources.append(QDir(argument).filePath(name));
        } else {
            // One bad argument fails the whole list; nothing found before it is returned.
            return Failure{
                Text::tr("« %1 » n'est ni une photo ni un dossier.").arg(displayName(argument)),
                {}};
        }
    }
    return sources;
}

Result<void> makeFolderWithParents(const QString& folder) {
    const QByteArray native = toNativePath(folder);
    const auto failed = [&folder](const QString& reason) {
        return Failure{
            Text::tr("Le dossier %1 n'a pas pu être créé : %2.").arg(quotedPath(folder), reason),
            reason};
    };
    if (native.isEmpty())
        return failed(systemReason(ENOENT));
    // Each prefix ending before a '/' is made, then the whole path: "/a/b" makes "/a" then "/a/b";
    // starting at 1 skips the empty prefix before a leading '/'.
    for (qsizetype end = 1; end <= native.size(); ++end) {
        if (end < native.size() && native.at(end) != '/')
            continue;
        // EEXIST is ignored here because a file of that name also gives it; the stat below tells
        // the two apart.
        if (::mkdir(native.left(end).constData(), 0777) != 0 && errno != EEXIST)
            return failed(systemReason(errno));
    }
    struct stat status {};
    if (::stat(native.constData(), &status) != 0)
        return failed(systemReason(errno));
    if (!S_ISDIR(status.st_mode))
        return failed(systemReason(ENOTDIR));
    return {};
}

QStringList inTakingOrder(const QStringList& sources) {
    struct Taken {
        QString path;
        std::optional<QDateTime> exif;
        qint64 modified;
    };
    std::vector<Taken> taken;
    for (const QString& path : sources) {
        // A JPEG's or PNG's date is in its head; a HEIF or WebP may keep it at its end.
        QByteArray bytes = codec::readPhotoHead(path);
        if (isPhoneFormat(photoFormatOf(bytes))) {
            const Result<QByteArray> whole = codec::readPhotoBytes(path);
            bytes = whole ? *whole : QByteArray();
        }
        taken.push_back({path, photoTakenAt(bytes), modifiedAt(path)});
    }
    std::stable_sort(taken.begin(), taken.end(), [](const Taken& a, const Taken& b) {
        // Dated photos come first; equal dates fall through to the modification time, then the
        // name, and stable_sort keeps the sources' order for names that compare equal.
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
    // The outer trim removes the space left when a part is empty: "Dupont" and "" give "Dupont";
    // both empty give "", hence "_".
    QString photoName = (name.trimmed() + u' ' + firstName.trimmed()).trimmed();
    photoName.replace(u'/', u'_');
    return photoName.isEmpty() ? QStringLiteral("_") : photoName;
}

QList<ImportStep> planImport(const QStringList& sources, const QString& folder,
                             const QStringList& names) {
    const QDir target(folder);
    // Names that differ only in case are one name on a memory card or a shared folder: those of
    // the folder's files are taken whatever their case.
    QSet<QString> used;
    for (const QString& present : listRegularFiles(folder))
        used.insert(present.toCaseFolded());
    QList<ImportStep> steps;
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString& source = sources.at(i);
        const QString base =
            i < names.size() ? names.at(i) : baseNameOf(QFileInfo(source).fileName()).toString();
        // The extension follows the content, not the name: a PNG named .jpg gets .png.
        const QString extension = extensionFor(formatOfFile(source));
        QString name = base + extension;
        // Names are case-folded against the folder's files and earlier steps, and isTaken also
        // asks the disk: with "Dupont Jean.jpg" taken the step gets "Dupont Jean (2).jpg", then "
        // (3)".
        for (int n = 2; used.contains(name.toCaseFolded()) || isTaken(target.filePath(name)); ++n)
            name = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
        // Recording the chosen name keeps a later source with the same base from being given it
        // too.
        used.insert(name.toCaseFolded());
        steps.append({source, target.filePath(name)});
    }
    return steps;
}

Result<ImportMethod, ImportFailure> importPhoto(const ImportStep& step) {
    const Result<EditMethod, EditFailure> imported =
        editPhotoFile(step.source, PhotoEdit::importAs(step.target));
    if (!imported)
        return notImported(step.source, imported.error().message,
                           imported.error().step == EditFailure::Step::Write);
    switch (*imported) {
    case EditMethod::Copied:
        return ImportMethod::Copied;
    case EditMethod::Lossless:
        return ImportMethod::Turned;
    case EditMethod::Reencoded:
        return ImportMethod::Reencoded;
    case EditMethod::Converted:
        // Converted breaks out so the return after the switch covers it and every path returns.
        break;
    }
    return ImportMethod::Converted;
}

} // namespace vizaro
