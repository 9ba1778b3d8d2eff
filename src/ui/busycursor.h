#pragma once
// Shows the busy pointer (arrow with hourglass) for the lifetime of the object.
// User-interface thread only.
#include <QApplication>
#include <QCursor>

namespace vizaro {

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace vizaro
