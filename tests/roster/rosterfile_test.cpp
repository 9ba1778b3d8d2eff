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
        // A quoted field never closed takes the rest of the line, separators included.
        {"a;\"bc", u';', {"a", "bc"}},
        {"\"DUPONT;Jean", u';', {"DUPONT;Jean"}},
        {"\"", u';', {""}},
        // Text after a closing quote joins the field, up to the next separator; a quote there
        // is an ordinary character.
        {"\"ab\"x;y", u';', {"abx", "y"}},
        {"\"ab\"x;\"y\"", u';', {"abx", "y"}},
        {"x;\"ab\"cd", u';', {"x", "abcd"}},
        {"\"DUPONT\" ;Jean", u';', {"DUPONT ", "Jean"}},
        {"\"a\"b;c", u';', {"ab", "c"}},
        {"\"a\"b\"c\";d", u';', {"ab\"c\"", "d"}},
        {"\"a\"\"b\"", u';', {"a\"b"}},
        {"\"\"\"a\"\"\";b", u';', {"\"a\"", "b"}},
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
        QString text;
        QStringList lines;
        char16_t separator = u';';
    } cases[] = {
        {u"a\nb"_qs, {"a", "b"}},
        {u"a\r\nb\r\n"_qs, {"a", "b"}},
        {u"a\nb\n"_qs, {"a", "b"}},
        {u"a\rb\nc"_qs, {"ab", "c"}}, // with LFs in the text, a lone CR is dropped
        {u"a\r\nb\rc"_qs, {"a", "bc"}},
        {u"a\r\r\nb"_qs, {"a", "b"}},
        {u"a\n\n \t \nb"_qs, {"a", "", "", "b"}},
        {u"  \ta b\t \n"_qs, {"a b"}},
        {QString(QChar(0)) + u"a"_qs + QChar(0) + u"\x1f"_qs, {"a"}},
        {QString(), {}},
        // A text without any LF (an old Macintosh export) ends its lines with CR.
        {u"a\rb"_qs, {"a", "b"}},
        {u"a\r"_qs, {"a"}},
        {u"NOM;PRENOM\rDUPONT;Jean\r\rMARTIN;L\u00e9a\r"_qs,
         {"NOM;PRENOM", "DUPONT;Jean", "", "MARTIN;Léa"}},
        // With the tab as separator the trim keeps the tabs, so that empty outer fields stay;
        // the other low codes go, and a line of blanks and tabs is still blank.
        {u" \tDUPONT\tJean\t \r\n"_qs, {"\tDUPONT\tJean\t"}, u'\t'},
        {u" \tDUPONT\tJean\t \r\n"_qs, {"DUPONT\tJean"}, u';'},
        {u"\t \t\n\t\t\nx"_qs, {"", "", "x"}, u'\t'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitRosterLines(c.text, c.separator), c.lines) << c.text.toStdString();
}

TEST(SplitRosterLines, TabSeparatedLinesKeepTheirOuterEmptyFields) {
    const QStringList lines =
        splitRosterLines(u"NOM\tPRENOM\tCLASSE\n\tDUPONT\tJean\r\nMARTIN\tL\u00e9a\t\n"_qs, u'\t');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(SplitLine(lines[0], u'\t'), (QStringList{"NOM", "PRENOM", "CLASSE"}));
    EXPECT_EQ(SplitLine(lines[1], u'\t'), (QStringList{"", "DUPONT", "Jean"}));
    EXPECT_EQ(SplitLine(lines[2], u'\t'), (QStringList{"MARTIN", "Léa", ""}));
}

TEST(ReadRosterFile, DecodesUtf8WithOrWithoutMarkUtf16WithMarkAndWindows1252Otherwise) {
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
        // The mark says UTF-8 even when a byte is not.
        {"bom-invalid.csv", "\xEF\xBB\xBF\xC3\xA9;\xE9\n", {"é;\uFFFD"}},
        // A stray mark (a second one, one at a line's or a field's start: two exports pasted
        // together) is no text: dropped, in UTF-8 and in Windows-1252 alike.
        {"bom-twice.csv",
         "\xEF\xBB\xBF\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b\n",
         {"a", "b"}},
        {"bom-late.csv",
         " \xEF\xBB\xBF"
         "a;b\n",
         {"a;b"}},
        {"bom-in-field-utf8.csv",
         "DUPONT;\xEF\xBB\xBF"
         "Jean\n",
         {"DUPONT;Jean"}},
        {"bom-late-cp1252.csv",
         "NOM;Pr\xE9nom\r\n\xEF\xBB\xBF"
         "NOM;PRENOM\r\nMARTIN;L\xE9"
         "a\r\n",
         {"NOM;Prénom", "NOM;PRENOM", "MARTIN;Léa"}},
        {"bom-in-field-cp1252.csv",
         "\xC9l\xE8ve;\xEF\xBB\xBF"
         "b\n",
         {"Élève;b"}},
        {"bom-utf16-pasted.txt",
         QByteArray("\xFF\xFE"
                    "a\0\n\0\xFF\xFE"
                    "b\0",
                    10),
         {"a", "b"}},
        // Bytes after a Ctrl+Z are not part of the file, for the encoding either.
        {"ctrlz-utf8.csv", "\xC3\x89l\xC3\xA8ve\n\x1A\xE9\xE8", {"Élève"}},
        {"ctrlz-cp1252.csv", "\xC9l\xE8ve\n\x1A\xC3\xA9", {"Élève"}},
        {"ctrlz-bom.csv",
         "\x1A\xEF\xBB\xBF"
         "a\n",
         {}},
        // Spreadsheets' "Unicode text": UTF-16 with its mark, either byte order; a Ctrl+Z ends
        // it as well, while a byte 26 inside a character does not.
        {"utf16le.txt",
         QByteArray("\xFF\xFE\xC9\0l\0\xE8\0v\0e\0\t\0\x1A\x01\r\0\n\0x\0\x1A\0y\0", 26),
         {"Élève\tĚ", "x"}},
        {"utf16be.txt",
         QByteArray("\xFE\xFF\0\xC9\0l\0\xE8\0v\0e\0;\x20\xAC\0\r\0\n", 20),
         {"Élève;€"}},
    };
    for (const auto& c : cases) {
        const auto result = readRosterFile(writeFile(dir, c.name, c.bytes), u';');
        ASSERT_TRUE(result.ok()) << c.name;
        EXPECT_EQ(result->lines, c.lines) << c.name;
        EXPECT_TRUE(result->fileFound) << c.name;
    }
}

TEST(ReadRosterFile, CarriageReturnOnlyFileGivesOneRowPerLine) {
    QTemporaryDir dir;
    const auto result = readRosterFile(writeFile(dir, "mac.csv",
                                                 "NOM;PRENOM\rDUPONT;Jean\rMARTIN;L\xE9"
                                                 "a\r"),
                                       u';');
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->lines, (QStringList{"NOM;PRENOM", "DUPONT;Jean", "MARTIN;Léa"}));
    EXPECT_EQ(result->columnCount, 2);
}

TEST(ReadRosterFile, KeepsLinesWithFieldsAndCountsTheWidestRow) {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "roster.csv",
                                   "NOM;PRENOM\r\n  DUPONT;Jean  \r\n\r\n \t \r\nMARTIN;L\xC3\xA9"
                                   "a;5e3\r\n\"ab\"x;y\r\nPETIT;Paul\x1A"
                                   "FANTOME;Pierre;X;Y\r\n");
    const auto result = readRosterFile(path, u';');
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->lines, (QStringList{"NOM;PRENOM", "DUPONT;Jean", "MARTIN;Léa;5e3",
                                          "\"ab\"x;y", "PETIT;Paul"}));
    EXPECT_EQ(result->columnCount, 3);
}

TEST(ReadRosterFile, BlankFileGivesNoRowsAndNoColumns) {
    QTemporaryDir dir;
    for (QChar separator : {QChar(u';'), QChar(u'\t')}) {
        const auto result =
            readRosterFile(writeFile(dir, "b.csv", "\r\n  \n\t\n \t \t\r\n"), separator);
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result->lines.isEmpty());
        EXPECT_EQ(result->columnCount, 0);
        EXPECT_TRUE(fieldChoices(result->lines, separator, 0).isEmpty());
    }
}

TEST(ReadRosterFile, MissingFileIsAnEmptyRosterNotAnError) {
    QTemporaryDir dir;
    for (const QString& path :
         {QString(), dir.filePath("absent.csv"), dir.filePath("absent/x.csv")}) {
        const auto result = readRosterFile(path, u';');
        ASSERT_TRUE(result.ok()) << path.toStdString();
        EXPECT_TRUE(result->lines.isEmpty());
        EXPECT_EQ(result->columnCount, 0);
        EXPECT_FALSE(result->fileFound);
    }
}

TEST(ReadRosterFile, WhatIsNotARegularFileIsUnreadable) {
    QTemporaryDir dir;
    // A FIFO would block the reader forever: it is refused like any non-regular file.
    const QString fifo = dir.filePath("fifo.csv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {dir.path(), fifo, QStringLiteral("/dev/null")}) {
        const auto result = readRosterFile(path, u';');
        ASSERT_FALSE(result.ok()) << path.toStdString();
        EXPECT_EQ(result.error().message, "\rErreur durant l'ouverture du fichier !");
    }
}

TEST(ReadRosterFile, FileWithoutReadPermissionIsUnreadable) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    QTemporaryDir dir;
    const QString path = writeFile(dir, "locked.csv", "DUPONT;Jean\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions()));
    const auto result = readRosterFile(path, u';');
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, kRosterOpenErrorMessage);
}

TEST(ReadRosterFile, SurvivesBinaryDataAndVeryLongLines) {
    QTemporaryDir dir;
    QByteArray noise(256 * 1024, '\0');
    QRandomGenerator random(42);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    for (QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        const auto result = readRosterFile(writeFile(dir, "noise.bin", noise), separator);
        ASSERT_TRUE(result.ok());
        for (const QString& line : result->lines)
            EXPECT_FALSE(SplitLine(line, separator).isEmpty());
    }

    const QByteArray longField(1024 * 1024, 'x');
    const auto longLine = readRosterFile(writeFile(dir, "long.csv", longField + ";y"), u';');
    ASSERT_TRUE(longLine.ok());
    ASSERT_EQ(longLine->lines.size(), 1);
    EXPECT_EQ(longLine->columnCount, 2);
    EXPECT_EQ(longLine->lines[0].size(), longField.size() + 2);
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
