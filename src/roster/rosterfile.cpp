#include "roster/rosterfile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>

namespace vizaro {

namespace {

constexpr char kCtrlZ = 26;
constexpr QChar kQuote = u'"';
const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool isBlank(char byte) {
    return static_cast<unsigned char>(byte) <= 32;
}

QByteArray trimmedBytes(const char* begin, const char* end) {
    while (begin != end && isBlank(*begin))
        ++begin;
    while (end != begin && isBlank(*(end - 1)))
        --end;
    return QByteArray(begin, end - begin);
}

// The characters of Windows-1252 bytes 0x80 to 0x9F; the five unassigned bytes keep their C1
// control code, as Windows' own conversion does. All other bytes equal their Latin-1 code.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = (code >= 0x80 && code < 0xA0) ? QChar(kWindows1252High[code - 0x80]) : QChar(code);
    }
    return text;
}

// The parser states of one line; see SplitLine.
enum class FieldState { Start, Plain, Quoted, AfterQuote, Done };

} // namespace

QChar SeparatorChar(int separatorIndex) {
    switch (separatorIndex) {
    case 1:
        return u',';
    case 2:
        return u'\t';
    default:
        return u';';
    }
}

QList<QByteArray> splitRosterLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    QByteArray current;
    bool pending = false; // bytes have been seen since the last line end
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char byte = bytes[i];
        if (byte == kCtrlZ)
            break;
        if (byte == '\n' || (byte == '\r' && i + 1 < size && bytes[i + 1] == '\n')) {
            lines.append(trimmedBytes(current.cbegin(), current.cend()));
            current.clear();
            pending = false;
            i += (byte == '\r'); // CR LF: skip the LF as well
            continue;
        }
        pending = true;
        if (byte != '\r') // a lone CR is dropped and the line goes on
            current.append(byte);
    }
    if (pending)
        lines.append(trimmedBytes(current.cbegin(), current.cend()));
    return lines;
}

bool isUtf8Text(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes); // decoding is what detects errors
    return !decoder.hasError();
}

QString decodeRosterLine(const QByteArray& line, bool utf8) {
    return utf8 ? QString::fromUtf8(line) : decodeWindows1252(line);
}

QStringList SplitLine(QStringView text, QChar separator) {
    QStringList fields;
    if (text.isEmpty())
        return fields;
    QString cur;
    FieldState state = FieldState::Start;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size && state != FieldState::Done; ++i) {
        const QChar c = text[i];
        switch (state) {
        case FieldState::Start:
            cur.clear();
            if (c == kQuote) {
                state = FieldState::Quoted;
            } else if (c == separator) {
                fields.append(cur);
            } else {
                cur.append(c);
                state = FieldState::Plain;
            }
            break;
        case FieldState::Plain:
            if (c == separator) {
                fields.append(cur);
                state = FieldState::Start;
            } else {
                cur.append(c);
            }
            break;
        case FieldState::Quoted:
            if (c != kQuote) {
                cur.append(c);
            } else if (i + 1 == size) {
                fields.append(cur); // the closing quote ends the text
                state = FieldState::Done;
            } else {
                // Before the separator the field goes on as plain text, which the separator ends.
                state = text[i + 1] == separator ? FieldState::Plain : FieldState::AfterQuote;
            }
            break;
        case FieldState::AfterQuote:
            if (c == kQuote) {
                cur.append(kQuote);
                state = FieldState::Quoted;
            } // every other character is dropped
            break;
        case FieldState::Done:
            break;
        }
    }
    if (state == FieldState::Plain)
        fields.append(cur);
    else if (state == FieldState::Start) // the text ended with a separator
        fields.append(QString());
    return fields;
}

RosterReadResult readRosterFile(const QString& path, QChar separator) {
    RosterReadResult result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return result; // Missing
    result.status = RosterReadStatus::Unreadable;
    // Only a regular file is read: a folder, a FIFO or a device would fail or never end.
    if (!info.isFile())
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return result;

    // Decide the encoding on what the lines are made of: nothing after a Ctrl+Z counts.
    if (const qsizetype end = bytes.indexOf(kCtrlZ); end >= 0)
        bytes.truncate(end);
    const bool utf8 = isUtf8Text(bytes);
    if (bytes.startsWith(kUtf8Bom))
        bytes.remove(0, kUtf8Bom.size());

    RosterFileContent& content = result.content;
    for (const QByteArray& rawLine : splitRosterLines(bytes)) {
        QString line = decodeRosterLine(rawLine, utf8);
        const qsizetype fieldCount = SplitLine(line, separator).size();
        if (fieldCount == 0)
            continue;
        content.lines.append(std::move(line));
        content.columnCount = std::max(content.columnCount, int(fieldCount));
    }
    result.status = RosterReadStatus::Loaded;
    return result;
}

QStringList fieldChoices(const QStringList& lines, QChar separator, int columnCount) {
    constexpr int kSampleRows = 5;
    QStringList items;
    if (columnCount <= 0)
        return items;
    int completeRows = 0;
    for (const QString& line : lines) {
        const QStringList fields = SplitLine(line, separator);
        if (fields.size() != columnCount)
            continue;
        if (items.isEmpty()) {
            items = fields;
        } else {
            for (int k = 0; k < columnCount; ++k)
                items[k] += QStringLiteral(", ") + fields[k];
        }
        if (++completeRows == kSampleRows)
            break;
    }
    return items;
}

int clampChoice(int remembered, int itemCount) {
    if (itemCount <= 0)
        return -1;
    if (remembered < 0)
        return 0;
    return std::min(remembered, itemCount - 1);
}

} // namespace vizaro
