#pragma once
// The window face of the program: creates the application and the main window, runs the event
// loop until the main window closes. Returns the process exit status.
#include <QString>
#include <optional>

namespace vizaro {

class MainWindow;

// The roster file a lone argument asks the window to open, as a desktop's "Open with" runs the
// program (`vizaro /home/prof/classe.csv`), made absolute against the current folder. An
// argument is a file when it holds a "/" or a "." and does not start with "-": command names
// have neither, so `vizaro generate` stays a command and `vizaro genrate` an unknown one.
std::optional<QString> rosterFileArgument(const QString& argument);

// The folder the window starts from (first photo folder, roster dialog): the program's own
// folder, except for a copy installed in a "bin" folder (/usr/bin), which holds no photos and no
// rosters: the user's home then.
QString initialProgramFolder(const QString& programFolder, const QString& home);

// Loads `rosterPath` into the window as if it had been chosen in its roster dialog, once the
// event loop runs (so that the window is on screen first and any error box stands over it).
void openRosterWhenShown(MainWindow& window, const QString& rosterPath);

// `rosterPath`, when not empty, is loaded into the window once it is shown.
int runWindowApplication(int argc, char** argv, const QString& rosterPath = {});

} // namespace vizaro
