// The table model behind the roster list: cells, titles, sorting and what a view sees.
#include "roster/rostermodel.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

QStringList column(const RosterModel& model, int c) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, c)).toString());
    return values;
}

} // namespace

TEST(RosterModel, ShowsFieldsUnderNumberedTitles) {
    RosterModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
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
    model.setRoster({"x;Élève 10", "y;élève 2", "z;Élève 1"}, u';', 2);
    model.SortRoster(1, SortDirection::Ascending);
    EXPECT_EQ(column(model, 1), (QStringList{"Élève 1", "élève 2", "Élève 10"}));
    model.SortRoster(1, SortDirection::Descending);
    EXPECT_EQ(column(model, 1), (QStringList{"Élève 10", "élève 2", "Élève 1"}));
    EXPECT_EQ(model.sortColumn(), 1);
    EXPECT_EQ(model.sortDirection(), SortDirection::Descending);
}

TEST(RosterModel, EqualKeysKeepTheirOrderAndShortRowsComeFirst) {
    RosterModel model;
    model.setRoster({"1;B", "2;a", "3", "4;b", "5;A", "6;"}, u';', 2);
    model.SortRoster(1, SortDirection::Ascending);
    EXPECT_EQ(column(model, 0), (QStringList{"3", "6", "2", "5", "1", "4"}));
    model.SortRoster(1, SortDirection::Descending);
    // Not the reverse of the ascending order: equal keys keep their previous relative order.
    EXPECT_EQ(column(model, 0), (QStringList{"1", "4", "2", "5", "3", "6"}));
    model.SortRoster(-1, SortDirection::Ascending);
    EXPECT_EQ(column(model, 0), (QStringList{"1", "4", "2", "5", "3", "6"}));
}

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

TEST(SortHeader, ReloadRestoresTheSortColumnWithinTheNewColumns) {
    EXPECT_EQ(restoredSortColumn(-1, 3), 0);
    EXPECT_EQ(restoredSortColumn(2, 3), 2);
    EXPECT_EQ(restoredSortColumn(4, 2), 1);
    EXPECT_EQ(restoredSortColumn(1, 0), -1);
}
