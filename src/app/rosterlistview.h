#pragma once
// The roster list's view: a flat multi-column list with whole-row extended selection, a 17-pixel
// header whose clicks the window turns into sorts (the view never sorts by itself), selected
// rows in the highlight colour with white text whether or not the list has the focus, and no
// focus rectangle. Keys: Ctrl+A (exactly Ctrl) selects every row, A with any other modifiers
// (or none) does nothing; F5 asks for a recount through refreshRequested. User-interface thread
// only.
#include <QTreeView>

namespace vizaro {

class RosterListView : public QTreeView {
    Q_OBJECT
public:
    explicit RosterListView(QWidget* parent = nullptr);

signals:
    void refreshRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vizaro
