/*
 * One filter object, owned by the window, is installed on every combo box and spin box found at
 * call time; widgets added later are not covered. The filter swallows wheel events for a chooser
 * without focus and passes every other event on.
 */
#include "ui/wheelguard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace vizaro {

namespace {

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto* chooser = qobject_cast<QWidget*>(watched);
        // Returning true drops the event; a focused chooser receives the turn normally.
        return chooser && !chooser->hasFocus();
    }
};

} // namespace

void guardChoosersFromWheel(QWidget* window) {
    auto* guard = new WheelGuard(window);
    QList<QWidget*> choosers;
    for (QComboBox* list : window->findChildren<QComboBox*>())
        choosers.append(list);
    for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>())
        choosers.append(box);
    for (QWidget* chooser : choosers) {
        if (chooser->focusPolicy() == Qt::WheelFocus)
            chooser->setFocusPolicy(Qt::StrongFocus);
        chooser->installEventFilter(guard);
    }
}

} // namespace vizaro
