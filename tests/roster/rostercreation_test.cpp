// Making a roster from photo file names: name splitting, line writing, the whole command.
#include "roster/rostercreation.h"
#include "roster/rosterfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace vizaro;

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QString errorStart() {
    return kRosterCreationFailedMessage.toString() + "Impossible de créer le fichier \"";
}

} // namespace

TEST(SplitPhotoName, TurnsFileNamesIntoFamilyAndFirstNames) {
    const struct {
        const char* base;
        const char* family;
        const char* first;
    } cases[] = {
        {"MARTIN Léa", "MARTIN", "Léa"},
        {"lefèvre élodie", "LEFÈVRE", "élodie"},
        {"françois ça", "FRANÇOIS", "ça"},
        {"dupont jean-pierre", "DUPONT", "Jean-Pierre"},
        {"DE LA FONTAINE Marie", "DE LA FONTAINE", "Marie"},
        {"DUPONT Jean Pierre", "DUPONT JEAN", "Pierre"},
        {"DUPONT  Jean", "DUPONT", "Jean"},
        {"DUPONT.Jean", "DUPONT", "Jean"},
        {" DUPONT Jean ", "DUPONT", "Jean"},
        {"O'NEIL sean-PATRICK", "O'NEIL", "Sean-Patrick"},
        {"d'ARC jeanne", "D'ARC", "Jeanne"},
        {"photo (2)", "", ""},
        {"IMG_0042", "", ""},
        {"DUPONT Jean;x", "", ""},
        {"DUPONT\nJean", "", ""}, // a line break would split the roster line
        {"DUPONT\tJean", "", ""},
        {"", "", ""},
        // No space: the whole name stays in one field, the family name.
        {"DUPONT", "DUPONT", ""},
        {"Léa", "LÉA", ""},
        {"dupont.", "DUPONT", ""},
    };
    for (const auto& c : cases) {
        const PhotoName name = SplitPhotoName(QString::fromUtf8(c.base));
        EXPECT_EQ(name.family, QString::fromUtf8(c.family)) << "«" << c.base << "»";
        EXPECT_EQ(name.first, QString::fromUtf8(c.first)) << "«" << c.base << "»";
    }
}

TEST(SplitPhotoName, DecomposedAccentsReadLikeComposedOnes) {
    const PhotoName name = SplitPhotoName(QString::fromUtf8("lefe\xCC\x80vre e\xCC\x81lodie"));
    EXPECT_EQ(name.family, "LEFÈVRE");
    EXPECT_EQ(name.first, "élodie");
}

TEST(CapitaliseFirstName, InitialsUpperRestLowerAsciiOnly) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"jean-pierre", "Jean-Pierre"},
        {"mARIE anne", "Marie Anne"},
        {"élodie", "élodie"},
        {"ÉLODIE", "Élodie"},
        {"2pac", "2pac"},
        {"o'NEIL", "O'neil"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CapitaliseFirstName(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(WriteCsvLine, QuotesOnlyFieldsHoldingTheSeparatorAndReadsBackUnchanged) {
    const struct {
        QStringList fields;
        QByteArray bytes;
    } cases[] = {
        {{"DUPONT", "Léa"},
         "DUPONT;L\xC3\xA9"
         "a\r\n"},
        {{"", ""}, ";\r\n"},
        {{"a\"b", "c"}, "a\"b;c\r\n"},
        {{"Dupont; \"fils\"", "Jean"}, "\"Dupont; \"\"fils\"\"\";Jean\r\n"},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(WriteCsvLine(buffer, c.fields));
        EXPECT_EQ(buffer.data(), c.bytes);
        const QByteArray line = splitRosterLines(buffer.data()).value(0);
        EXPECT_EQ(SplitLine(QString::fromUtf8(line), u';'), c.fields);
    }
    QBuffer closed;
    EXPECT_FALSE(WriteCsvLine(closed, {"a", "b"}));
}

TEST(CreateRosterFromPhotos, WritesOneLinePerPhotoInNaturalOrder) {
    QTemporaryDir dir;
    const QString output = dir.filePath("classe.csv");
    {
        QFile old(output); // an existing, longer file is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'z'));
    }
    const QStringList names = {"ELEVE 10.jpg",  "ELEVE 2.jpg",  "BRUN Léo.jpg",
                               "ADAM Luc.JPEG", "IMG_0042.jpg", "DUPONT.jpg"};
    const RosterCreationResult result = createRosterFromPhotos(names, output);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(result.message, "\rLe fichier a été créé.");
    EXPECT_EQ(result.lineCount, 6);

    const QByteArray expected = "ADAM;Luc\r\nBRUN;L\xC3\xA9o\r\nDUPONT;\r\nELEVE;2\r\nELEVE;10\r\n"
                                ";\r\n";
    EXPECT_EQ(readAll(output), expected);

    const RosterReadResult back = readRosterFile(output, u';');
    EXPECT_EQ(back.content.lines,
              (QStringList{"ADAM;Luc", "BRUN;Léo", "DUPONT;", "ELEVE;2", "ELEVE;10", ";"}));
    EXPECT_EQ(back.content.columnCount, 2);
}

TEST(CreateRosterFromPhotos, NoPhotoWritesNothing) {
    QTemporaryDir dir;
    const QString output = dir.filePath("vide.csv");
    const RosterCreationResult result = createRosterFromPhotos({}, output);
    EXPECT_EQ(result.status, RosterCreationStatus::NoJpeg);
    EXPECT_EQ(result.message, "Aucune image JPG n'a été trouvée.");
    EXPECT_FALSE(QFile::exists(output));
}

TEST(CreateRosterFromPhotos, FileThatCannotBeCreatedNamesThePathAndTheCause) {
    QTemporaryDir dir;
    const struct {
        QString path;
        QString cause;
    } cases[] = {
        {dir.filePath("absent/classe.csv"), "Le chemin d'accès spécifié est introuvable."},
        {dir.path(), "Le chemin d'accès désigne un dossier."},
    };
    for (const auto& c : cases) {
        const RosterCreationResult result = createRosterFromPhotos({"A b.jpg"}, c.path);
        EXPECT_EQ(result.status, RosterCreationStatus::CannotCreate);
        EXPECT_EQ(result.message, errorStart() + c.path + "\". " + c.cause);
    }
}

TEST(CreateRosterFromPhotos, FolderWithoutWritePermissionIsRefused) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString output = dir.filePath("classe.csv");
    const RosterCreationResult result = createRosterFromPhotos({"A b.jpg"}, output);
    EXPECT_EQ(result.message, errorStart() + output + "\". Accès refusé.");
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CreateRosterFromPhotos, FailedWriteIsReportedNotTakenForSuccess) {
    if (!QFile::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const RosterCreationResult result = createRosterFromPhotos({"A b.jpg", "C d.jpg"}, "/dev/full");
    EXPECT_EQ(result.status, RosterCreationStatus::WriteFailed);
    EXPECT_EQ(result.message, "Une erreur est survenue durant la création du fichier.\r\r"
                              "Erreur d'écriture dans le flux");
    EXPECT_EQ(result.lineCount, 0);
}
