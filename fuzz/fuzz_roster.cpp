// Roster reading from bytes: decoding, lines, fields, the field choices and a natural-order sort
// of the rows. The first byte picks the separator, the second the column sorted and its
// direction; the rest is the file.
#include "fuzzsupport.h"
#include "roster/naturalorder.h"
#include "roster/rosterfile.h"
#include "roster/rostermodel.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace vizaro;
using fuzzsupport::check;

namespace {

// Every kept line: its fields are those SplitLine gives, one by one through fieldOf, and their
// count is that of countFields, at least one and at most the column count.
void checkLines(const RosterFileContent& content, QChar separator) {
    int widest = 0;
    for (const QString& line : content.lines) {
        check(!line.isEmpty(), "a kept line is empty");
        const QStringList fields = SplitLine(line, separator);
        check(fields.size() == countFields(line, separator), "field count differs", line);
        check(!fields.isEmpty() && fields.size() <= content.columnCount, "field count out of range",
              line);
        for (int k = 0; k < fields.size(); ++k)
            check(fieldOf(line, separator, k) == fields[k], "fieldOf differs from SplitLine", line);
        check(fieldOf(line, separator, int(fields.size())).isEmpty(), "field past the last", line);
        check(fieldOf(line, separator, -1).isEmpty(), "negative field", line);
        widest = std::max(widest, int(fields.size()));
    }
    check(widest == content.columnCount, "column count is not the widest line");
}

void checkChoices(const RosterFileContent& content, QChar separator) {
    const QStringList choices = fieldChoices(content.lines, separator, content.columnCount);
    check(choices.isEmpty() || choices.size() == content.columnCount, "field choices count");
    check(content.columnCount == 0 || !choices.isEmpty(), "no choice though a line is complete");
}

// The sorted column is in natural order, and the rows are a permutation of the lines.
void checkSort(const RosterFileContent& content, QChar separator, int column, bool descending) {
    RosterModel model;
    model.setRoster(content.lines, separator, content.columnCount);
    check(model.rowCount() == content.lines.size(), "row count");
    model.SortRoster(column, descending ? SortDirection::Descending : SortDirection::Ascending);
    QStringList seen;
    for (int row = 0; row < model.rowCount(); ++row) {
        seen.append(model.line(row));
        if (row == 0 || column < 0)
            continue;
        const int order = naturalCompare(model.field(row - 1, column), model.field(row, column));
        check(descending ? order >= 0 : order <= 0, "rows out of natural order",
              model.field(row - 1, column) + QStringLiteral(" | ") + model.field(row, column));
    }
    QStringList expected = content.lines;
    seen.sort();
    expected.sort();
    check(seen == expected, "the sort lost or made rows");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    if (size < 2)
        return 0;
    const QChar separator = SeparatorChar(data[0] % 3);
    const bool descending = data[1] & 0x80;
    const int sortChoice = data[1] & 0x7F;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const QString text = decodeRosterText(bytes);
    check(!text.contains(QChar(0xFEFF)), "a byte-order mark left in the text");
    const RosterFileContent content = rosterContentOf(text, separator);
    checkLines(content, separator);
    checkChoices(content, separator);
    const int column = content.columnCount == 0 ? -1 : sortChoice % (content.columnCount + 1) - 1;
    checkSort(content, separator, column, descending);
    return 0;
}
