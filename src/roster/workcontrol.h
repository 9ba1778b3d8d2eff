#pragma once
// What long work sees of whoever waits for it: where it reports how far it got and where it
// learns that it is to stop. The one shape of both for every long piece of work, in a window
// (BackgroundJob's JobControl is one), on the command line or in a batch. Either function may
// be empty: nothing is reported, nothing stops the work.
#include <functional>

namespace vizaro {

struct WorkControl {
    // `done` of `total` steps are finished.
    std::function<void(int done, int total)> progress;
    // Polled between steps: true asks the work to stop.
    std::function<bool()> isCancelled;

    void reportProgress(int done, int total) const {
        if (progress)
            progress(done, total);
    }
    bool stopRequested() const { return isCancelled && isCancelled(); }
};

} // namespace vizaro
