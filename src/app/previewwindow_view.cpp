// The preview window's drawing: the page scaled into its view, the outlines of suspect pairs and
// of unreadable photos over it; the cells' tooltips and the double-click that opens a photo.
#include "app/previewwindow_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

namespace vizaro {

namespace {

// The grey filled behind the page and in the margins left around it by the kept proportions.
const QColor kAroundColour(128, 128, 128);

} // namespace

PreviewBoardView::PreviewBoardView(PreviewWindow& window) : QWidget(&window), m_window(window) {
    setObjectName(QStringLiteral("Apercu_Planche"));
    setMouseTracking(true);
    setMinimumSize(200, 140);
}

// Fits the page into the widget, less 4 pixels on each side, keeping its proportions and centring
// it. Example: widget 408×308, page 800×400 → room 400×300, shown 400×200 at (4, 54). A null page
// gives an empty rectangle, which toView, cellAt and paintEvent treat as nothing shown.
QRectF PreviewBoardView::pageRect() const {
    const QImage& page = m_window.m_page;
    if (page.isNull())
        return {};
    const QSizeF room = QSizeF(size()).shrunkBy(QMarginsF(4, 4, 4, 4));
    QSizeF shown = QSizeF(page.size()).scaled(room, Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QRectF PreviewBoardView::toView(const QRect& pageRectangle) const {
    const QRectF shown = pageRect();
    const QImage& page = m_window.m_page;
    if (shown.isEmpty())
        return {};
    // One scale serves both axes because the page is scaled proportionally. Example: page 800 wide
    // shown 400 wide → 0.5, so a page rectangle at (100, 50) sized 200×100 maps to offset + (50,
    // 25) sized 100×50.
    const double scale = shown.width() / page.width();
    return QRectF(shown.topLeft() + QPointF(pageRectangle.topLeft()) * scale,
                  QSizeF(pageRectangle.size()) * scale);
}

int PreviewBoardView::cellAt(QPoint viewPoint) const {
    const BoardPreviewLayout* layout = m_window.currentLayout();
    const QRectF shown = pageRect();
    if (!layout || shown.isEmpty())
        return -1;
    const double scale = shown.width() / m_window.m_page.width();
    // The reverse of toView. floor keeps points left of or above the page negative instead of
    // truncating them to 0, which would land on the first row or column.
    const QPointF onPage = (QPointF(viewPoint) - shown.topLeft()) / scale;
    return layout->cellAt(QPoint(int(std::floor(onPage.x())), int(std::floor(onPage.y()))));
}

void PreviewBoardView::updateCell(int index) {
    const BoardPreviewLayout* layout = m_window.currentLayout();
    // Repaints the cell's rectangle in the view plus 3 pixels on each side, so its outline is
    // repainted with it.
    if (layout && index >= 0 && index < layout->cells.size())
        update(toView(layout->cells.at(index).rect).toAlignedRect().adjusted(-3, -3, 3, 3));
}

void PreviewBoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kAroundColour);
    const QRectF shown = pageRect();
    if (shown.isEmpty())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The outlines and crosses are painted only on the widget, after the page, so currentPage
    // keeps the board's own pixels.
    painter.drawImage(shown, m_window.m_page);
    const BoardPreviewLayout* layout = m_window.currentLayout();
    if (!layout)
        return;
    QPen pen(kSuspectColour);
    pen.setWidthF(3);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const PreviewCell& cell : layout->cells) {
        // Insetting by half the 3-pixel pen keeps the whole outline inside the cell.
        if (cell.suspect)
            painter.drawRect(toView(cell.rect).adjusted(1.5, 1.5, -1.5, -1.5));
    }
    // A photo that cannot be read: its empty photo area crossed out.
    QPen unreadable(kSuspectColour);
    unreadable.setWidthF(2);
    unreadable.setStyle(Qt::DashLine);
    painter.setPen(unreadable);
    for (int i = 0; i < layout->cells.size(); ++i) {
        if (!m_window.photoUnreadable(i))
            continue;
        // Inset by 4 view pixels so the cross stays clear of the cell's outline.
        const QRectF area = toView(layout->cells.at(i).photoArea).adjusted(4, 4, -4, -4);
        painter.drawLine(area.topLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomLeft());
    }
}

bool PreviewBoardView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = cellAt(help->pos());
        // Passing the cell's rectangle makes Qt hide the tooltip once the mouse leaves that cell.
        // The event is consumed even over empty space, where any tooltip is hidden.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_window.cellToolTip(index), this,
                               toView(m_window.m_layout->cells.at(index).rect).toAlignedRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PreviewBoardView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = cellAt(event->position().toPoint());
    // A double-click outside every cell goes on to QWidget's default handling.
    if (index < 0)
        return QWidget::mouseDoubleClickEvent(event);
    event->accept();
    const QString& photo = m_window.m_layout->cells.at(index).photoPath;
    if (!photo.isEmpty()) // a person without a photo has none to open
        emit m_window.photoActivated(photo);
}

} // namespace vizaro
