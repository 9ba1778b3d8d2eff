#pragma once
// A small square filled with one colour; a press of any mouse button on it, or Space or Enter
// while it has the keyboard (Tab reaches it), is reported, so that the window can offer a colour
// dialog. User-interface thread only.
#include <QColor>
#include <QFrame>

namespace vizaro {

class ColorSquare : public QFrame {
    Q_OBJECT
public:
    explicit ColorSquare(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void pressed();
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_color = Qt::white;
};

} // namespace vizaro
