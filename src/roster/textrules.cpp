/*
 * Trims characters of code 32 or less, splits a file name at its last dot, and decodes
 * Windows-1252 through a 32-entry table for bytes 0x80 to 0x9F. Every other byte maps to the same
 * code point. The trims and name splits return views into their input. Only trimLowCodes and the
 * decoder build new strings.
 */
#include "roster/textrules.h"

#include <array>

namespace vizaro {

namespace {

bool isLowCode(QChar c) {
    return c.unicode() <= 32;
}

// The characters of Windows-1252 bytes 0x80 to 0x9F; every other byte equals its Latin-1 code.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QStringView trimmedLowCodes(QStringView text, QChar kept) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Each loop stops at the first character above 32 or at `kept`. With kept a tab, " \tab\t" has
    // begin stop at index 1 and end stay at 5, giving "\tab\t", so both empty outer fields
    // survive.
    while (begin < end && isLowCode(text[begin]) && text[begin] != kept)
        ++begin;
    while (end > begin && isLowCode(text[end - 1]) && text[end - 1] != kept)
        --end;
    return text.sliced(begin, end - begin);
}

QStringView trimmedLowCodes(QStringView text) {
    // No character above 32 is ever trimmed, so this one keeps nothing extra.
    return trimmedLowCodes(text, QChar(u'!'));
}

QString trimLowCodes(QStringView text) {
    return trimmedLowCodes(text).toString();
}

QStringView extensionOf(QStringView fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : fileName.sliced(dot);
}

QStringView baseNameOf(QStringView fileName) {
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.first(dot);
}

QChar windows1252Char(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? QChar(kWindows1252High[byte - 0x80]) : QChar(byte);
}

QString decodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes)
        *out++ = windows1252Char(static_cast<unsigned char>(byte));
    return text;
}

} // namespace vizaro
