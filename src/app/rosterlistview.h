#pragma once
// The roster list's view: a flat multi-column list with whole-row extended selection, a 17-pixel
// header whose clicks the window turns into sorts (the view never sorts by itself), selected
// rows in the highlight colour with white text whether or not the list has the focus, and no
// focus rectangle. A click of any mouse button on a header sorts; every column, the first one
// included, can be resized and dragged to another place. Keys: Ctrl+A (exactly Ctrl) selects every
// row, A with any other modifiers (or none) does nothing; F5 asks for a recount through
// refreshRequested. Typing letters or digits does nothing: there is no type-ahead search, which
// would replace the user's selection with one row. The menu key, Shift+F10 or a right click on
// the rows open a menu of the columns, whose choice sorts as a click on that header does
// (sortRequested), so that sorting needs no mouse. The view does no work per row (uniform row
// heights, no sizing to contents), so that long rosters show and sort at once.
// User-interface thread only.
#include <QTreeView>

namespace vizaro {

class RosterListView : public QTreeView {
    Q_OBJECT
public:
    explicit RosterListView(QWidget* parent = nullptr);

    // The type-ahead search is off: the keys it would take select nothing.
    void keyboardSearch(const QString& search) override;

signals:
    void refreshRequested();
    void sortRequested(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showSortMenu(QPoint globalPosition);
};

} // namespace vizaro
