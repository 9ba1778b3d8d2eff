/*
 * Checks NormalizeDecimalText and normalizedRatioText. NormalizeDecimalText reads a decimal
 * written with a comma or a point and gives 0.75 for anything it cannot read. normalizedRatioText
 * clamps the value to 0,2..5 and writes it back with a comma. One test sets a German default
 * locale to show that neither function goes through it.
 */
#include "board/boardsettings.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

struct DecimalCase {
    const char* text;
    double expected;
};

// A space around the text is trimmed but a tab is not ("\t1,5" falls back). An exponent that
// overflows (1e400), "nan" and "inf" fall back too.
const DecimalCase kDecimalCases[] = {
    {"0,75", 0.75},
    {"0.75", 0.75},
    {" 0,75 ", 0.75},
    {"1,5", 1.5},
    {"1.5", 1.5},
    {"12", 12.0},
    {"-3", -3.0},
    {"+2,5", 2.5},
    {",5", 0.5},
    {"5,", 5.0},
    {"1,5e1", 15.0},
    {"2E-1", 0.2},
    {"1e+2", 100.0},
    // Not numbers: both marks are decimal marks, so a thousands separator makes two of them.
    {"1.000,5", 0.75},
    {"1.234,5", 0.75},
    {"1,2,3", 0.75},
    {"", 0.75},
    {"   ", 0.75},
    {"abc", 0.75},
    {"1a", 0.75},
    {",", 0.75},
    {"e5", 0.75},
    {"1e", 0.75},
    {"\t1,5", 0.75},
    {"1 5", 0.75},
    {"1e400", 0.75},
    {"nan", 0.75},
    {"inf", 0.75},
    {"１", 0.75}, // a full-width digit is no ASCII digit
};

} // namespace

TEST(NormalizeDecimalText, ReadsCommaAndPointAlikeAndFallsBackTo075) {
    for (const DecimalCase& c : kDecimalCases)
        EXPECT_DOUBLE_EQ(NormalizeDecimalText(QString::fromUtf8(c.text)), c.expected)
            << "text: \"" << c.text << "\"";
}

// The default locale is restored at the end, so later tests do not run under German. EXPECT
// failures do not stop the test, so the restore always runs.
TEST(NormalizeDecimalText, IgnoresTheUserLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(NormalizeDecimalText(QStringLiteral("1.5")), 1.5);
    EXPECT_DOUBLE_EQ(NormalizeDecimalText(QStringLiteral("1,5")), 1.5);
    EXPECT_EQ(normalizedRatioText(QStringLiteral("1.25")), QStringLiteral("1,25"));
    QLocale::setDefault(saved);
}

// Out-of-range values clamp to an end: "-1" and "0.1" give "0,2", "12" and "1e1" give "5".
// Trailing zeros go ("5.0" gives "5"), while "0,3333" keeps all its digits.
TEST(NormalizedRatioText, ClampsAndWritesTheShortestFrenchForm) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "0,75"},   {"abc", "0,75"}, {"1.000,5", "0,75"},  {"0,75", "0,75"},
        {"1.5", "1,5"}, {"1,5", "1,5"},  {"0.1", "0,2"},       {"0,2", "0,2"},
        {"-1", "0,2"},  {"12", "5"},     {"5", "5"},           {"5.0", "5"},
        {"1e1", "5"},   {" 2 ", "2"},    {"0,3333", "0,3333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalizedRatioText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << "text: \"" << c.text << "\"";
}
