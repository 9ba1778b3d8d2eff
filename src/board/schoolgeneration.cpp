/*
 * Splits a roster into classes and turns each class into its own board. groupRowsByClass buckets
 * the rows, and planSchool gives each class its title and photo folder through classBoardSettings,
 * plans it and refuses classes that cannot be made. generateSchool then draws the accepted boards
 * in order. Output takes one of three ways: a vector print PDF built with PrintBoardBook when a
 * paper size is given, a PDF of JPEG pages when the output path is a PDF, or else one image file
 * per class beside the output. The unpairedLines overloads and the line helpers turn plan results
 * into report lines prefixed by class name.
 */
#include "board/schoolgeneration.h"

#include "board/boardoutput.h"
#include "board/codecfile.h"
#include "board/imagecodecs.h"
#include "board/jpeg2pdf.h"
#include "board/outputguard.h"
#include "roster/nativenames.h"
#include "roster/naturalorder.h"
#include "roster/textrules.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace vizaro {

namespace {

// Gives this file's helpers tr() under the SchoolGeneration translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(SchoolGeneration)
};

// The class of the rows without one: the name its board, its bookmark, its files and its photo
// sub-folder go by. A folder's name on disk, the same whatever the interface's language.
QString noClassName() {
    return QStringLiteral("Sans classe");
}

// Wraps a user message and an optional detail as a failure that also carries the kind of refusal,
// so callers can tell the cases apart.
GenerationFailure refused(Refusal refusal, const QString& message, const QString& detail = {}) {
    return GenerationFailure{{message, detail}, refusal};
}

// The class's photo folder: its sub-folder of the photo folder when there is one, else the
// photo folder itself (then only pairing by name can tell whose photos are whose).
QString classPhotoFolder(const QString& photoFolder, const QString& className) {
    // A sub-folder named exactly as the class wins; a plain file of that name, or no entry at all,
    // falls back to the shared folder.
    const QString sub = QDir(photoFolder).filePath(className);
    return QFileInfo(sub).isDir() ? sub : photoFolder;
}

// A line about a class: its name, then `text`.
QString classLine(const QString& className, const QString& text) {
    //: A class, then what concerns it: why it cannot be made, or one of its photos.
    return Text::tr("%1 : %2").arg(className, text);
}

// The text of a refused class: its name, then why (the messages' line breaks kept apart).
QString classRefusal(const QString& className, const QString& message) {
    QString why = message;
    why.replace(u'\r', u' ');
    // simplified() collapses every run of whitespace, line feeds included, into one space, so
    // "a\r\nb" becomes "a b" and the refusal stays on one line.
    return classLine(className, why.simplified());
}

} // namespace

QList<SchoolClass> groupRowsByClass(const QList<QStringList>& rows, int column) {
    // indexOf maps each class name to its position in `classes`, in the order names are first met;
    // rows with the same trimmed name land in one class and keep their roster order.
    QHash<QString, int> indexOf;
    QList<SchoolClass> classes;
    const QString noClass = noClassName();
    for (const QStringList& fields : rows) {
        QString name = trimLowCodes(rowField(fields, column));
        // A blank or missing class field puts the row in the noClassName class, which is then
        // sorted with the others like any name.
        if (name.isEmpty())
            name = noClass;
        auto found = indexOf.constFind(name);
        if (found == indexOf.constEnd()) {
            found = indexOf.insert(name, int(classes.size()));
            classes.append(SchoolClass{name, {}});
        }
        classes[*found].rows.append(fields);
    }
    QStringList names;
    for (const SchoolClass& schoolClass : classes)
        names.append(schoolClass.name);
    // Names are unique here because the hash merged duplicates, so the lookup through indexOf
    // finds each class exactly once.
    sortNatural(names);
    QList<SchoolClass> sorted;
    for (const QString& name : names)
        sorted.append(classes.at(indexOf.value(name)));
    return sorted;
}

QString classTitle(const QString& title, const QString& className) {
    const QString given = trimLowCodes(title);
    // With title "Trombinoscope" and class "CM1" the board is titled "Trombinoscope – CM1"; a
    // blank title leaves just "CM1".
    return given.isEmpty() ? className : given + QStringLiteral(" – ") + className;
}

QString classFileNamePart(const QString& className) {
    QString part = className;
    // A slash would make a sub-folder and control characters are unfit in file names, so each
    // becomes '_': "3/A" gives "3_A".
    for (QChar& c : part)
        if (c == u'/' || c.category() == QChar::Other_Control)
            c = u'_';
    // An empty part, or one naming the current or parent folder, would not make a file of its own,
    // so it becomes a single underscore.
    if (part.isEmpty() || part == u"." || part == u"..")
        return QStringLiteral("_");
    return part;
}

QString classOutputPath(const QString& outputPath, const QString& className) {
    const QFileInfo output(outputPath);
    const QString name = output.fileName();
    const QString extension = extensionOf(name).toString();
    // The class part goes between the name's base and the extension that extensionOf finds, in the
    // output's own folder.
    const QString base = name.left(name.size() - extension.size());
    return output.dir().filePath(base + QStringLiteral(" - ") + classFileNamePart(className) +
                                 extension);
}

BoardSettings classBoardSettings(const BoardSettings& settings, const QString& className) {
    // Everything but the title and the photo folder is shared by all classes.
    BoardSettings board = settings;
    board.Title = classTitle(settings.Title, className);
    board.PhotoFolder = classPhotoFolder(settings.PhotoFolder, className);
    return board;
}

SchoolPlan planSchool(const BoardSettings& settings, const QList<SchoolClass>& classes) {
    SchoolPlan school;
    school.settings = settings;
    for (const SchoolClass& schoolClass : classes) {
        SchoolBoard board{schoolClass, classBoardSettings(settings, schoolClass.name), {}};
        // The class folder fell back to the shared one; without pairing by name the class would
        // take the whole folder's photos, so only this class is refused and the others go on.
        if (board.settings.PhotoFolder == settings.PhotoFolder && !settings.PairByName) {
            school.refused.append(classRefusal(
                schoolClass.name,
                Text::tr("le dossier des photos n'a pas de sous-dossier « %1 » ; pour "
                         "prendre les photos du dossier lui-même, associez-les par nom.")
                    .arg(schoolClass.name)));
            continue;
        }
        // A failed plan refuses only this class; its message becomes one line of school.refused.
        const auto plan = planGeneration(board.settings, schoolClass.rows);
        if (!plan) {
            school.refused.append(classRefusal(schoolClass.name, plan.error().message));
            continue;
        }
        const int count = int(plan->photoFiles.size());
        // A class with photos but no grid that fits them cannot be drawn; a class with no photos
        // still passes with an empty grid.
        if (layoutBoard(board.settings, count, plan->ratio).grid.isEmpty() && count > 0) {
            school.refused.append(classRefusal(schoolClass.name, kEmptyGridMessage));
            continue;
        }
        board.plan = *plan;
        school.boards.append(board);
    }
    // The photos of the shared folder that no class took, once.
    QSet<QString> taken;
    QStringList shared;
    // Only boards drawing from the shared folder take part: what they paired goes into `taken`,
    // and their own photos-without-person list is emptied so those photos are reported at school
    // level, not per class.
    for (SchoolBoard& board : school.boards) {
        if (board.settings.PhotoFolder != settings.PhotoFolder)
            continue;
        for (const QString& photo : board.plan.photoFiles)
            taken.insert(photo);
        shared = board.plan.photosWithoutPerson + listedPhotos(board.plan);
        board.plan.photosWithoutPerson.clear();
    }
    // Sorting before removeDuplicates keeps a natural order, and any photo some class paired is
    // left out of the school's unpaired list.
    sortNatural(shared);
    shared.removeDuplicates();
    for (const QString& photo : shared)
        if (!taken.contains(photo))
            school.photosWithoutPerson.append(photo);
    return school;
}

QString withoutPhotoLine(const QString& person, const QString& className) {
    // An empty class name drops the class prefix, as for a single board.
    return className.isEmpty() ? Text::tr("Sans photo : %1").arg(person)
                               : Text::tr("%1 : sans photo : %2").arg(className, person);
}

QString withoutPersonLine(const QString& photo, const QString& className) {
    const QString name = displayName(photo);
    return className.isEmpty() ? Text::tr("Photo sans personne : %1").arg(name)
                               : Text::tr("%1 : photo sans personne : %2").arg(className, name);
}

QStringList unpairedLines(const GenerationPlan& plan, const QString& className) {
    // People without photo come first, then photos without person.
    QStringList lines;
    for (const QString& person : plan.peopleWithoutPhoto)
        lines.append(withoutPhotoLine(person, className));
    for (const QString& photo : plan.photosWithoutPerson)
        lines.append(withoutPersonLine(photo, className));
    return lines;
}

QStringList unpairedLines(const SchoolPlan& school) {
    // All classes' missing photos come first, then every class's photos without person, then the
    // shared folder's leftovers, which carry no class name.
    QStringList lines;
    for (const SchoolBoard& board : school.boards)
        for (const QString& person : board.plan.peopleWithoutPhoto)
            lines.append(withoutPhotoLine(person, board.schoolClass.name));
    for (const SchoolBoard& board : school.boards)
        for (const QString& photo : board.plan.photosWithoutPerson)
            lines.append(withoutPersonLine(photo, board.schoolClass.name));
    for (const QString& photo : school.photosWithoutPerson)
        lines.append(withoutPersonLine(photo));
    return lines;
}

Result<SchoolReport, GenerationFailure> generateSchool(const SchoolPlan& plan,
                                                       const QString& outputPath, bool copies,
                                                       const WorkControl& control,
                                                       std::optional<PaperSize> printPaper) {
    // A print paper always means a single PDF, whatever the output path's extension; image output
    // gives each class its own file from classOutputPath.
    const bool pdf = printPaper || outputFormatFor(outputPath) == OutputFormat::Pdf;
    const auto outputOf = [&](const SchoolBoard& board) {
        return pdf ? outputPath : classOutputPath(outputPath, board.schoolClass.name);
    };
    // Checked before anything is written: if an output path is one of a class's listed photos, the
    // whole run is refused rather than overwrite that photo.
    for (const SchoolBoard& board : plan.boards)
        if (PhotoFileSet(board.settings.PhotoFolder, listedPhotos(board.plan))
                .contains(outputOf(board)))
            return refused(Refusal::OutputIsPhoto, kOutputIsPhotoMessage);

    // Copies go into a Copies folder beside the output, one sub-folder per class named by
    // classFileNamePart.
    const QDir copiesRoot(QFileInfo(outputPath).absoluteDir().filePath(QStringLiteral("Copies")));
    std::optional<JpegPdfBook> book;
    std::optional<PrintBoardBook> print;
    if (printPaper)
        print.emplace(*printPaper, plan.settings.Orientation == PageOrientation::Landscape,
                      trimLowCodes(plan.settings.Title));
    else if (pdf)
        book.emplace(outputPath);
    QStringList bookmarks;
    int total = 0;
    // total counts rows, one cell each, across all classes: the range the caller's progress is
    // given.
    for (const SchoolBoard& board : plan.boards)
        total += int(board.schoolClass.rows.size());
    int before = 0; // the cells of the classes done
    WorkControl classControl;
    classControl.isCancelled = control.isCancelled;
    // Each class's progress is shifted by the rows of classes done: with classes of 20 and 25
    // rows, 5 cells into the second reports 25 of 45; `before` is captured by reference so each
    // class sees its own offset.
    if (control.progress)
        classControl.progress = [&](int done, int) { control.progress(before + done, total); };
    SchoolReport report;
    for (const SchoolBoard& board : plan.boards) {
        const QString& name = board.schoolClass.name;
        if (print) {
            const auto added =
                print->addBoard(board.settings, board.plan, board.schoolClass.rows,
                                copiesRoot.filePath(classFileNamePart(name)), copies, classControl);
            // before moves on even when the class failed, since the failure returns at once.
            before += int(board.schoolClass.rows.size());
            if (!added)
                return added.error();
            report.copiesWritten += added->copiesWritten;
            report.copiesSkipped += added->copiesSkipped;
            for (const QString& photo : added->unreadablePhotos)
                report.unreadablePhotos.append(classLine(name, photo));
            // The bookmarks must match the PDF's pages one for one, else withPageBookmarks fails
            // and the save is refused.
            bookmarks.append(name);
            ++report.classesWritten;
            continue;
        }
        const auto drawn =
            drawBoard(board.settings, board.plan, board.schoolClass.rows,
                      copiesRoot.filePath(classFileNamePart(name)), copies, classControl);
        before += int(board.schoolClass.rows.size());
        if (!drawn)
            return drawn.error();
        report.copiesWritten += drawn->report.copiesWritten;
        report.copiesSkipped += drawn->report.copiesSkipped;
        for (const QString& photo : drawn->report.unreadablePhotos)
            report.unreadablePhotos.append(classLine(name, photo));
        Result<void> saved;
        // The board page is encoded to JPEG in memory and added as one PDF page titled by the
        // class.
        if (book) {
            QBuffer jpeg;
            jpeg.open(QIODevice::WriteOnly);
            saved = encodeJpeg(drawn->page, jpeg, kBoardJpegQuality);
            if (saved) {
                const PdfWriteResult added = book->addPage(jpeg.data(), name);
                if (!added)
                    saved = Failure{added.error().message, {}};
            }
        } else {
            // Each class's image goes to its own file, listed in report.outputs only once it is
            // saved.
            saved = saveBoardPage(drawn->page, outputOf(board));
            if (saved)
                report.outputs.append(outputOf(board));
        }
        // A save failure stops the run; the refusal's detail is the underlying error's message.
        if (!saved)
            return refused(Refusal::SavingFailed, kSavingErrorMessage, saved.error().message);
        ++report.classesWritten;
    }
    // The print PDF is written only once all classes are drawn: finished, bookmarked, then saved
    // atomically, with an error at any step becoming the same saving refusal.
    if (print) {
        Result<QByteArray> bytes = print->finish();
        if (bytes)
            bytes = withPageBookmarks(*bytes, bookmarks);
        const Result<void> saved =
            bytes ? codec::saveBytesAtomically(outputPath, *bytes) : Result<void>(bytes.error());
        if (!saved)
            return refused(Refusal::SavingFailed, kSavingErrorMessage, saved.error().message);
        report.outputs.append(outputPath);
    }
    // The JPEG book is finished last, and its single PDF path is recorded as the one output.
    if (book) {
        if (const PdfWriteResult finished = book->finish(); !finished)
            return refused(Refusal::SavingFailed, kSavingErrorMessage, finished.error().message);
        report.outputs.append(outputPath);
    }
    return report;
}

} // namespace vizaro
