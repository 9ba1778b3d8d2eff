#pragma once
// Why the system refused something, in French: the messages of a French program say why a file
// could not be opened or written in the user's language, whatever the machine's locale.
#include <QString>

namespace vizaro {

// The French reason for the error number `error` (errno), in lower case without a final dot:
// "permission refusée". An error number without a French text gives the system's own text.
QString systemReason(int error);

} // namespace vizaro
