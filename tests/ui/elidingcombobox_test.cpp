// The closed drop-down list ends a long text with "…", and shows a short one whole.
#include "ui/elidingcombobox.h"

#include <gtest/gtest.h>

using vizaro::ElidingComboBox;

TEST(ElidingComboBox, EndsATextTooLongWithAnEllipsis) {
    ElidingComboBox list;
    list.setFixedWidth(125);
    list.addItems(
        {QStringLiteral("MOREAU, LEFÈVRE, DUPONT, MARTIN, DURAND"), QStringLiteral("NOM")});
    const QString shown = list.shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("MOREAU"))) << shown.toStdString();
    list.setCurrentIndex(1);
    EXPECT_EQ(list.shownText(), QStringLiteral("NOM"));
    // Drawn without complaint.
    EXPECT_FALSE(list.grab().isNull());
}
