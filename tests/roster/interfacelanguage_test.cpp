// The interface's language from the locale variables, its catalogue, and the English catalogue
// itself: every text translated, nothing of a message lost in translation, nothing left out.
#include "roster/interfacelanguage.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace vizaro {
namespace {

// One row of the locale table: the label printed when the row fails, the variables the lookup may
// read, and the language that must come out.
struct LanguageCase {
    const char* what;
    QMap<QByteArray, QByteArray> variables;
    InterfaceLanguage expected;
};

TEST(InterfaceLanguageTest, FollowsTheLocaleVariablesInGettextsOrder) {
    using enum InterfaceLanguage;
    // The rows pin down the precedence, for example "LANGUAGE's first known entry": LANGUAGE
    // "de:fr:en" skips the unknown "de" and stops at "fr", so the result is French even though
    // LANG names English.
    const LanguageCase cases[] = {
        {"nothing set", {}, French},
        {"C", {{"LANG", "C"}}, French},
        {"POSIX", {{"LANG", "POSIX"}}, French},
        {"C.UTF-8 ignores LANGUAGE", {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "en"}}, French},
        {"French", {{"LANG", "fr_FR.UTF-8"}}, French},
        {"French of Canada", {{"LANG", "fr_CA.UTF-8"}}, French},
        {"French with a modifier", {{"LANG", "fr_FR@euro"}}, French},
        {"English", {{"LANG", "en_US.UTF-8"}}, English},
        {"German", {{"LANG", "de_DE.UTF-8"}}, English},
        {"LC_ALL before LANG", {{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, English},
        {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "en_US"}}, French},
        {"LC_ALL before LC_MESSAGES", {{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, English},
        {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, English},
        {"LANGUAGE before the locale",
         {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "en_US:fr"}},
         English},
        {"LANGUAGE's first known entry",
         {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de:fr:en"}},
         French},
        {"LANGUAGE without a known entry", {{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "de"}}, French},
    };
    for (const LanguageCase& c : cases) {
        // QMap::value gives an empty QByteArray for any name the row does not hold, so to
        // interfaceLanguageFor an unset variable and an empty one look alike, as the "an empty
        // LC_ALL is unset" row expects.
        const auto variable = [&c](const char* name) { return c.variables.value(name); };
        EXPECT_EQ(interfaceLanguageFor(variable), c.expected) << c.what;
    }
}

TEST(InterfaceLanguageTest, InstallsTheEnglishCatalogueForItsLifetime) {
    // Before any InterfaceTranslation exists the installed code is "fr", and it must come back to
    // "fr" once the English object is destroyed, so the braces that end each object's lifetime are
    // part of the test.
    EXPECT_EQ(installedLanguageCode(), u"fr");
    {
        // Choosing French still reports complete() and keeps the code at "fr", and Qt's own
        // "Cancel" then reads "Annuler".
        const InterfaceTranslation french(InterfaceLanguage::French);
        EXPECT_TRUE(french.complete());
        EXPECT_EQ(installedLanguageCode(), u"fr");
        // Qt's own buttons and dialogs speak French too (Debian's qt6-translations-l10n).
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Annuler");
    }
    {
        const InterfaceTranslation english(InterfaceLanguage::English);
        EXPECT_TRUE(english.complete());
        EXPECT_EQ(installedLanguageCode(), u"en");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel");
    }
    EXPECT_EQ(installedLanguageCode(), u"fr");
}

// One message of the catalogue: its context, source and translations (two for a plural).
struct CatalogueMessage {
    QString context;
    QString source;
    // One entry for an ordinary message; for a plural, one per numerus form, and exactly two are
    // expected.
    QStringList translations;
    // False as soon as the translation element carries any type attribute, for example
    // type="unfinished".
    bool finished = true;
};

// The text of the element just started, its line breaks and other control characters written
// as <byte value="xd"/> elements included.
QString readTsText(QXmlStreamReader& xml) {
    QString text;
    // The caller's element counts as depth 1, and each nested start raises it, so the loop stops
    // on the matching end element. A <byte value="xa"/> has its leading x dropped and "a" read as
    // hexadecimal 10, a line feed; its own end element brings the depth back down.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == u"byte")
                text += QChar(
                    xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16));
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

QList<CatalogueMessage> readCatalogue(const QByteArray& bytes) {
    QList<CatalogueMessage> messages;
    QXmlStreamReader xml(bytes);
    QString context;
    CatalogueMessage message;
    bool plural = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // The end of a message is checked before the start-element filter, because end elements
        // would otherwise be skipped; the entry is appended with whatever source and translations
        // were read into it.
        if (xml.isEndElement() && xml.name() == u"message")
            messages.append(message);
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            // A context's name applies to every message that follows, until the next name.
            context = readTsText(xml);
        } else if (xml.name() == u"message") {
            // Each message starts empty apart from the current context, so nothing carries over
            // from the one before.
            message = CatalogueMessage{context, {}, {}, true};
            plural = xml.attributes().value(QLatin1String("numerus")) == u"yes";
        } else if (xml.name() == u"source") {
            message.source = readTsText(xml);
        } else if (xml.name() == u"translation") {
            message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            if (!plural) {
                message.translations.append(readTsText(xml));
                continue;
            }
            // readNextStartElement steps into each numerusform child, and readTsText consumes it
            // to its end. The loop stops when it meets the translation's end element.
            while (xml.readNextStartElement())
                message.translations.append(readTsText(xml));
            EXPECT_EQ(message.translations.size(), 2) << message.source.toStdString();
        }
    }
    // A malformed file also ends the loop through atEnd(), so without this check a parse error
    // would pass silently.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// The placeholders a text fills, in order: %1..%99 and the count's %n (or %Ln), each once.
std::string placeholdersOf(const QString& text) {
    // One or two digits or n after an optional L. "%L1 of %2, %1" yields "%1", "%2", "%1", and
    // sorting and removing duplicates leaves "%1 %2". "%Ln" and "%n" both give "%n", so either
    // spelling matches the other.
    static const QRegularExpression placeholder(QStringLiteral("%L?(\\d{1,2}|n)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found.append(u'%' + match.captured(1));
    found.sort();
    found.removeDuplicates();
    return found.join(u' ').toStdString();
}

QString sourceDir() {
    // If the variable is unset, the prefix is empty.
    return QString::fromLocal8Bit(qgetenv("VIZARO_SOURCE_DIR"));
}

TEST(EnglishCatalogueTest, TranslatesEveryMessageKeepingItsPlaceholders) {
    const QByteArray catalogue =
        testing::readAll(sourceDir() + QStringLiteral("/translations/vizaro_en.ts"));
    ASSERT_FALSE(catalogue.isEmpty());
    const QList<CatalogueMessage> messages = readCatalogue(catalogue);
    // Requires more than one message, so that a parse yielding nothing, or next to nothing, cannot
    // pass by checking nothing.
    ASSERT_GT(messages.size(), 1);
    for (const CatalogueMessage& message : messages) {
        const std::string where =
            (message.context + QStringLiteral(" / ") + message.source).toStdString();
        EXPECT_TRUE(message.finished) << "not translated: " << where;
        for (const QString& translation : message.translations) {
            EXPECT_FALSE(translation.trimmed().isEmpty()) << "empty translation: " << where;
            EXPECT_EQ(placeholdersOf(translation), placeholdersOf(message.source))
                << where << "\n -> " << translation.toStdString();
            // Texts printed line by line keep their line breaks at both ends.
            EXPECT_EQ(translation.endsWith(u'\n'), message.source.endsWith(u'\n')) << where;
            EXPECT_EQ(translation.startsWith(u'\n'), message.source.startsWith(u'\n')) << where;
        }
    }
}

TEST(EnglishCatalogueTest, HoldsEveryMarkedTextOfTheSources) {
    const QString lupdate = QString::fromLocal8Bit(qgetenv("VIZARO_LUPDATE"));
    if (lupdate.isEmpty())
        GTEST_SKIP() << "VIZARO_LUPDATE is not set (run through ctest)";
    const QString committed = sourceDir() + QStringLiteral("/translations/vizaro_en.ts");
    // lupdate rewrites the copy in the temporary folder, never the committed catalogue, which
    // stays the reference for the comparison.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString updated = dir.filePath(QStringLiteral("vizaro_en.ts"));
    ASSERT_TRUE(QFile::copy(committed, updated));
    // The options of the build's update_translations target.
    QProcess process;
    process.start(lupdate, {sourceDir() + QStringLiteral("/src"), QStringLiteral("-I"),
                            sourceDir() + QStringLiteral("/src"), QStringLiteral("-locations"),
                            QStringLiteral("none"), QStringLiteral("-no-obsolete"),
                            QStringLiteral("-source-language"), QStringLiteral("fr"),
                            QStringLiteral("-target-language"), QStringLiteral("en"),
                            QStringLiteral("-ts"), updated});
    // Waits at most 120000 ms, that is two minutes, for lupdate to finish before failing.
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The bytes are compared whole, so any entry lupdate adds, drops or rewrites shows up as a
    // difference.
    EXPECT_EQ(testing::readAll(updated), testing::readAll(committed))
        << "the sources' marked texts differ from translations/vizaro_en.ts: run "
           "`cmake --build build --target update_translations` and translate what it adds\n"
        << process.readAllStandardOutput().toStdString();
}

} // namespace
} // namespace vizaro
