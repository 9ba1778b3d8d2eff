/*
 * Writes a not-available message on stderr and returns status 2.
 */
#include "app/cli_rosterfromphotos.h"

#include <cstdio>

namespace vizaro {

int runRosterFromPhotosCommand(const QStringList&) {
    std::fputs("vizaro roster-from-photos : pas encore disponible\n", stderr);
    return 2;
}

} // namespace vizaro
