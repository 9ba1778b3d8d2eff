#pragma once
// A drop-down list whose closed box ends a text too long for it with "…" instead of cutting it
// in the middle of a letter: the reader sees there is more, which the open list shows whole.
// User-interface thread only.
#include <QComboBox>

namespace vizaro {

class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    // The text the closed box shows for the current item.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};

} // namespace vizaro
