// File names held as text whatever their bytes: decoding, the way back, and display.
#include "roster/nativenames.h"

#include <gtest/gtest.h>

using namespace vizaro;

TEST(NativeNames, BytesThatAreNotUtf8AreEscapedOneByOneAndComeBackExactly) {
    const struct {
        QByteArray native;
        QString name;  // as held by the program
        QString shown; // as shown to the user
    } cases[] = {
        {"Paul.jpg", u"Paul.jpg"_qs, u"Paul.jpg"_qs},
        {"L\xC3\xA9"
         "a.jpg",
         u"Léa.jpg"_qs, u"Léa.jpg"_qs},
        {"P\xE9pin.jpg", u"P\xDCE9pin.jpg"_qs, u"Pépin.jpg"_qs},
        {"\x80\x9C", u"\xDC80\xDC9C"_qs, u"€œ"_qs},
        // Overlong forms, encoded surrogates, values beyond U+10FFFF and cut sequences are
        // not UTF-8: each of their bytes is escaped.
        {"\xC0\xAF", u"\xDCC0\xDCAF"_qs, u"À¯"_qs},
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"_qs, u"í\u00A0€"_qs},
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"_qs, u"ô\u0090€€"_qs},
        {"a\xE2\x82", u"a\xDCE2\xDC82"_qs, u"aâ‚"_qs},
        // A character beyond the first plane followed by an escaped byte.
        {"\xF0\x9F\x98\x80\xE9", u"\U0001F600\xDCE9"_qs, u"\U0001F600é"_qs},
        // A byte-order mark is a character of the name like any other: at its start, after an
        // escaped byte, or inside it.
        {"\xEF\xBB\xBF"
         "DUPONT Jean.jpg",
         u"\uFEFFDUPONT Jean.jpg"_qs, u"\uFEFFDUPONT Jean.jpg"_qs},
        {"\xE9\xEF\xBB\xBF.jpg", u"\xDCE9\uFEFF.jpg"_qs, u"é\uFEFF.jpg"_qs},
        {"a\xEF\xBB\xBF\xEF\xBB\xBF", u"a\uFEFF\uFEFF"_qs, u"a\uFEFF\uFEFF"_qs},
        {"", QString(), QString()},
    };
    for (const auto& c : cases) {
        const std::string label = c.native.toHex(' ').toStdString();
        EXPECT_EQ(fileNameFromNative(c.native), c.name) << label;
        EXPECT_EQ(toNativePath(c.name), c.native) << label;
        EXPECT_EQ(displayName(c.name), c.shown) << label;
        EXPECT_EQ(holdsEscapedBytes(c.name), c.name != c.shown) << label;
    }
}

TEST(NativeNames, PathsJoinEscapedNamesToOrdinaryFolders) {
    const QString path = u"/home/élève/photos/"_qs + fileNameFromNative("P\xE9pin.jpg");
    EXPECT_EQ(toNativePath(path), QByteArray("/home/\xC3\xA9l\xC3\xA8ve/photos/P\xE9pin.jpg"));
}
