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
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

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

// The quote rules of a roster line, read character by character. `onField` receives each field
// in order and returns false to stop early. Plain fields are handed out as slices of the text;
// quoted fields are collected, since a doubled quote stands for one.
template <typename Emit> void scanFields(QStringView text, QChar separator, Emit onField) {
    enum class State { Start, Plain, Quoted, AfterQuote };
    if (text.isEmpty())
        return;
    State state = State::Start;
    qsizetype plainStart = 0;
    QString quoted;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        switch (state) {
        case State::Start:
            if (c == kQuote) {
                quoted.clear();
                state = State::Quoted;
            } else if (c == separator) {
                if (!onField(QStringView())) // an empty field
                    return;
            } else {
                plainStart = i;
                state = State::Plain;
            }
            break;
        case State::Plain: // the quote is an ordinary character here
            if (c == separator) {
                if (!onField(text.sliced(plainStart, i - plainStart)))
                    return;
                state = State::Start;
            }
            break;
        case State::Quoted:
            if (c != kQuote) {
                quoted.append(c);
            } else if (i + 1 == size) {
                onField(quoted); // the closing quote ends the text
                return;
            } else if (text[i + 1] == separator) {
                if (!onField(quoted)) // closed by the separator, which is used up here
                    return;
                ++i;
                state = State::Start;
            } else {
                state = State::AfterQuote;
            }
            break;
        case State::AfterQuote:
            if (c == kQuote) {
                quoted.append(kQuote);
                state = State::Quoted;
            } // every other character is dropped
            break;
        }
    }
    if (state == State::Plain)
        onField(text.sliced(plainStart));
    else if (state == State::Start) // the text ended with a separator
        onField(QStringView());
    // An unterminated quoted field is lost.
}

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
    qsizetype size = bytes.indexOf(kCtrlZ); // Ctrl+Z ends the data
    if (size < 0)
        size = bytes.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool endsWithLf = end >= 0 && end < size;
        if (!endsWithLf)
            end = size;
        QByteArray line = bytes.sliced(start, end - start);
        if (endsWithLf && line.endsWith('\r'))
            line.chop(1);                 // CR LF
        line.replace('\r', QByteArray()); // a lone CR is dropped and the line goes on
        lines.append(trimmedBytes(line.cbegin(), line.cend()));
        start = end + 1;
    }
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
    scanFields(text, separator, [&](QStringView field) {
        fields.append(field.toString());
        return true;
    });
    return fields;
}

QString fieldOf(QStringView text, QChar separator, int column) {
    QString found;
    if (column < 0)
        return found;
    int index = 0;
    scanFields(text, separator, [&](QStringView field) {
        if (index++ < column)
            return true;
        found = field.toString();
        return false;
    });
    return found;
}

int countFields(QStringView text, QChar separator) {
    int count = 0;
    scanFields(text, separator, [&](QStringView) {
        ++count;
        return true;
    });
    return count;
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
        const int fieldCount = countFields(line, separator);
        if (fieldCount == 0)
            continue;
        content.lines.append(std::move(line));
        content.columnCount = std::max(content.columnCount, fieldCount);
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
