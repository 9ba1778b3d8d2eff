#include "roster/nativenames.h"

#include "roster/textrules.h"

#include <QStringDecoder>

namespace vizaro {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence that starts at `at`, 0 when there is none (overlong
// forms, encoded surrogates, code points beyond U+10FFFF and cut sequences are not valid).
qsizetype validSequenceLength(QByteArrayView bytes, qsizetype at) {
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byteAt(at);
    const qsizetype left = bytes.size() - at;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return left >= 2 && isContinuation(byteAt(at + 1)) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (left < 3 || !isContinuation(byteAt(at + 1)) || !isContinuation(byteAt(at + 2)))
            return 0;
        const unsigned char second = byteAt(at + 1);
        if (lead == 0xE0 && second < 0xA0)
            return 0; // overlong
        if (lead == 0xED && second > 0x9F)
            return 0; // a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (left < 4 || !isContinuation(byteAt(at + 1)) || !isContinuation(byteAt(at + 2)) ||
            !isContinuation(byteAt(at + 3)))
            return 0;
        const unsigned char second = byteAt(at + 1);
        if (lead == 0xF0 && second < 0x90)
            return 0; // overlong
        if (lead == 0xF4 && second > 0x8F)
            return 0; // beyond U+10FFFF
        return 4;
    }
    return 0;
}

// The escaped byte a character at `i` stands for, or -1 when it is none: a low surrogate
// U+DC80..U+DCFF that is not the second half of a surrogate pair.
int escapedByteAt(QStringView text, qsizetype i) {
    const char16_t c = text[i].unicode();
    if (c < kEscapeBase + 0x80 || c > kEscapeBase + 0xFF)
        return -1;
    if (i > 0 && text[i - 1].isHighSurrogate())
        return -1;
    return c - kEscapeBase;
}

void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Valid UTF-8 decoded as it is, a byte-order mark at its start included: in a file name it is
// a character like any other (QString::fromUtf8 would drop it).
QString decodedUtf8(QByteArrayView valid) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(valid);
}

} // namespace

QString fileNameFromNative(QByteArrayView native) {
    QString name;
    name.reserve(native.size());
    qsizetype runStart = 0; // start of the valid UTF-8 not decoded yet
    qsizetype i = 0;
    while (i < native.size()) {
        const qsizetype length = validSequenceLength(native, i);
        if (length > 0) {
            i += length;
            continue;
        }
        name += decodedUtf8(native.sliced(runStart, i - runStart));
        name += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(native[i])));
        runStart = ++i;
    }
    name += decodedUtf8(native.sliced(runStart));
    return name;
}

bool holdsEscapedBytes(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escapedByteAt(text, i) >= 0)
            return true;
    }
    return false;
}

QByteArray toNativePath(QStringView path) {
    if (!holdsEscapedBytes(path))
        return path.toUtf8();
    QByteArray native;
    native.reserve(path.size() * 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (const int byte = escapedByteAt(path, i); byte >= 0) {
            native += char(byte);
        } else if (c.isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            appendUtf8(native, QChar::surrogateToUcs4(c, path[i + 1]));
            ++i;
        } else if (c.isSurrogate()) {
            appendUtf8(native, 0xFFFD); // a lone surrogate of another origin has no bytes
        } else {
            appendUtf8(native, c.unicode());
        }
    }
    return native;
}

QString displayName(QStringView name) {
    QString shown = name.toString();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (const int byte = escapedByteAt(name, i); byte >= 0)
            shown[i] = windows1252Char(static_cast<unsigned char>(byte));
    }
    return shown;
}

} // namespace vizaro
