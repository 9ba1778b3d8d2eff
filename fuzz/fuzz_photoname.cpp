// A photo's file name (bytes read as UTF-8) through the name splitter and the roster line
// writer; the line written is read back as a roster line.
#include "fuzzsupport.h"
#include "roster/rostercreation.h"
#include "roster/rosterfile.h"

#include <QBuffer>
#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace vizaro;
using fuzzsupport::check;

namespace {

// A field the reader gives back as written: no character a line's trim or split would take
// (codes 32 and below at its ends, line ends and Ctrl+Z inside, a byte-order mark), and no
// quote where the reader would open a quoted field.
bool readsBackAsWritten(const QString& field) {
    for (QChar c : field)
        if (c.unicode() < 32 || c.unicode() == 0xFEFF || c.isSurrogate())
            return false;
    return !field.startsWith(u'"') && !field.startsWith(u' ') && !field.endsWith(u' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::ensureApplication();
    const QString fileName =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString base = photoBaseName(fileName);
    check(fileName.startsWith(base), "the base name is not a start of the name", fileName);

    const PhotoName name = SplitPhotoName(base);
    check(CapitaliseFirstName(name.first) == name.first, "the first name is not capitalised",
          name.first);
    check(CapitaliseFirstName(name.first).size() == name.first.size(), "capitalising resizes");

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QStringList fields{name.family, name.first};
    check(WriteCsvLine(buffer, fields), "the line could not be written");
    const QByteArray written = buffer.data();
    check(written.endsWith("\r\n"), "the line does not end with CR LF");
    check(written.count("\r\n") == 1 || !readsBackAsWritten(name.family) ||
              !readsBackAsWritten(name.first),
          "more than one line written");

    if (readsBackAsWritten(name.family) && readsBackAsWritten(name.first)) {
        const QStringList lines = splitRosterLines(decodeRosterText(written), u';');
        check(lines.size() == 1, "the line reads back as several", QString::fromUtf8(written));
        check(SplitLine(lines.first(), u';') == fields, "the fields do not read back",
              QString::fromUtf8(written));
    }
    return 0;
}
