#pragma once
// A whole school in one run: the selected rows grouped by a roster column (the class), one board
// per class, in natural order of the classes. The photos of a class come from the sub-folder of
// the photo folder named after it, or from the photo folder itself when the photos are paired by
// name. A .pdf output holds one page per class with a bookmark each; .png, .jpg and .bmp outputs
// are one file per class beside the output. No widget; any thread.
#include "board/boardgeneration.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vizaro {

struct SchoolClass {
    QString name;            // the column's value, trimmed
    QList<QStringList> rows; // its rows, in the order given
};

// The rows grouped by the value of `column` (0-based; trimmed), the classes in natural order of
// their values; rows keep their order within a class. Rows without a value form the class
// "Sans classe".
QList<SchoolClass> groupRowsByClass(const QList<QStringList>& rows, int column);

// The title of a class's page: the title, " – " and the class when a title is given (trimmed),
// else the class alone.
QString classTitle(const QString& title, const QString& className);

// The class's name made fit for a file name: every "/" and control character becomes "_", a name
// that is empty, "." or ".." becomes "_".
QString classFileNamePart(const QString& className);

// The file of a class for an image output: "<name> - <class>.<ext>" beside `outputPath`.
QString classOutputPath(const QString& outputPath, const QString& className);

// The settings of a class's board: the class's title, and its photo folder (the sub-folder named
// after the class when there is one, else the photo folder itself).
BoardSettings classBoardSettings(const BoardSettings& settings, const QString& className);

// A class with the settings and plan of its board, ready to draw.
struct SchoolBoard {
    SchoolClass schoolClass;
    BoardSettings settings;
    GenerationPlan plan;
};

// The boards of a school: every class checked as a one-class run would be (ratio, photo count or
// names, grid), before anything is drawn. The classes that cannot be made are in `refused`, each
// message starting with the class's name.
// The classes that take their photos from the photo folder itself share it: a photo one of
// them leaves is another's, so the photos none of them took are listed once, in
// `photosWithoutPerson`, and not in their plans.
struct SchoolPlan {
    BoardSettings settings; // the school's own (its title without a class)
    QList<SchoolBoard> boards;
    QStringList refused;
    QStringList photosWithoutPerson;
};
SchoolPlan planSchool(const BoardSettings& settings, const QList<SchoolClass>& classes);

// Paired by name, who has no photo and which photos no one took, one line each, as every message
// says them: "Sans photo : DUPONT Jean", "Photo sans personne : x.jpg"; in a school, the class
// first for what belongs to one ("5e1 : sans photo : ...", "5e1 : photo sans personne : ...").
QString withoutPhotoLine(const QString& person, const QString& className = {});
QString withoutPersonLine(const QString& photo, const QString& className = {});
// The people of `plan` without a photo, then its photos without a person.
QStringList unpairedLines(const GenerationPlan& plan, const QString& className = {});
// Every class's lines in class order, then the photos of the shared folder no class took.
QStringList unpairedLines(const SchoolPlan& school);

struct SchoolReport {
    int classesWritten = 0;
    int copiesWritten = 0;
    int copiesSkipped = 0;
    QStringList unreadablePhotos; // "class: file"
    QStringList outputs;          // the files written
};

// Draws and saves the boards of `plan` to `outputPath` (see above), the named copies of each
// class in "Copies/<class>" beside it when `copies` is set. `control` reports the cells of the
// whole school (done and total over all its classes, in class order) and may cancel between
// cells (nothing more is written, a PDF not at all). An
// output that would replace one of a class's photos is refused before anything is drawn.
// With `printPaper`, the school is one print PDF on that paper (printpdf.h), a page and a
// bookmark per class, whatever the output's extension.
Result<SchoolReport, GenerationFailure>
generateSchool(const SchoolPlan& plan, const QString& outputPath, bool copies,
               const WorkControl& control = {}, std::optional<PaperSize> printPaper = std::nullopt);

} // namespace vizaro
