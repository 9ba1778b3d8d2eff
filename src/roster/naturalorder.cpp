#include "roster/naturalorder.h"

#include "roster/batchrunner.h"
#include "roster/nativenames.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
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

// Most names are plain ASCII: letters, digits, spaces, hyphens, dots and apostrophes. For such a
// text a key of our own orders exactly as the collator does and is far cheaper to make and to
// compare: one byte per character, ranked space < "-" < "." < "'" < digits < letters (case
// ignored), and a run of digits as its length without leading zeros followed by those digits,
// so that runs compare by value. Nothing for a text holding any other character.
std::optional<std::string> plainKey(QStringView text) {
    constexpr qsizetype kLongestRun = 100; // a longer run of digits is left to the collator
    std::string key;
    key.reserve(size_t(text.size()) * 2);
    for (qsizetype i = 0; i < text.size();) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            qsizetype end = i;
            while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
                ++end;
            qsizetype first = i;
            while (first < end - 1 && text[first] == u'0')
                ++first;
            if (end - first > kLongestRun)
                return std::nullopt;
            key += '\x05';
            key += char(end - first);
            for (qsizetype digit = first; digit < end; ++digit)
                key += char(text[digit].unicode());
            i = end;
            continue;
        }
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
            key += '\x06';
            key += char(c & ~0x20);
        } else if (c == u' ') {
            key += '\x01';
        } else if (c == u'-') {
            key += '\x02';
        } else if (c == u'.') {
            key += '\x03';
        } else if (c == u'\'') {
            key += '\x04';
        } else {
            return std::nullopt;
        }
        ++i;
    }
    return key;
}

// Whether plain keys order as this system's collator does, checked once on texts that cross
// every boundary of the key: a collator built otherwise, or other collation tables, turn the
// shortcut off.
bool plainKeysAgreeWithCollator() {
    static const bool agree = [] {
        const char* const probes[] = {
            "a",  "A",   "b",  "Z",   "a b",  "a-b", "a.b",  "a'b", "ab",  "a0b",
            "a1", "a01", "a2", "a10", "a 2",  "a-2", "9",    "10",  "010", "z9",
            "-a", ".a",  "'a", " a",  "ab-c", "abc", "AB C", "0",
        };
        for (const char* a : probes) {
            for (const char* b : probes) {
                const QString textA = QString::fromLatin1(a);
                const QString textB = QString::fromLatin1(b);
                const std::string keyA = *plainKey(textA);
                const std::string keyB = *plainKey(textB);
                const int plain = keyA < keyB ? -1 : (keyB < keyA ? 1 : 0);
                if (plain != naturalCompare(textA, textB))
                    return false;
            }
        }
        return true;
    }();
    return agree;
}

// The rank from 1 of each distinct text, from the indexes of the texts in ascending order and
// the order itself; texts that compare equal share a rank.
template <typename Less> std::vector<int> ranksOfSorted(const std::vector<int>& sorted, Less less) {
    std::vector<int> rankOf(sorted.size());
    int rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i == 0 || less(sorted[i - 1], sorted[i]))
            ++rank;
        rankOf[size_t(sorted[i])] = rank;
    }
    return rankOf;
}

// Ranks of texts that are all plain (the empty text has rank 0), through their plain keys:
// the keys are sorted beside their positions, which needs no search for equal texts.
std::optional<std::vector<int>> plainRanks(const QList<QStringView>& texts) {
    if (!plainKeysAgreeWithCollator())
        return std::nullopt;
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        std::optional<std::string> key = plainKey(texts[i]);
        if (!key)
            return std::nullopt;
        keyed.emplace_back(std::move(*key), int(i));
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> ranks(size_t(texts.size()), 0);
    int rank = 0;
    for (size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || keyed[i - 1].first != keyed[i].first)
            ++rank;
        ranks[size_t(keyed[i].second)] = rank;
    }
    return ranks;
}

// Ranks of distinct texts, through the collator's sort keys.
std::vector<int> collatorRanks(const std::vector<QStringView>& distinct) {
    // Preparing the keys is the costly part: long lists share it out between threads, each
    // preparing and sorting its own share, and the sorted shares are then merged.
    const size_t count = distinct.size();
    std::vector<std::optional<QCollatorSortKey>> collationKeys(count);
    std::vector<int> sorted(count);
    std::iota(sorted.begin(), sorted.end(), 0);
    const auto less = [&](int a, int b) {
        return collationKeys[a]->compare(*collationKeys[b]) < 0;
    };
    const auto prepareAndSort = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i)
            collationKeys[i].emplace(frenchNumericCollator().sortKey(comparable(distinct[i])));
        std::sort(sorted.begin() + qsizetype(begin), sorted.begin() + qsizetype(end), less);
    };
    constexpr size_t kShareSize = 20'000;
    const size_t shares = std::clamp<size_t>(
        std::min<size_t>(std::thread::hardware_concurrency(), count / kShareSize), 1, 4);
    std::vector<size_t> bounds;
    for (size_t share = 0; share <= shares; ++share)
        bounds.push_back(count * share / shares);
    if (shares > 1) {
        BatchRunner helpers(int(shares) - 1);
        for (size_t share = 1; share < shares; ++share)
            helpers.post([&, share] { prepareAndSort(bounds[share], bounds[share + 1]); });
        prepareAndSort(bounds[0], bounds[1]);
        helpers.waitForDone();
    } else {
        prepareAndSort(bounds[0], bounds[1]);
    }
    for (size_t share = 1; share < shares; ++share)
        std::inplace_merge(sorted.begin(), sorted.begin() + qsizetype(bounds[share]),
                           sorted.begin() + qsizetype(bounds[share + 1]), less);
    return ranksOfSorted(sorted, less);
}

} // namespace

int naturalCompare(QStringView a, QStringView b) {
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    if (holdsEscapedBytes(a) || holdsEscapedBytes(b))
        return sign(frenchNumericCollator().compare(comparable(a), comparable(b)));
    return sign(frenchNumericCollator().compare(a, b));
}

QCollatorSortKey naturalSortKey(QStringView text) {
    return frenchNumericCollator().sortKey(comparable(text));
}

std::vector<int> naturalRanks(const QList<QStringView>& keys) {
    if (std::optional<std::vector<int>> plain = plainRanks(keys))
        return std::move(*plain);
    // Each distinct text gets one collation key; the distinct texts are sorted by their keys
    // (byte comparisons) and numbered, equal keys alike.
    std::vector<int> distinctOf(keys.size(), -1);
    QHash<QStringView, int> distinctIndex;
    distinctIndex.reserve(keys.size());
    std::vector<QStringView> distinct;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            continue;
        auto it = distinctIndex.constFind(keys[i]);
        if (it == distinctIndex.cend()) {
            it = distinctIndex.insert(keys[i], int(distinct.size()));
            distinct.push_back(keys[i]);
        }
        distinctOf[i] = *it;
    }
    const std::vector<int> distinctRank = collatorRanks(distinct);

    std::vector<int> ranks(keys.size(), 0);
    for (size_t i = 0; i < ranks.size(); ++i) {
        if (distinctOf[i] >= 0)
            ranks[i] = distinctRank[distinctOf[i]];
    }
    return ranks;
}

std::vector<int> orderByRank(const std::vector<int>& ranks, bool descending,
                             const std::vector<int>& order) {
    std::vector<int> present = order;
    if (present.empty()) {
        present.resize(ranks.size());
        std::iota(present.begin(), present.end(), 0);
    }
    // A counting sort: stable, so equal ranks keep their present order in both directions.
    const int highest = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
    std::vector<qsizetype> slot(size_t(highest) + 2, 0);
    const auto bucket = [&](int position) {
        const int rank = ranks[size_t(position)];
        return size_t(descending ? highest - rank : rank);
    };
    for (int position : present)
        ++slot[bucket(position) + 1];
    for (size_t b = 1; b < slot.size(); ++b)
        slot[b] += slot[b - 1];
    std::vector<int> sorted(present.size());
    for (int position : present)
        sorted[size_t(slot[bucket(position)]++)] = position;
    return sorted;
}

QList<qsizetype> naturalOrderPermutation(const QStringList& keys, bool descending) {
    QList<QStringView> views;
    views.reserve(keys.size());
    for (const QString& key : keys)
        views.append(key);
    const std::vector<int> sorted = orderByRank(naturalRanks(views), descending);
    return QList<qsizetype>(sorted.begin(), sorted.end());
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
