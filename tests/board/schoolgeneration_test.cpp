// A whole school in one run: classes from a roster column in natural order, their titles and
// file names, the checks of every class before anything is drawn, the photos of a shared folder
// paired by name, one PDF page per class with its bookmark, one image per class.
#include "board/imagecodecs.h"
#include "board/printpdf.h"
#include "board/schoolgeneration.h"
#include "support/files.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

QStringList classNames(const QList<SchoolClass>& classes) {
    QStringList names;
    for (const SchoolClass& schoolClass : classes)
        names.append(schoolClass.name + u':' + QString::number(schoolClass.rows.size()));
    return names;
}

// The bookmarks' titles of a PDF, in the order written.
QStringList bookmarksOf(const QByteArray& pdf) {
    QStringList titles;
    static const QRegularExpression title(QStringLiteral("/Title <FEFF([0-9A-F]*)>"));
    for (auto match = title.globalMatch(QString::fromLatin1(pdf)); match.hasNext();) {
        const QByteArray utf16 = QByteArray::fromHex(match.next().captured(1).toLatin1());
        QString text;
        for (int i = 0; i + 1 < utf16.size(); i += 2)
            text += QChar(char16_t((uchar(utf16[i]) << 8) | uchar(utf16[i + 1])));
        titles.append(text);
    }
    return titles;
}

} // namespace

TEST(SchoolClasses, GroupedByTheColumnInNaturalOrderRowsKeepingTheirs) {
    const QList<QStringList> rows = {{"A", "x", "5e10"}, {"B", "y", " 5e2 "}, {"C", "z", ""},
                                     {"D", "w", "5e2"},  {"E", "v"},          {"F", "u", "4e1"}};
    const QList<SchoolClass> classes = groupRowsByClass(rows, 2);
    EXPECT_EQ(classNames(classes), (QStringList{"4e1:1", "5e2:2", "5e10:1", "Sans classe:2"}));
    EXPECT_EQ(classes.at(1).rows, (QList<QStringList>{{"B", "y", " 5e2 "}, {"D", "w", "5e2"}}));

    EXPECT_EQ(classTitle(QStringLiteral(" Collège Jean Moulin "), QStringLiteral("5e2")),
              QStringLiteral("Collège Jean Moulin – 5e2"));
    EXPECT_EQ(classTitle(QString(), QStringLiteral("5e2")), QStringLiteral("5e2"));
    EXPECT_EQ(classFileNamePart(QStringLiteral("5e/2\t")), QStringLiteral("5e_2_"));
    EXPECT_EQ(classFileNamePart(QStringLiteral("..")), QStringLiteral("_"));
    EXPECT_EQ(classOutputPath(QStringLiteral("/tmp/out/École.png"), QStringLiteral("5e/1")),
              QStringLiteral("/tmp/out/École - 5e_1.png"));
}

class SchoolRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        settings.PhotoFolder = dir.filePath(QStringLiteral("photos"));
        settings.NameColumn = 0;
        settings.FirstNameColumn = 1;
        settings.Title = QStringLiteral("Collège");
        QDir().mkpath(settings.PhotoFolder + QStringLiteral("/5e1"));
        QDir().mkpath(settings.PhotoFolder + QStringLiteral("/5e2"));
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        photo(QStringLiteral("5e1/a.jpg"));
        photo(QStringLiteral("5e1/b.jpg"));
        photo(QStringLiteral("5e2/c.jpg"));
        photo(QStringLiteral("MOREL Ana.jpg"));
        photo(QStringLiteral("IMG_0001.jpg"));
    }
    void photo(const QString& name) {
        QImage picture(30, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(encodeJpegFile(picture, settings.PhotoFolder + u'/' + name, 90).ok());
    }
    QString out(const QString& name) const { return dir.filePath(QStringLiteral("out/") + name); }

    QTemporaryDir dir;
    BoardSettings settings;
    const QList<QStringList> rows = {{"DUPONT", "Jean", "5e1"}, {"MARTIN", "Zoé", "5e1"},
                                     {"LEROY", "Paul", "5e2"},  {"MOREL", "Ana", "6e1"},
                                     {"NOËL", "Léo", "6e1"},    {"PETIT", "Lou", "5e2"}};
};

TEST_F(SchoolRun, EveryClassIsCheckedBeforeAnythingIsDrawn) {
    const SchoolPlan school = planSchool(settings, groupRowsByClass(rows, 2));
    // 5e2 has one photo for two people; 6e1 has no sub-folder and the photos are paired by order.
    ASSERT_EQ(school.boards.size(), 1);
    EXPECT_EQ(school.boards.at(0).settings.Title, QStringLiteral("Collège – 5e1"));
    EXPECT_EQ(school.boards.at(0).plan.photoFiles, (QStringList{"a.jpg", "b.jpg"}));
    ASSERT_EQ(school.refused.size(), 2);
    EXPECT_TRUE(school.refused.at(0).startsWith(QStringLiteral("5e2 : Nombre d'images attendues")))
        << school.refused.at(0).toStdString();
    EXPECT_TRUE(school.refused.at(1).startsWith(QStringLiteral("6e1 : le dossier des photos")))
        << school.refused.at(1).toStdString();

    settings.PairByName = true;
    const SchoolPlan byName = planSchool(settings, groupRowsByClass(rows, 2));
    ASSERT_EQ(byName.boards.size(), 3);
    EXPECT_EQ(byName.boards.at(2).plan.photoFiles, (QStringList{"MOREL Ana.jpg", ""}));
    EXPECT_EQ(byName.boards.at(2).plan.peopleWithoutPhoto, QStringList{"NOËL Léo"});
    EXPECT_EQ(byName.photosWithoutPerson, QStringList{"IMG_0001.jpg"});
}

TEST_F(SchoolRun, APdfHasAPageAndABookmarkPerClassImagesAFileEach) {
    settings.PairByName = true;
    const SchoolPlan school = planSchool(settings, groupRowsByClass(rows, 2));
    ASSERT_EQ(school.boards.size(), 3);

    const auto pdf = generateSchool(school, out(QStringLiteral("école.pdf")), true);
    ASSERT_TRUE(pdf.ok()) << pdf.error().message.toStdString();
    EXPECT_EQ(pdf->classesWritten, 3);
    const QByteArray bytes = vizaro::testing::readAll(out(QStringLiteral("école.pdf")));
    EXPECT_TRUE(bytes.contains("/Type /Pages /Kids [ 4 0 R 8 0 R 12 0 R ] /Count 3"));
    EXPECT_EQ(bookmarksOf(bytes), (QStringList{"5e1", "5e2", "6e1"}));
    // Paired by name, only MOREL Ana has a photo named after her ("a.jpg" and "c.jpg" hold no
    // name): one copy, in her class's folder.
    EXPECT_EQ(pdf->copiesWritten, 1);
    EXPECT_EQ(QDir(out(QStringLiteral("Copies/6e1"))).entryList(QDir::Files),
              QStringList{QStringLiteral("MOREL.Ana.jpg")});

    const auto images = generateSchool(school, out(QStringLiteral("école.png")), false);
    ASSERT_TRUE(images.ok());
    EXPECT_EQ(images->outputs, (QStringList{out(QStringLiteral("école - 5e1.png")),
                                            out(QStringLiteral("école - 5e2.png")),
                                            out(QStringLiteral("école - 6e1.png"))}));
    for (const QString& image : images->outputs)
        EXPECT_EQ(QImage(image).size(), QSize(1400, 990));

    // An output whose file for a class would replace one of that class's photos is refused
    // before anything is drawn.
    photo(QStringLiteral("5e1/x - 5e1.jpg"));
    const SchoolPlan again = planSchool(settings, groupRowsByClass(rows, 2));
    const QString photoOfAClass = settings.PhotoFolder + QStringLiteral("/5e1/x - 5e1.jpg");
    const QByteArray before = vizaro::testing::readAll(photoOfAClass);
    const auto onPhoto =
        generateSchool(again, settings.PhotoFolder + QStringLiteral("/5e1/x.jpg"), false);
    ASSERT_FALSE(onPhoto.ok());
    EXPECT_EQ(onPhoto.error().refusal, Refusal::OutputIsPhoto);
    EXPECT_EQ(vizaro::testing::readAll(photoOfAClass), before);
}

// For print, the school is one PDF on paper, a page and a bookmark per class, the bookmarks added
// after the pages without changing a byte of them.
TEST_F(SchoolRun, ForPrintTheSchoolIsOnePaperPdfWithABookmarkPerClass) {
    settings.PairByName = true;
    const SchoolPlan school = planSchool(settings, groupRowsByClass(rows, 2));
    ASSERT_EQ(school.boards.size(), 3);
    const QString output = out(QStringLiteral("école-impression.pdf"));
    const auto print = generateSchool(school, output, false, {}, PaperSize::A4);
    ASSERT_TRUE(print.ok()) << print.error().message.toStdString();
    const QByteArray bytes = vizaro::testing::readAll(output);
    EXPECT_EQ(bookmarksOf(bytes), (QStringList{"5e1", "5e2", "6e1"}));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 3);
    // An incremental update: the first part ends where the PDF writer ended it, the catalog
    // is given again with the bookmarks and the new cross-reference table points to the first.
    const qsizetype firstEnd = bytes.indexOf("%%EOF");
    ASSERT_GT(firstEnd, 0);
    EXPECT_FALSE(bytes.left(firstEnd).contains("/Outlines"));
    EXPECT_TRUE(bytes.mid(firstEnd).contains("/Type /Catalog"));
    EXPECT_TRUE(bytes.mid(firstEnd).contains("/Outlines"));
    EXPECT_TRUE(bytes.mid(firstEnd).contains("/Prev "));
    EXPECT_TRUE(bytes.endsWith("%%EOF\n"));

    EXPECT_FALSE(withPageBookmarks(bytes.left(firstEnd + 5), {"une seule"}).ok())
        << "three pages, one title";
}
