// The natural order shared by the roster list, the photo names and roster creation.
#include "roster/naturalorder.h"

#include <QRandomGenerator>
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

// Texts made only of ASCII letters, digits, spaces, hyphens, dots and apostrophes are ranked
// without the collator's sort keys: their ranks must still agree with the comparison, across
// case, digit runs with leading zeros, and every kind of character next to every other.
TEST(NaturalOrder, RanksOfPlainTextsAgreeWithTheComparison) {
    const QString alphabet = QStringLiteral("aAbBzZ0019 -.'");
    QRandomGenerator random(2026);
    const auto randomText = [&] {
        QString text;
        for (int length = random.bounded(1, 7); length > 0; --length)
            text += alphabet[random.bounded(int(alphabet.size()))];
        return text;
    };
    QStringList texts = {QString()};
    for (int i = 0; i < 1500; ++i) {
        const QString text = randomText();
        texts << text << text.toUpper() << text + randomText(); // equal and prefixed neighbours
    }
    const QList<QStringView> keys(texts.begin(), texts.end());
    const std::vector<int> ranks = naturalRanks(keys);
    EXPECT_EQ(ranks[0], 0); // the empty text
    for (int n = 0; n < 200'000; ++n) {
        const int i = random.bounded(int(texts.size()));
        const int j = random.bounded(int(texts.size()));
        const int byRank = ranks[i] < ranks[j] ? -1 : (ranks[i] > ranks[j] ? 1 : 0);
        ASSERT_EQ(byRank, naturalCompare(texts[i], texts[j]))
            << texts[i].toStdString() << " / " << texts[j].toStdString();
    }
}

TEST(NaturalOrder, RanksCompareAsTheirKeys) {
    const QStringList texts = {"Élève 10", "", "élève 2", "DUPONT", "dupont", "Élève 1", "", "a"};
    QList<QStringView> keys;
    for (const QString& text : texts)
        keys.append(text);
    const std::vector<int> ranks = naturalRanks(keys);
    ASSERT_EQ(ranks.size(), size_t(texts.size()));
    EXPECT_EQ(ranks, (std::vector<int>{5, 0, 4, 2, 2, 3, 0, 1}));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = 0; j < texts.size(); ++j) {
            const int byRank = ranks[i] < ranks[j] ? -1 : (ranks[i] > ranks[j] ? 1 : 0);
            EXPECT_EQ(byRank, naturalCompare(texts[i], texts[j])) << i << " " << j;
        }
    }
}

TEST(NaturalOrder, OrderByRankIsStableInBothDirectionsFromAnyPresentOrder) {
    const std::vector<int> ranks = {2, 0, 1, 2, 0, 1};
    const struct {
        std::vector<int> present;
        bool descending;
        std::vector<int> sorted;
    } cases[] = {
        {{}, false, {1, 4, 2, 5, 0, 3}},
        {{}, true, {0, 3, 2, 5, 1, 4}},
        {{5, 4, 3, 2, 1, 0}, false, {4, 1, 5, 2, 3, 0}},
        {{5, 4, 3, 2, 1, 0}, true, {3, 0, 5, 2, 4, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderByRank(ranks, c.descending, c.present), c.sorted) << c.descending;
    EXPECT_TRUE(orderByRank({}, false).empty());
}

TEST(NaturalOrder, LongListsSortAsTheComparisonSays) {
    // Enough distinct texts for the keys to be prepared in shares; every text twice, in two
    // spellings that compare equal, so that stability shows.
    constexpr int kCount = 50'000;
    QStringList names;
    for (int i = 0; i < kCount; ++i)
        names.append(QStringLiteral("Élève %1 b").arg(qint64(i) * 7919 % kCount));
    for (int i = 0; i < kCount; ++i)
        names.append(QStringLiteral("élève %1 B").arg(qint64(i) * 104729 % kCount));
    for (bool descending : {false, true}) {
        const QList<qsizetype> order = naturalOrderPermutation(names, descending);
        ASSERT_EQ(order.size(), names.size());
        for (qsizetype place = 1; place < order.size(); ++place) {
            const int compared = naturalCompare(names[order[place - 1]], names[order[place]]);
            ASSERT_TRUE(descending ? compared >= 0 : compared <= 0) << place;
            if (compared == 0) { // the same number: the capitalised spelling came first
                ASSERT_LT(order[place - 1], order[place]) << place;
            }
        }
    }
}
