#pragma once
// The one natural order of the program: letters compare without regard to case, runs of digits
// by their numeric value ("élève 2" before "Élève 10"). Used for the roster list, the photo
// names of a board and the names of a roster made from photos. Thread-safe, pure.
#include <QString>
#include <QStringList>

namespace vizaro {

// Negative when a comes first, 0 when equal, positive otherwise. The empty text comes first.
int naturalCompare(QStringView a, QStringView b);

// Sorts ascending in natural order; names that compare equal keep their order.
void sortNatural(QStringList& names);

} // namespace vizaro
