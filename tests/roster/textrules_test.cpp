// The trimming, extension and base-name rules shared by the whole program.
#include "roster/textrules.h"

#include <gtest/gtest.h>

using namespace vizaro;

TEST(TextRules, TrimRemovesCodes32AndBelowAtBothEnds) {
    const struct {
        QString text;
        QString trimmed;
        // What trimmedLowCodes gives when told to keep the tab: trimming then stops at the first
        // tab met from either end, so " \t a \t " loses its outer spaces and keeps "\t a \t".
        QString keepingTabs;
    } cases[] = {
        {u"  a b  "_qs, u"a b"_qs, u"a b"_qs},
        {u"\t\r\n\x1f a\u00A0"_qs, u"a\u00A0"_qs, u"\t\r\n\x1f a\u00A0"_qs},
        {u"\ta\t"_qs, u"a"_qs, u"\ta\t"_qs},
        {u" \t a \t "_qs, u"a"_qs, u"\t a \t"_qs},
        {QString(QChar(0)) + u"x"_qs, u"x"_qs, u"x"_qs},
        {u"   "_qs, QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        // U+00A0 is above 32, so it ends the trim on the right; a text made only of codes 32 and
        // below becomes the null QString, like the empty one.
        EXPECT_EQ(trimLowCodes(c.text), c.trimmed) << c.text.toStdString();
        EXPECT_EQ(trimmedLowCodes(c.text), c.trimmed) << c.text.toStdString();
        EXPECT_EQ(trimmedLowCodes(c.text, u'\t'), c.keepingTabs) << c.text.toStdString();
    }
}

TEST(TextRules, ExtensionAndBaseNameSplitAtTheLastDot) {
    const struct {
        QString name;
        QString extension;
        QString base;
    } cases[] = {
        {u"photo.jpg"_qs, u".jpg"_qs, u"photo"_qs},
        {u"DUPONT.Jean.JPEG"_qs, u".JPEG"_qs, u"DUPONT.Jean"_qs},
        {u".e.jpg"_qs, u".jpg"_qs, u".e"_qs},
        {u"dupont."_qs, u"."_qs, u"dupont"_qs},
        {u"jpg"_qs, QString(), u"jpg"_qs},
        {QString(), QString(), QString()},
    };
    // The extension keeps its dot and starts at the last one: ".e.jpg" gives ".jpg" and ".e",
    // "dupont." gives "." and "dupont", and a name with no dot is all base.
    for (const auto& c : cases) {
        EXPECT_EQ(extensionOf(c.name).toString(), c.extension) << c.name.toStdString();
        EXPECT_EQ(baseNameOf(c.name).toString(), c.base) << c.name.toStdString();
    }
}

TEST(TextRules, Windows1252BytesGiveTheirLetters) {
    EXPECT_EQ(decodeWindows1252("\xC9l\xE8ve \x80 \x9C \x8C \x81 A"), u"Élève € œ Œ \u0081 A"_qs);
    EXPECT_EQ(windows1252Char(0x92), QChar(u'\u2019'));
    EXPECT_EQ(windows1252Char(0xFF), QChar(u'ÿ'));
}
