#pragma once
// Why the system refused something, in the program's own words: its messages say why a file could
// not be opened or written in the language of its interface (French, or its translation),
// whatever the machine's locale.
#include <QString>

namespace vizaro {

// The reason for the error number `error` (errno), in lower case without a final dot:
// "permission refusée". An error number without a text of its own gives the system's text.
QString systemReason(int error);

} // namespace vizaro
