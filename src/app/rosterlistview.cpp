#include "app/rosterlistview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace vizaro {

namespace {

constexpr int kHeaderHeight = 17;

// A header of fixed height on which any mouse button clicks a column. Qt's header reacts to
// the left button only (which also resizes and drags); a right or middle click, pressed and
// released on the same column, is reported as a click of that column too.
class FixedHeightHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override {
        QSize hint = QHeaderView::sizeHint();
        hint.setHeight(kHeaderHeight);
        return hint;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            return QHeaderView::mousePressEvent(event);
        m_pressedButton = event->button();
        m_pressedSection = logicalIndexAt(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            return QHeaderView::mouseReleaseEvent(event);
        const int section = logicalIndexAt(event->position().toPoint());
        const bool sameClick = event->button() == m_pressedButton && section == m_pressedSection;
        m_pressedButton = Qt::NoButton;
        if (sameClick && section >= 0)
            emit sectionClicked(section);
    }

private:
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    int m_pressedSection = -1;
};

// Draws cells as usual but never the focus rectangle.
class NoFocusRectDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

QPalette listPalette(QPalette palette) {
    palette.setColor(QPalette::Base, QColor(254, 231, 150));
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, highlight);
    palette.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    return palette;
}

} // namespace

RosterListView::RosterListView(QWidget* parent) : QTreeView(parent) {
    auto* header = new FixedHeightHeader(Qt::Horizontal, this);
    setHeader(header);
    // The window sorts on header clicks itself. Turning the view's own sorting off also makes
    // the header unclickable and hides its arrow, so this comes before the header's settings.
    setSortingEnabled(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setFirstSectionMovable(true); // a tree view keeps its first column in place
    header->setSortIndicatorShown(true);
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setStretchLastSection(true);

    setItemDelegate(new NoFocusRectDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setPalette(listPalette(palette()));
}

void RosterListView::keyboardSearch(const QString&) {}

void RosterListView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // A with anything but Ctrl alone does nothing, not even the type-ahead search, which
    // would replace the selection with the first row starting with "a".
    if (event->key() == Qt::Key_A) {
        if (modifiers == Qt::ControlModifier)
            selectAll();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        event->accept();
        emit refreshRequested();
        return;
    }
    // The menu key, or Shift+F10, offers the sorts the header's clicks make.
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        event->accept();
        // At the current row when it is in view, else at the top of the rows.
        const QPoint row = visualRect(currentIndex()).center();
        showSortMenu(
            viewport()->mapToGlobal(viewport()->rect().contains(row) ? row : QPoint(4, 4)));
        return;
    }
    QTreeView::keyPressEvent(event);
}

void RosterListView::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on the header sorts by itself; only the rows offer the menu.
    if (header()->rect().contains(header()->mapFromGlobal(event->globalPos()))) {
        event->ignore();
        return;
    }
    event->accept();
    showSortMenu(event->globalPos());
}

void RosterListView::showSortMenu(QPoint at) {
    if (!model() || model()->columnCount() == 0)
        return;
    QMenu menu(this);
    for (int column = 0; column < model()->columnCount(); ++column) {
        const QString title = model()->headerData(column, Qt::Horizontal).toString();
        QAction* sort = menu.addAction(tr("Trier par « %1 »").arg(title));
        connect(sort, &QAction::triggered, this, [this, column] { emit sortRequested(column); });
    }
    menu.exec(at);
}

} // namespace vizaro
