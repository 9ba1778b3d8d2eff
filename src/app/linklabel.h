#pragma once
// A text link: blue, bold, 7 points, hand pointer; a left click on it is reported.
// User-interface thread only.
#include <QLabel>

namespace vizaro {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vizaro
