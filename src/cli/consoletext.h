#pragma once
// Text for the terminal, shared by the sub-commands.
#include <QString>
#include <cstdio>

namespace vizaro {

// Writes the text as UTF-8 and flushes the stream.
void writeTo(std::FILE* stream, const QString& text);

// A message of the window's on stderr: each "\r" becomes a line break, and the empty first
// line that some messages open with is left out.
void writeMessage(const QString& message);

} // namespace vizaro

namespace vizaro {

// One state of a progress bar, for a terminal: "[#######.......] 12/30". The bar is `width`
// characters wide between its brackets; its filled part is done/total of it, rounded down, so it
// is full only when everything is done. `done` is kept within 0 ... total.
QString progressBarText(int done, int total, int width = 30);

} // namespace vizaro
