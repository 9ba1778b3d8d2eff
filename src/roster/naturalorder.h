#pragma once
// The one natural order of the program: letters compare without regard to case, runs of digits
// by their numeric value ("élève 2" before "Élève 10"). Used for the roster list, the photo
// names of a board and the names of a roster made from photos. Thread-safe, pure.
#include <QList>
#include <QString>
#include <QStringList>

namespace vizaro {

// Negative when a comes first, 0 when equal, positive otherwise. The empty text comes first.
int naturalCompare(QStringView a, QStringView b);

// The stable sorting permutation of `keys`: entry i is the index of the key that goes to place
// i. Ascending puts a later key first only when it compares smaller, descending only when it
// compares greater; keys that compare equal keep their order in both directions. Each key is
// prepared once, so this suits long lists (it agrees with naturalCompare).
QList<qsizetype> naturalOrderPermutation(const QStringList& keys, bool descending = false);

// Sorts ascending in natural order; names that compare equal keep their order.
void sortNatural(QStringList& names);

} // namespace vizaro
