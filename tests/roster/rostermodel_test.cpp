// The table model behind the roster list: cells, titles, sorting and what a view sees.
#include "roster/naturalorder.h"
#include "roster/rostermodel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

// Collects the display text of column c for each row, in the model's current order.
QStringList column(const RosterModel& model, int c) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, c)).toString());
    return values;
}

// The list's order after a sort, worked out the slow way: a stable sort of the previous order
// comparing the two fields of each pair of rows.
QStringList referenceSort(const QStringList& previous, int c, SortDirection direction) {
    // A plain split is enough here. value(c) gives an empty string for a missing field, so a
    // missing field and an empty one compare alike.
    const auto fieldOfLine = [c](const QString& line) {
        return line.split(u';').value(c); // the test lines hold no quotes
    };
    QStringList sorted = previous;
    // stable_sort keeps the previous relative order of equal keys. Descending tests compared > 0
    // and does not reverse the list, so ties keep their order in both directions.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) {
        const int compared = naturalCompare(fieldOfLine(a), fieldOfLine(b));
        return direction == SortDirection::Ascending ? compared < 0 : compared > 0;
    });
    return sorted;
}

// Gives the raw source lines in display order, so whole rows can be compared with the reference.
QStringList displayedLines(const RosterModel& model) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines.append(model.line(row));
    return lines;
}

} // namespace

TEST(RosterModel, ShowsFieldsUnderNumberedTitles) {
    RosterModel model;
    // The tester checks the model's contract on every change, and in Fatal mode it stops at the
    // first breach, during setRoster or clear alike.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Column titles count from 1. A quoted field holding the separator is shown without its
    // quotes. The short row "SEUL" shows empty cells, and rowFields returns only the fields a row
    // really has, so MARTIN gives 2, not 3.
    model.setRoster({"DUPONT;Jean;5e3", "MARTIN;\"Léa; dite Lili\"", "SEUL"}, u';', 3);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Champ 1");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Champ 3");
    EXPECT_EQ(column(model, 1), (QStringList{"Jean", "Léa; dite Lili", ""}));
    EXPECT_EQ(model.field(2, 2), "");
    EXPECT_EQ(model.field(0, -1), "");
    EXPECT_EQ(model.rowFields(1), (QStringList{"MARTIN", "Léa; dite Lili"}));

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(RosterModel, SortsNaturallyInBothDirections) {
    RosterModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Natural order compares the number as a number and ignores the case of the É. That gives 1,
    // 2, 10 ascending, and the model records the last sort's column and direction.
    model.setRoster({"x;Élève 10", "y;élève 2", "z;Élève 1"}, u';', 2);
    model.SortRoster(1, SortDirection::Ascending);
    EXPECT_EQ(column(model, 1), (QStringList{"Élève 1", "élève 2", "Élève 10"}));
    model.SortRoster(1, SortDirection::Descending);
    EXPECT_EQ(column(model, 1), (QStringList{"Élève 10", "élève 2", "Élève 1"}));
    EXPECT_EQ(model.sortColumn(), 1);
    EXPECT_EQ(model.sortDirection(), SortDirection::Descending);
}

// Ascending on column 1: row 3 has no field and row 6 an empty one, so both come first, still 3
// before 6. Then a/A (2, 5) and B/b (1, 4), since case does not split ties. Descending starts from
// that order, giving 1, 4, 2, 5, 3, 6.
TEST(RosterModel, EqualKeysKeepTheirOrderAndShortRowsComeFirst) {
    RosterModel model;
    model.setRoster({"1;B", "2;a", "3", "4;b", "5;A", "6;"}, u';', 2);
    model.SortRoster(1, SortDirection::Ascending);
    EXPECT_EQ(column(model, 0), (QStringList{"3", "6", "2", "5", "1", "4"}));
    model.SortRoster(1, SortDirection::Descending);
    // Not the reverse of the ascending order: equal keys keep their previous relative order.
    EXPECT_EQ(column(model, 0), (QStringList{"1", "4", "2", "5", "3", "6"}));
    // A negative column leaves the order unchanged.
    model.SortRoster(-1, SortDirection::Ascending);
    EXPECT_EQ(column(model, 0), (QStringList{"1", "4", "2", "5", "3", "6"}));
}

// Row 0 ("c") is selected. After the sort, "c" sits at row 2, and the selection follows it through
// one layoutChanged signal.
TEST(RosterModel, SortTellsViewsAndKeepsTheirSelectionOnTheSameLines) {
    RosterModel model;
    model.setRoster({"c", "a", "b"}, u';', 1);
    QItemSelectionModel selection(&model);
    selection.select(model.index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy layoutChanged(&model, &QAbstractItemModel::layoutChanged);

    model.SortRoster(0, SortDirection::Ascending);
    EXPECT_EQ(layoutChanged.count(), 1);
    const QModelIndexList selected = selection.selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), 2);
    EXPECT_EQ(selected[0].data().toString(), "c");
}

// Clicking the column already sorted flips the direction, while clicking another column starts
// ascending. So the first click on column 1, with column 0 sorted, is ascending.
TEST(SortHeader, ClicksAlternateOnOneColumnAndStartAscendingOnAnother) {
    int sortColumn = 0;
    SortDirection direction = SortDirection::Ascending; // after a first load
    const auto click = [&](int clicked) {
        direction = nextSortDirection(clicked, sortColumn, direction);
        sortColumn = clicked;
        return direction;
    };
    EXPECT_EQ(click(1), SortDirection::Ascending);
    EXPECT_EQ(click(1), SortDirection::Descending);
    EXPECT_EQ(click(1), SortDirection::Ascending);
    EXPECT_EQ(click(1), SortDirection::Descending);
    EXPECT_EQ(click(0), SortDirection::Ascending);
}

// No saved column (-1) gives 0, a saved column past the new width gives the last one (4 of 2 gives
// 1), and no columns at all gives -1.
TEST(SortHeader, ReloadRestoresTheSortColumnWithinTheNewColumns) {
    EXPECT_EQ(restoredSortColumn(-1, 3), 0);
    EXPECT_EQ(restoredSortColumn(2, 3), 2);
    EXPECT_EQ(restoredSortColumn(4, 2), 1);
    EXPECT_EQ(restoredSortColumn(1, 0), -1);
}

TEST(RosterModel, EverySortAgreesWithAStableSortOfTheFields) {
    // Names, spellings that compare equal, empty and missing fields, numbers.
    QStringList lines;
    // For example, i = 1 gives n = 37 and "élève 37;Classe 1;4". Every seventh line has an empty
    // second field, and every fourth line has no third field.
    for (int i = 0; i < 300; ++i) {
        const int n = (i * 37) % 41;
        QString line =
            (i % 3 == 0 ? QStringLiteral("Élève %1") : QStringLiteral("élève %1")).arg(n);
        line += i % 7 == 0 ? QStringLiteral(";") : QStringLiteral(";Classe %1").arg(i % 5);
        if (i % 4 != 0)
            line += QStringLiteral(";%1").arg((i * 13) % 9);
        lines.append(line);
    }
    RosterModel model;
    model.setRoster(lines, u';', 3);
    QStringList expected = lines;
    const struct {
        int column;
        SortDirection direction;
    } sorts[] = {
        {0, SortDirection::Ascending},  {0, SortDirection::Descending},
        {1, SortDirection::Descending}, {2, SortDirection::Ascending},
        {1, SortDirection::Ascending},  {0, SortDirection::Descending},
        {2, SortDirection::Descending}, {0, SortDirection::Ascending},
    };
    // Each sort is checked against the reference applied to the previous expected order, so
    // stability across chained sorts is tested. Every 17th row's fields are checked too.
    for (const auto& sort : sorts) {
        model.SortRoster(sort.column, sort.direction);
        expected = referenceSort(expected, sort.column, sort.direction);
        ASSERT_EQ(displayedLines(model), expected) << sort.column;
        for (int row = 0; row < model.rowCount(); row += 17)
            ASSERT_EQ(model.rowFields(row), expected[row].split(u';')) << row;
    }

    // A new roster of the same size sorts by its own fields, not by what the last one held.
    QStringList reversed(lines.crbegin(), lines.crend());
    model.setRoster(reversed, u';', 3);
    model.SortRoster(0, SortDirection::Ascending);
    EXPECT_EQ(displayedLines(model), referenceSort(reversed, 0, SortDirection::Ascending));
}

TEST(RosterModel, WideRowsGiveEveryFieldInItsColumn) {
    constexpr int kFields = 60'000;
    QStringList fields;
    for (int k = 0; k < kFields; ++k)
        fields.append(k % 1000 == 999 ? QStringLiteral("\"%1;x\"").arg(k) : QString::number(k));
    RosterModel model;
    model.setRoster({fields.join(u';'), QStringLiteral("court;\"a\"\"b\"")}, u';', kFields);
    EXPECT_EQ(model.columnCount(), kFields);
    for (int k : {0, 1, 998, 999, 30'000, kFields - 1}) {
        const QString expected =
            k % 1000 == 999 ? QStringLiteral("%1;x").arg(k) : QString::number(k);
        EXPECT_EQ(model.data(model.index(0, k)).toString(), expected) << k;
    }
    EXPECT_EQ(model.rowFields(0).size(), kFields);
    EXPECT_EQ(model.rowFields(1), (QStringList{"court", "a\"b"}));
    EXPECT_EQ(model.field(1, 2), QString());
    EXPECT_EQ(model.field(1, kFields - 1), QString());

    // The short row has nothing in the last column, so it sorts first, and the wide line moves to
    // row 1.
    model.SortRoster(kFields - 1, SortDirection::Ascending); // the short row has it empty
    EXPECT_EQ(model.field(0, 0), "court");
    EXPECT_EQ(model.line(1), fields.join(u';'));
}
