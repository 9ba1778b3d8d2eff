#include "app/commandline.h"

#include <cstdio>

namespace vizaro {

int runCommandLine(int, char**) {
    std::fputs("vizaro : commande inconnue\n", stderr);
    return 2;
}

} // namespace vizaro
