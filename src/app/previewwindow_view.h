#pragma once
// The preview window's drawing, internal to previewwindow*.cpp: the view its board is drawn in.
#include "app/previewwindow.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QWidget>

class QEvent;
class QMouseEvent;
class QPaintEvent;

namespace vizaro {

// The outlines of suspect pairs and unreadable photos, and the line about them under the board.
inline const QColor kSuspectColour(220, 0, 0);

// The board scaled into the widget, keeping its proportions and centred; the suspect cells
// outlined in red over it.
class PreviewBoardView : public QWidget {
public:
    explicit PreviewBoardView(PreviewWindow& window);

    // Where the page is drawn in the widget.
    QRectF pageRect() const;
    QRectF toView(const QRect& pageRectangle) const;
    int cellAt(QPoint viewPoint) const;
    void updateCell(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    PreviewWindow& m_window;
};

} // namespace vizaro
