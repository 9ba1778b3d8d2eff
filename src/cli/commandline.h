#pragma once
// The command-line face of the program: `vizaro generate ...`, `vizaro roster-from-photos ...`,
// `vizaro --help`. Needs no display. Returns the process exit status.
namespace vizaro {

// Exit statuses shared by the sub-commands.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;      // refused: bad ratio, photo count, no JPEG found...
inline constexpr int kExitUsage = 2;        // bad arguments, unreadable input
inline constexpr int kExitCannotWrite = 3;  // the output or its folder cannot be written
inline constexpr int kExitSuspectPairs = 4; // a pairing check found photos under other names

int runCommandLine(int argc, char** argv);

} // namespace vizaro
