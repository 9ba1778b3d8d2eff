#pragma once
// The window face of the program: creates the application and the main window, runs the event
// loop until the main window closes. Returns the process exit status.
namespace vizaro {
int runWindowApplication(int argc, char** argv);
}
