#include "roster/naturalorder.h"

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

int sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// A key prepared once: the collation key of a non-empty text. The empty text is kept apart
// because it must come before every other text, even one the collation would ignore.
struct PreparedKey {
    explicit PreparedKey(const QString& text)
        : empty(text.isEmpty()), collationKey(frenchNumericCollator().sortKey(text)) {}
    bool empty;
    QCollatorSortKey collationKey;
};

int comparePrepared(const PreparedKey& a, const PreparedKey& b) {
    if (a.empty || b.empty)
        return int(!a.empty) - int(!b.empty);
    return sign(a.collationKey.compare(b.collationKey));
}

} // namespace

int naturalCompare(QStringView a, QStringView b) {
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    return sign(frenchNumericCollator().compare(a, b));
}

QList<qsizetype> naturalOrderPermutation(const QStringList& keys, bool descending) {
    std::vector<PreparedKey> prepared;
    prepared.reserve(keys.size());
    for (const QString& key : keys)
        prepared.emplace_back(key);

    QList<qsizetype> order(keys.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    const int before = descending ? 1 : -1; // the sign of "goes first"
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return comparePrepared(prepared[a], prepared[b]) == before;
    });
    return order;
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
