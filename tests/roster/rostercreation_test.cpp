// Making a roster from photo file names: name splitting, line writing, the whole command.
#include "roster/nativenames.h"
#include "roster/rostercreation.h"
#include "roster/rosterfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizaro;

namespace {

// Reads an output file as raw bytes so the tests can compare the exact encoding and CRLF line
// ends. A failed open is a non-fatal failure, and the test goes on to compare whatever comes back.
QByteArray readAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Holds the opening that every CannotCreate message shares: the creation-failed message, then the
// sentence that leads into the quoted path. The tests append the path, a closing quote with a
// period, and the cause.
QString errorStart() {
    return kRosterCreationFailedMessage + "Impossible de créer le fichier \"";
}

} // namespace

// The table pins down the splitting rules. The last word is the first name and every word before
// it, uppercased, is the family name, so "DUPONT Jean Pierre" gives "DUPONT JEAN" and "Pierre".
// Runs of spaces and a dot act as one separator, and outer spaces are trimmed. A name holding
// parentheses, an underscore, a semicolon or a control character gives two empty fields.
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

// Each accented letter here is a base letter followed by a combining mark. The expected fields are
// the single-character forms, so the split hands back composed text, and the uppercasing still
// reaches the accented letter.
TEST(SplitPhotoName, DecomposedAccentsReadLikeComposedOnes) {
    const PhotoName name = SplitPhotoName(QString::fromUtf8("lefe\xCC\x80vre e\xCC\x81lodie"));
    EXPECT_EQ(name.family, "LEFÈVRE");
    EXPECT_EQ(name.first, "élodie");
}

// The first letter and any letter after a hyphen or space become upper case, and the rest become
// lower case. An apostrophe does not start a new initial ("o'NEIL" gives "O'neil"). Only ASCII
// letters change, so a leading "é" stays lower case, while "ÉLODIE" keeps its É and lowers the
// ASCII rest.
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

// Fields are joined with ';' and the line ends with CRLF. A field is quoted only when it holds the
// separator, and its inner quotes are then doubled. A quote alone, as in a"b, is written bare. Two
// empty fields give ";\r\n".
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
        // The trailing CRLF yields no extra line, so value(0) is the whole written line, and the
        // full reader must give back the original fields.
        const QString line = splitRosterLines(QString::fromUtf8(buffer.data()), u';').value(0);
        EXPECT_EQ(SplitLine(line, u';'), c.fields);
    }
    // This buffer was never opened, so the write cannot succeed, and WriteCsvLine must report
    // false.
    QBuffer closed;
    EXPECT_FALSE(WriteCsvLine(closed, {"a", "b"}));
}

// Rows follow the natural order of the file names, not of the fields. "ELEVE 2" comes before
// "ELEVE 10", and "IMG_0042" sorts after "ELEVE", so its line of two empty fields comes last. A
// name that cannot be split still counts in lineCount, which gives 6.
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
    const auto result = createRosterFromPhotos(names, output);
    ASSERT_TRUE(result.ok()) << result.error().message.toStdString();
    EXPECT_EQ(kRosterCreatedMessage, u"\rLe fichier a été créé.");
    EXPECT_EQ(result->lineCount, 6);

    const QByteArray expected = "ADAM;Luc\r\nBRUN;L\xC3\xA9o\r\nDUPONT;\r\nELEVE;2\r\nELEVE;10\r\n"
                                ";\r\n";
    // The exact match shows that no 'z' from the longer old file is left, so the file is truncated
    // and not overwritten in place.
    EXPECT_EQ(readAll(output), expected);

    // Reading the output back with the roster reader gives the same rows. "DUPONT;" counts two
    // fields, so the widest row is 2 columns.
    const auto back = readRosterFile(output, u';');
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->lines,
              (QStringList{"ADAM;Luc", "BRUN;Léo", "DUPONT;", "ELEVE;2", "ELEVE;10", ";"}));
    EXPECT_EQ(back->columnCount, 2);
}

TEST(CreateRosterFromPhotos, NoPhotoWritesNothing) {
    QTemporaryDir dir;
    const QString output = dir.filePath("vide.csv");
    // With no photo, the error is NoJpeg and no output file is created, so the check comes before
    // any file is opened.
    const auto result = createRosterFromPhotos({}, output);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, RosterCreationError::NoJpeg);
    EXPECT_EQ(result.error().message, "Aucune image JPG n'a été trouvée.");
    EXPECT_FALSE(QFile::exists(output));
}

// A missing folder, a folder, a FIFO, a link to that FIFO and a character device are all refused
// as CannotCreate. The message quotes the path exactly as given, so the link's own path appears,
// not its target's.
TEST(CreateRosterFromPhotos, FileThatCannotBeCreatedNamesThePathAndTheCause) {
    QTemporaryDir dir;
    const QString notAFile = "Le chemin d'accès ne désigne pas un fichier.";
    // A pipe with a reader waiting: opening it for writing would not block, the roster would go
    // to the reader.
    const QString fifo = dir.filePath("tube.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The read end is opened without blocking and kept open through every case, so that a
    // write-side open would succeed and not hang. A roster sent into the pipe would therefore be
    // readable here.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const QString linkToFifo = dir.filePath("lien.csv");
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));
    const struct {
        QString path;
        QString cause;
    } cases[] = {
        {dir.filePath("absent/classe.csv"), "Le chemin d'accès spécifié est introuvable."},
        {dir.path(), "Le chemin d'accès désigne un dossier."},
        {fifo, notAFile},
        {linkToFifo, notAFile},
        {"/dev/null", notAFile},
    };
    for (const auto& c : cases) {
        const auto result = createRosterFromPhotos({"A b.jpg"}, c.path);
        ASSERT_FALSE(result.ok()) << c.path.toStdString();
        EXPECT_EQ(result.error().kind, RosterCreationError::CannotCreate);
        EXPECT_EQ(result.error().message, errorStart() + c.path + "\". " + c.cause);
    }
    char byte = 0;
    // With no writer left, the read returns 0 or fails on the empty non-blocking pipe. Either
    // result shows that no byte reached the pipe.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the roster went into the pipe";
    ::close(reader);
}

// A link to a regular file is followed, and the target's longer old content is replaced whole. "A
// b" becomes "A;B" once the first name is capitalised.
TEST(CreateRosterFromPhotos, LinkToARegularFileWritesThatFile) {
    QTemporaryDir dir;
    const QString target = dir.filePath("vrai.csv");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("ancien contenu bien plus long\r\n");
    }
    const QString link = dir.filePath("lien.csv");
    ASSERT_TRUE(QFile::link(target, link));
    const auto result = createRosterFromPhotos({"A b.jpg"}, link);
    ASSERT_TRUE(result.ok()) << result.error().message.toStdString();
    EXPECT_EQ(readAll(target), "A;B\r\n");
}

TEST(CreateRosterFromPhotos, FolderWithoutWritePermissionIsRefused) {
    // Root bypasses permission bits, so the refusal could not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";
    QTemporaryDir dir;
    // The folder keeps only read and search rights for its owner, so a file cannot be created in
    // it, and the cause reads "Accès refusé.".
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const QString output = dir.filePath("classe.csv");
    const auto result = createRosterFromPhotos({"A b.jpg"}, output);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, errorStart() + output + "\". Accès refusé.");
    // Gives the folder back its write right before the temporary directory is removed.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// FileSizeLimit lowers the soft file-size limit for its lifetime and puts back both the limit and
// the SIGXFSZ handler when destroyed.
TEST(CreateRosterFromPhotos, FailedWriteIsReportedNotTakenForSuccess) {
    // A file size limit of 8 bytes: the first line (5 bytes) fits, the second does not.
    struct FileSizeLimit {
        rlimit saved{};
        void (*savedHandler)(int) = nullptr;
        FileSizeLimit(rlim_t bytes) {
            ::getrlimit(RLIMIT_FSIZE, &saved);
            // SIGXFSZ is ignored before the limit drops. A write past the limit then fails with an
            // error, instead of the signal's default action ending the test process.
            savedHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limited = saved;
            limited.rlim_cur = bytes;
            ::setrlimit(RLIMIT_FSIZE, &limited);
        }
        ~FileSizeLimit() {
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedHandler);
        }
    };
    QTemporaryDir dir;
    const QString output = dir.filePath("classe.csv");
    {
        // "A;B\r\n" takes 5 of the 8 bytes, and the second line's 5 bytes go past the limit. The
        // failure is WriteFailed with linesWritten 1.
        const FileSizeLimit limit(8);
        const auto result = createRosterFromPhotos({"A b.jpg", "C d.jpg"}, output);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().kind, RosterCreationError::WriteFailed);
        EXPECT_EQ(result.error().message,
                  "Une erreur est survenue durant la création du fichier.\r\r"
                  "Erreur d'écriture dans le flux");
        EXPECT_EQ(result.error().linesWritten, 1);
    }
    // The file is not removed on failure. The check uses startsWith because up to 3 bytes of the
    // second line may also have fit.
    EXPECT_TRUE(readAll(output).startsWith("A;B\r\n")); // the lines written before stay
}

// These names come from single-byte file names through fileNameFromNative. The roster is still
// written in UTF-8, with the same splitting, casing and natural order as ordinary names.
TEST(CreateRosterFromPhotos, NamesThatAreNotUtf8GiveTheirLettersInTheRoster) {
    // Windows-1252 file names, as an old archive gives them, beside an ordinary one.
    const QStringList names = {fileNameFromNative("p\xE9pin jos\xE9.jpg"),
                               fileNameFromNative("\xC9MILE l\xE9"
                                                  "a.jpg"),
                               "Paul Marc.jpg"};
    QTemporaryDir dir;
    const QString output = dir.filePath("classe.csv");
    const auto result = createRosterFromPhotos(names, output);
    ASSERT_TRUE(result.ok()) << result.error().message.toStdString();
    EXPECT_EQ(readAll(output), "\xC3\x89MILE;L\xC3\xA9"
                               "a\r\nPAUL;Marc\r\n"
                               "P\xC3\x89PIN;Jos\xC3\xA9\r\n");
}
