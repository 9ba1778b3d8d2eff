#pragma once
// The one natural order of the program: letters compare without regard to case, runs of digits
// by their numeric value ("élève 2" before "Élève 10"). Used for the roster list, the photo
// names of a board and the names of a roster made from photos. Thread-safe, pure.
#include <QCollatorSortKey>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace vizaro {

// Negative when a comes first, 0 when equal, positive otherwise. The empty text comes first.
int naturalCompare(QStringView a, QStringView b);

// A key of the text that compares (QCollatorSortKey::compare) as naturalCompare compares the
// text; for lists that compare the same names many times.
QCollatorSortKey naturalSortKey(QStringView text);

// The rank of each key in natural order: two keys compare as their ranks do (equal keys share
// a rank), the empty text has rank 0 and every other key a rank from 1. Keys are prepared for
// comparison once (plain ASCII texts with a key of our own, others with the collator's), so
// this suits long lists; sorting by ranks afterwards compares integers only.
std::vector<int> naturalRanks(const QList<QStringView>& keys);

// The stable order of positions 0 .. ranks.size() - 1 by rank. `order` gives the positions in
// their present order (empty: 0, 1, 2 ...); positions of equal rank keep that order in both
// directions. Linear in the number of positions and ranks.
std::vector<int> orderByRank(const std::vector<int>& ranks, bool descending,
                             const std::vector<int>& order = {});

// The stable sorting permutation of `keys`: entry i is the index of the key that goes to place
// i. Ascending puts a later key first only when it compares smaller, descending only when it
// compares greater; keys that compare equal keep their order in both directions.
QList<qsizetype> naturalOrderPermutation(const QStringList& keys, bool descending = false);

// Sorts ascending in natural order; names that compare equal keep their order.
void sortNatural(QStringList& names);

} // namespace vizaro
