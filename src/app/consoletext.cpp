/*
 * Writes text to a C stream as UTF-8 and flushes it at once. writeMessage prepares prompt-style
 * messages for stderr.
 */
#include "app/consoletext.h"

#include <QByteArray>

namespace vizaro {

void writeTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void writeMessage(const QString& message) {
    QString text = message;
    // Messages use \r as line breaks, so "\rImpossible…" comes out as "Impossible…" followed by a
    // newline.
    text.replace(u'\r', u'\n');
    while (text.startsWith(u'\n'))
        text.remove(0, 1);
    writeTo(stderr, text + u'\n');
}

} // namespace vizaro
