/*
 * Draws the closed box through the style, but draws its label in a second pass so that the label
 * can carry text elided to the width of the style's edit field.
 */
#include "ui/elidingcombobox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace vizaro {

QRect ElidingComboBox::textArea() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
}

QString ElidingComboBox::shownText() const {
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, textArea().width());
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Swapped only after the frame is drawn, so only the label sees the shortened text.
    option.currentText = shownText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace vizaro
