#include "roster/rosterfile.h"

#include "roster/fieldscan.h"
#include "roster/nativenames.h"
#include "roster/systemreason.h"
#include "roster/textrules.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(RosterFile)
};

constexpr char kCtrlZ = 26;
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView kUtf16LeBom("\xFF\xFE");
constexpr QByteArrayView kUtf16BeBom("\xFE\xFF");

constexpr QChar kByteOrderMark = QChar(0xFEFF);

// A byte-order mark is never text a person typed: one that stands anywhere but at the start
// (two exports pasted together) is dropped, whichever the decoding.
QString withoutMarks(QString text) {
    if (text.contains(kByteOrderMark))
        text.remove(kByteOrderMark);
    return text;
}

QString decodeUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding) {
    // The mark at the start was removed by the caller.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless |
                                         QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (const qsizetype end = text.indexOf(QChar(kCtrlZ)); end >= 0)
        text.truncate(end);
    return withoutMarks(std::move(text));
}

// Windows-1252 text, where a UTF-8 mark shows as its three bytes.
QString decodeWindows1252WithoutMarks(QByteArrayView data) {
    if (!data.contains(kUtf8Bom))
        return decodeWindows1252(data);
    QByteArray bytes = data.toByteArray();
    bytes.replace(kUtf8Bom, QByteArrayView());
    return decodeWindows1252(bytes);
}

// The cause of a failed open or read, for the detail of the failure.
QString causeOf(int error) {
    return systemReason(error);
}

Failure openFailure(const QString& cause) {
    return {kRosterOpenErrorMessage, cause};
}

} // namespace

using detail::scanFields;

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

QString decodeRosterText(const QByteArray& bytes) {
    // UTF-16 first: its characters may hold a byte 26 that is no Ctrl+Z.
    if (bytes.startsWith(kUtf16LeBom))
        return decodeUtf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16LE);
    if (bytes.startsWith(kUtf16BeBom))
        return decodeUtf16(QByteArrayView(bytes).sliced(2), QStringConverter::Utf16BE);

    // Nothing after a Ctrl+Z counts, for the encoding either.
    QByteArrayView data(bytes);
    if (const qsizetype end = data.indexOf(kCtrlZ); end >= 0)
        data.truncate(end);
    const bool marked = data.startsWith(kUtf8Bom);
    if (marked)
        data = data.sliced(kUtf8Bom.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(data);
    if (marked || !decoder.hasError())
        return withoutMarks(std::move(text));
    return decodeWindows1252WithoutMarks(data);
}

QStringList splitRosterLines(QStringView text, QChar separator) {
    // A text without any LF comes from a system that ends its lines with a lone CR.
    const bool lineFeeds = text.contains(u'\n');
    const QChar lineEnd = lineFeeds ? u'\n' : u'\r';
    const QChar kept = separator == u'\t' ? separator : QChar(u'!');
    QStringList lines;
    lines.reserve(text.count(lineEnd) + 1);
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = text.indexOf(lineEnd, start);
        if (end < 0)
            end = size;
        QStringView line = text.sliced(start, end - start);
        start = end + 1;
        if (lineFeeds && line.endsWith(u'\r'))
            line.chop(1); // CR LF
        QString withoutCr;
        if (lineFeeds && line.contains(u'\r')) { // a lone CR is dropped and the line goes on
            withoutCr = line.toString();
            withoutCr.remove(u'\r');
            line = withoutCr;
        }
        const QStringView trimmed = trimmedLowCodes(line, kept);
        if (trimmedLowCodes(trimmed).isEmpty())
            lines.append(QString()); // blank, even with the tab as separator
        else
            lines.append(trimmed.toString());
    }
    return lines;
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

RosterFileContent rosterContentOf(QStringView text, QChar separator) {
    RosterFileContent content;
    content.fileFound = true;
    QStringList lines = splitRosterLines(text, separator);
    content.lines.reserve(lines.size());
    for (QString& line : lines) {
        const int fieldCount = countFields(line, separator);
        if (fieldCount == 0)
            continue;
        content.lines.append(std::move(line));
        content.columnCount = std::max(content.columnCount, fieldCount);
    }
    return content;
}

Result<RosterFileContent> readRosterFile(const QString& path, QChar separator) {
    if (path.isEmpty())
        return RosterFileContent{};
    // Opened without blocking, so that a pipe cannot hang the reader; only a regular file (or
    // a link to one) is read: a folder, a pipe or a device would fail or never end.
    const int fd =
        ::open(toNativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return RosterFileContent{}; // no such file: an empty roster
        return openFailure(causeOf(errno));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return openFailure(causeOf(errno));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return openFailure(causeOf(errno));
    if (!S_ISREG(status.st_mode))
        return openFailure(Text::tr("ce n'est pas un fichier"));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return openFailure(Text::tr("lecture impossible"));
    return rosterContentOf(decodeRosterText(bytes), separator);
}

QStringList fieldChoices(const QStringList& lines, QChar separator, int columnCount) {
    constexpr int kSampleRows = 5;
    QStringList items;
    if (columnCount <= 0)
        return items;
    int completeRows = 0;
    for (const QString& line : lines) {
        if (countFields(line, separator) != columnCount)
            continue;
        const QStringList fields = SplitLine(line, separator);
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
