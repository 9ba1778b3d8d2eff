// Vizaro: with no argument the main window opens; with a sub-command the program works from the
// command line, without any window.
#include "app/commandline.h"
#include "app/windowapp.h"

int main(int argc, char** argv) {
    if (argc > 1)
        return vizaro::runCommandLine(argc, argv);
    return vizaro::runWindowApplication(argc, argv);
}
