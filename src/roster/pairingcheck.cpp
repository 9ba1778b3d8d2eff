#include "roster/pairingcheck.h"

#include "roster/nativenames.h"
#include "roster/textrules.h"

#include <algorithm>
#include <array>

namespace vizaro {

namespace {

// Words that cameras, telephones, scanners and screen captures write in file names, as nameKey
// gives them. None of them is taken for a name.
constexpr std::array<QStringView, 48> kDeviceWords = {
    u"img",      u"imag",       u"image",   u"images",   u"photo",    u"photos",  u"pic",
    u"pics",     u"pict",       u"picture", u"pictures", u"dsc",      u"dscn",    u"dscf",
    u"dcim",     u"pxl",        u"mvimg",   u"imgp",     u"cimg",     u"hpim",    u"gopr",
    u"dji",      u"sam",        u"mg",      u"pano",     u"burst",    u"hdr",     u"portrait",
    u"selfie",   u"screenshot", u"screen",  u"shot",     u"snapshot", u"capture", u"ecran",
    u"whatsapp", u"scan",       u"camera",  u"untitled", u"sans",     u"titre",   u"copie",
    u"copy",     u"edited",     u"modifie", u"at",       u"de",       u"from",
};

bool isDeviceWord(QStringView word) {
    return std::find(kDeviceWords.begin(), kDeviceWords.end(), word) != kDeviceWords.end();
}

// Letters that no canonical decomposition spells out, with the letters a French reader sees.
QStringView spelledOut(QChar c) {
    switch (c.unicode()) {
    case u'œ':
        return u"oe";
    case u'æ':
        return u"ae";
    case u'ß':
    case u'ẞ':
        return u"ss";
    case u'ø':
        return u"o";
    case u'ł':
        return u"l";
    case u'đ':
        return u"d";
    case u'ı':
        return u"i";
    default:
        return {};
    }
}

} // namespace

QString nameKey(QStringView text) {
    const QString decomposed =
        displayName(text).toCaseFolded().normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed) {
        // Marks, spaces, hyphens, apostrophes and punctuation go; so do the apostrophes that
        // count as letters (ʼ, ʻ), which some keyboards type in «Nʼdiaye».
        if (!c.isLetterOrNumber() || (c.unicode() >= 0x02BB && c.unicode() <= 0x02BD))
            continue;
        const QChar folded = c.toCaseFolded();
        if (const QStringView spelled = spelledOut(folded); !spelled.isEmpty())
            key += spelled;
        else
            key += folded;
    }
    return key;
}

bool photoNameHoldsName(QStringView photoFileName) {
    const QString base = displayName(baseNameOf(photoFileName));
    QString word; // the current word as written
    const auto wordHoldsName = [](const QString& written) {
        const QString key = nameKey(written);
        if (key.size() < 2 || isDeviceWord(key))
            return false;
        return std::none_of(key.begin(), key.end(), [](QChar c) { return c.isNumber(); });
    };
    for (QChar c : base) {
        // Combining marks belong to the letter before them (an accent stored apart).
        if (c.isLetterOrNumber() || c.isMark()) {
            word += c;
            continue;
        }
        if (wordHoldsName(word))
            return true;
        word.clear();
    }
    return wordHoldsName(word);
}

bool pairLooksWrong(QStringView photoFileName, QStringView familyName) {
    const QString family = nameKey(familyName);
    if (family.isEmpty() || !photoNameHoldsName(photoFileName))
        return false;
    return !nameKey(baseNameOf(photoFileName)).contains(family);
}

} // namespace vizaro
