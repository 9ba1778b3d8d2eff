// Reading roster files: line splitting, trimming, field splitting, decoding, failures.
#include "roster/rosterfile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizaro;

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

struct SplitCase {
    const char* text;
    char16_t separator;
    QStringList fields;
};

} // namespace

TEST(SeparatorChar, ItemsGiveTheirSeparatorAndAnythingElseSemicolon) {
    EXPECT_EQ(SeparatorChar(0), u';');
    EXPECT_EQ(SeparatorChar(1), u',');
    EXPECT_EQ(SeparatorChar(2), u'\t');
    EXPECT_EQ(SeparatorChar(-1), u';');
    EXPECT_EQ(SeparatorChar(3), u';');
}

TEST(SplitLine, FollowsTheQuoteRules) {
    const SplitCase cases[] = {
        {"DUPONT;Jean;M", u';', {"DUPONT", "Jean", "M"}},
        {"a;;c", u';', {"a", "", "c"}},
        {"a;", u';', {"a", ""}},
        {";", u';', {"", ""}},
        {"", u';', {}},
        {"DUPONT ; Jean", u';', {"DUPONT ", " Jean"}},
        // The separator inside quotes belongs to the field; a doubled quote is one quote.
        {"\"Dupont; fils\";Jean", u';', {"Dupont; fils", "Jean"}},
        {"\"dit \"\"Jo\"\"\";x", u';', {"dit \"Jo\"", "x"}},
        {"\"ab\"", u';', {"ab"}},
        {"\"\"", u';', {""}},
        {"\"ab\";", u';', {"ab", ""}},
        // A quote opens a quoted field only as a field's first character.
        {"ab\"c;d", u';', {"ab\"c", "d"}},
        // An unterminated quoted field is lost.
        {"a;\"bc", u';', {"a"}},
        // After a closing quote, characters up to the next quote are dropped, and that quote
        // is a literal one; with no further quote the rest of the line is lost.
        {"\"ab\"x;y", u';', {}},
        {"\"ab\"x;\"y\"", u';', {"ab\"y"}},
        {"x;\"ab\"cd", u';', {"x"}},
        // Other separators: the ones not chosen are ordinary characters.
        {"a;b,c", u',', {"a;b", "c"}},
        {"a\tb;c\t", u'\t', {"a", "b;c", ""}},
        {"\"x\ty\"\tz", u'\t', {"x\ty", "z"}},
    };
    for (const SplitCase& c : cases) {
        const QString line = QString::fromUtf8(c.text);
        const QChar separator(c.separator);
        EXPECT_EQ(SplitLine(line, separator), c.fields) << "line: " << c.text;
        // The one-field and counting shortcuts agree with the full split.
        EXPECT_EQ(countFields(line, separator), c.fields.size()) << "line: " << c.text;
        for (int k = -1; k <= c.fields.size(); ++k)
            EXPECT_EQ(fieldOf(line, separator, k), c.fields.value(k)) << c.text << " #" << k;
    }
}

TEST(SplitRosterLines, LineEndsControlCharactersAndTrimming) {
    const struct {
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\nb\x1A"
         "c\nd",
         {"a", "b"}},
        {"\x1A"
         "a\n",
         {}},
        {"a\rb\nc", {"ab", "c"}}, // a lone CR is dropped and the line goes on
        {"a\r", {"a"}},
        {"a\r\r\nb", {"a", "b"}},
        {"a\n\n \t \nb", {"a", "", "", "b"}},
        {"  \ta b\t \n", {"a b"}},
        {QByteArray("\0a\0\x1f", 4), {"a"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitRosterLines(c.bytes), c.lines) << "bytes: " << c.bytes.toStdString();
}

TEST(SplitRosterLines, TabSeparatedLinesLoseTheirOuterEmptyFields) {
    const QList<QByteArray> lines = splitRosterLines("NOM\tPRENOM\t\n\tDUPONT\tJean\t\r\n");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(SplitLine(QString::fromLatin1(lines[0]), u'\t'), (QStringList{"NOM", "PRENOM"}));
    EXPECT_EQ(SplitLine(QString::fromLatin1(lines[1]), u'\t'), (QStringList{"DUPONT", "Jean"}));
}

TEST(ReadRosterFile, DecodesUtf8WithOrWithoutMarkAndWindows1252Otherwise) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"bom.csv", "\xEF\xBB\xBF  \xC3\x89l\xC3\xA8ve;\xC3\xA9\r\n", {"Élève;é"}},
        {"utf8.csv", "\xC3\x89l\xC3\xA8ve;\xE2\x82\xAC\n", {"Élève;€"}},
        {"cp1252.csv", "\xC9l\xE8ve;\x80;\x9C\n", {"Élève;€;œ"}},
        // One invalid byte anywhere makes the whole file Windows-1252.
        {"mixed.csv", "\xC3\xA9\n\xE9\n", {"Ã©", "é"}},
    };
    for (const auto& c : cases) {
        const RosterReadResult result = readRosterFile(writeFile(dir, c.name, c.bytes), u';');
        EXPECT_EQ(result.status, RosterReadStatus::Loaded) << c.name;
        EXPECT_EQ(result.content.lines, c.lines) << c.name;
    }
}

TEST(ReadRosterFile, KeepsLinesWithFieldsAndCountsTheWidestRow) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "roster.csv",
                                   "NOM;PRENOM\r\n  DUPONT;Jean  \r\n\r\n \t \r\nMARTIN;L\xC3\xA9"
                                   "a;5e3\r\n\"ab\"x;y\r\nPETIT;Paul\x1A"
                                   "FANTOME;Pierre;X;Y\r\n");
    const RosterReadResult result = readRosterFile(path, u';');
    ASSERT_EQ(result.status, RosterReadStatus::Loaded);
    EXPECT_EQ(result.content.lines,
              (QStringList{"NOM;PRENOM", "DUPONT;Jean", "MARTIN;Léa;5e3", "PETIT;Paul"}));
    EXPECT_EQ(result.content.columnCount, 3);
}

TEST(ReadRosterFile, BlankFileGivesNoRowsAndNoColumns) {
    QTemporaryDir dir;
    const RosterReadResult result = readRosterFile(writeFile(dir, "b.csv", "\r\n  \n\t\n"), u';');
    EXPECT_EQ(result.status, RosterReadStatus::Loaded);
    EXPECT_TRUE(result.content.lines.isEmpty());
    EXPECT_EQ(result.content.columnCount, 0);
    EXPECT_TRUE(fieldChoices(result.content.lines, u';', 0).isEmpty());
}

TEST(ReadRosterFile, MissingAndUnreadableFiles) {
    QTemporaryDir dir;
    EXPECT_EQ(readRosterFile(QString(), u';').status, RosterReadStatus::Missing);
    EXPECT_EQ(readRosterFile(dir.filePath("absent.csv"), u';').status, RosterReadStatus::Missing);
    EXPECT_EQ(readRosterFile(dir.path(), u';').status, RosterReadStatus::Unreadable);

    // A FIFO would block the reader forever: it is refused like any non-regular file.
    const QString fifo = dir.filePath("fifo.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const RosterReadResult fromFifo = readRosterFile(fifo, u';');
    EXPECT_EQ(fromFifo.status, RosterReadStatus::Unreadable);
    EXPECT_TRUE(fromFifo.content.lines.isEmpty());
}

TEST(ReadRosterFile, FileWithoutReadPermissionIsUnreadable) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    const QString path = writeFile(dir, "locked.csv", "DUPONT;Jean\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    const RosterReadResult result = readRosterFile(path, u';');
    EXPECT_EQ(result.status, RosterReadStatus::Unreadable);
    EXPECT_TRUE(result.content.lines.isEmpty());
}

TEST(ReadRosterFile, SurvivesBinaryDataAndVeryLongLines) {
    QTemporaryDir dir;
    QByteArray noise(256 * 1024, '\0');
    QRandomGenerator random(42);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    for (QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        const RosterReadResult result =
            readRosterFile(writeFile(dir, "noise.bin", noise), separator);
        EXPECT_EQ(result.status, RosterReadStatus::Loaded);
        for (const QString& line : result.content.lines)
            EXPECT_FALSE(SplitLine(line, separator).isEmpty());
    }

    const QByteArray longField(1024 * 1024, 'x');
    const RosterReadResult longLine =
        readRosterFile(writeFile(dir, "long.csv", longField + ";y"), u';');
    ASSERT_EQ(longLine.content.lines.size(), 1);
    EXPECT_EQ(longLine.content.columnCount, 2);
    EXPECT_EQ(longLine.content.lines[0].size(), longField.size() + 2);
}

TEST(FieldChoices, JoinTheFirstFiveCompleteRows) {
    const QStringList withHeader = {"NOM;PRENOM",  "DUPONT;Jean", "MARTIN;Léa",
                                    "DURAND;Paul", "PETIT;Zoé",   "ROUX;Max"};
    EXPECT_EQ(fieldChoices(withHeader, u';', 2),
              (QStringList{"NOM, DUPONT, MARTIN, DURAND, PETIT", "PRENOM, Jean, Léa, Paul, Zoé"}));

    const QStringList mixed = {"DUPONT;Jean", "MARTIN;Léa;5e3", "DURAND;Paul", "PETIT;Zoé;4e1"};
    EXPECT_EQ(fieldChoices(mixed, u';', 3), (QStringList{"MARTIN, PETIT", "Léa, Zoé", "5e3, 4e1"}));

    EXPECT_EQ(fieldChoices({"a;b"}, u';', 2), (QStringList{"a", "b"}));
    EXPECT_TRUE(fieldChoices({"a;b"}, u';', 3).isEmpty());
    EXPECT_TRUE(fieldChoices({"a;b"}, u';', 0).isEmpty());
}

TEST(ClampChoice, KeepsTheUsersColumnWhileItExists) {
    EXPECT_EQ(clampChoice(-1, 0), -1);
    EXPECT_EQ(clampChoice(2, 0), -1);
    EXPECT_EQ(clampChoice(-1, 3), 0);
    EXPECT_EQ(clampChoice(1, 3), 1);
    EXPECT_EQ(clampChoice(3, 2), 1);
}
