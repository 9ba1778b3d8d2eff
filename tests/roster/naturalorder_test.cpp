// The natural order shared by the roster list, the photo names and roster creation.
#include "roster/naturalorder.h"

#include <gtest/gtest.h>

using namespace vizaro;

TEST(NaturalOrder, ComparesLettersWithoutCaseAndDigitRunsByValue) {
    const struct {
        const char* first;
        const char* second;
    } ordered[] = {
        {"photo9", "photo10"},
        {"photo2.jpg", "photo10.jpg"},
        {"ELEVE 2", "ELEVE 10"},
        {"élève 2", "Élève 10"},
        {"Élève 1", "élève 2"},
        {"ADAM Luc.JPEG", "BRUN Léo.jpg"},
        {"abc", "ABD"},
        {"ABC", "abd"},
        {"", "a"},
        {"", "0"},
        {"", " "},
        {"9", "10"},
        {"a9b", "a10a"},
    };
    for (const auto& c : ordered) {
        const QString a = QString::fromUtf8(c.first);
        const QString b = QString::fromUtf8(c.second);
        EXPECT_LT(naturalCompare(a, b), 0) << c.first << " < " << c.second;
        EXPECT_GT(naturalCompare(b, a), 0) << c.second << " > " << c.first;
    }
    EXPECT_EQ(naturalCompare(u"DUPONT", u"dupont"), 0);
    EXPECT_EQ(naturalCompare(u"", u""), 0);
}

TEST(NaturalOrder, SortingAgreesWithTheComparisonAndIsStable) {
    QStringList names = {"photo10.jpg", "Photo2.jpg", "",           "photo1.JPG", "PHOTO2.jpg",
                         "b",           "A",          "photo2.jpg", "é",          "e 3"};
    const QStringList original = names;
    sortNatural(names);
    EXPECT_EQ(names, (QStringList{"", "A", "b", "é", "e 3", "photo1.JPG", "Photo2.jpg",
                                  "PHOTO2.jpg", "photo2.jpg", "photo10.jpg"}));
    for (qsizetype i = 1; i < names.size(); ++i)
        EXPECT_LE(naturalCompare(names[i - 1], names[i]), 0) << i;

    // Descending keeps equal keys in their first order as well.
    const QList<qsizetype> down = naturalOrderPermutation(original, /*descending=*/true);
    QStringList descending;
    for (qsizetype index : down)
        descending.append(original[index]);
    EXPECT_EQ(descending, (QStringList{"photo10.jpg", "Photo2.jpg", "PHOTO2.jpg", "photo2.jpg",
                                       "photo1.JPG", "e 3", "é", "b", "A", ""}));
}
