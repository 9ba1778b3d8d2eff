#include "roster/naturalorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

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

} // namespace

int naturalCompare(QStringView a, QStringView b) {
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    const int byCollation = frenchNumericCollator().compare(a, b);
    return byCollation < 0 ? -1 : (byCollation > 0 ? 1 : 0);
}

void sortNatural(QStringList& names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return naturalCompare(a, b) < 0;
    });
}

} // namespace vizaro
