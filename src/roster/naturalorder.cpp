#include "roster/naturalorder.h"

#include "roster/nativenames.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace vizaro {

namespace {

// QCollator::compare is const and reentrant; one per thread keeps it cheap to call.
const QCollator& frenchNumericCollator() {
    thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collator;
}

// File names whose bytes were not UTF-8 compare by the letters they show.
QString comparable(QStringView text) {
    return holdsEscapedBytes(text) ? displayName(text) : text.toString();
}

int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

int naturalCompare(QStringView a, QStringView b) {
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    if (holdsEscapedBytes(a) || holdsEscapedBytes(b))
        return sign(frenchNumericCollator().compare(comparable(a), comparable(b)));
    return sign(frenchNumericCollator().compare(a, b));
}

QList<qsizetype> naturalOrderPermutation(const QStringList& keys, bool descending) {
    // The empty keys come first (last when descending), in their own order. The others are
    // ordered by collation keys, made once per key instead of once per comparison.
    QList<qsizetype> empty;
    std::vector<qsizetype> filled;
    std::vector<QCollatorSortKey> collationKeys;
    collationKeys.reserve(keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty()) {
            empty.append(i);
        } else {
            filled.push_back(i);
            collationKeys.push_back(frenchNumericCollator().sortKey(comparable(keys[i])));
        }
    }
    std::vector<qsizetype> order(filled.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return descending ? collationKeys[b].compare(collationKeys[a]) < 0
                          : collationKeys[a].compare(collationKeys[b]) < 0;
    });

    QList<qsizetype> permutation;
    permutation.reserve(keys.size());
    if (!descending)
        permutation.append(empty);
    for (qsizetype place : order)
        permutation.append(filled[place]);
    if (descending)
        permutation.append(empty);
    return permutation;
}

void sortNatural(QStringList& names) {
    const QList<qsizetype> order = naturalOrderPermutation(names);
    QStringList sorted;
    sorted.reserve(names.size());
    for (qsizetype index : order)
        sorted.append(names[index]);
    names = std::move(sorted);
}

} // namespace vizaro
