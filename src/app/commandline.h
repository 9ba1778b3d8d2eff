#pragma once
// The command-line face of the program: `vizaro generate ...`, `vizaro roster-from-photos ...`,
// `vizaro --help`. Needs no display. Returns the process exit status.
namespace vizaro {
int runCommandLine(int argc, char** argv);
}
