/*
 * Writes text to a terminal as UTF-8, flushed at once, reshapes window messages into stderr lines,
 * and draws a progress bar.
 */
#include "cli/consoletext.h"

#include <QByteArray>
#include <algorithm>

namespace vizaro {

void writeTo(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void writeMessage(const QString& message) {
    QString text = message;
    text.replace(u'\r', u'\n');
    while (text.startsWith(u'\n'))
        text.remove(0, 1);
    writeTo(stderr, text + u'\n');
}

QString progressBarText(int done, int total, int width) {
    total = std::max(total, 0);
    done = std::clamp(done, 0, total);
    width = std::max(width, 1);
    // Widened to 64 bits so that done × width cannot overflow; 12 of 30 at width 30 fills 12, and
    // a total of 0 draws a full bar.
    const int filled = total == 0 ? width : int(qint64(done) * width / total);
    return u'[' + QString(filled, u'#') + QString(width - filled, u'.') +
           QStringLiteral("] %1/%2").arg(done).arg(total);
}

} // namespace vizaro
