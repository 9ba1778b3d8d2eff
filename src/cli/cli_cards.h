#pragma once
// `vizaro cards`: a card (or, with photos, a badge) per selected row of a roster, with a QR code
// of the person's code, as a print PDF. Exit status: 0 written; 1 refused (no row, photos not as
// many as the rows); 2 usage error; 3 the PDF cannot be written.
#include <QStringList>

namespace vizaro {

// Runs `vizaro cards` with the arguments after the sub-command's name. Returns the exit status.
int runCardsCommand(const QStringList& args);

} // namespace vizaro
