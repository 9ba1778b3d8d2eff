// Vizaro: with no argument the main window opens; with a roster file as its only argument the
// window opens with that roster; with a sub-command the program works from the command line,
// without any window.
#include "app/windowapp.h"
#include "cli/commandline.h"

#include <QFile>

int main(int argc, char** argv) {
    if (argc == 2) {
        if (const auto roster = vizaro::rosterFileArgument(QFile::decodeName(argv[1])))
            return vizaro::runWindowApplication(argc, argv, *roster);
    }
    if (argc > 1)
        return vizaro::runCommandLine(argc, argv);
    return vizaro::runWindowApplication(argc, argv);
}
