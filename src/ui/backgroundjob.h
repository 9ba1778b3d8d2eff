#pragma once
// One piece of long work run off the window thread: the work runs on a thread of Qt's global
// pool (QtConcurrent::run), its progress and its result come back to the window thread through
// a QFutureWatcher, and the window can cancel it and wait for it.
//
// Thread contract:
//  - A BackgroundJob lives on the window thread. start(), cancel(), cancelAndWait(),
//    isRunning() and the destructor are called on that thread only.
//  - The work function runs on a pool thread. It gets a JobControl, the only thing it may touch
//    of the job: it reports progress and polls cancellation through it. It must not touch any
//    widget; whatever it needs is copied into it when it starts.
//  - The progress and done callbacks run on the window thread, from its event loop, after
//    start() has returned. Progress reports may be merged (only the latest counts are sure to
//    arrive). `done` runs once per start with the work's result, also after a cancel() (the work
//    decides what a cancelled run returns) unless the cancel came before the work began (then
//    the work never runs and there is no result); never after cancelAndWait() or the
//    destruction of the job: those discard the result.
//  - The work may hand a call to the window thread and wait until that thread has run it
//    (JobControl::onWindowThread, for work that must show each step before the next, such as
//    the rotation worker). The window thread runs such calls from its event loop and also while
//    it waits for the run (cancelAndWait, waitServicing, the destructor): waiting never locks.
//  - One run at a time: start() refuses while a run is going.
//  - The destructor cancels a running job and waits for it, so that the work never outlives
//    the data of its owner.
#include "roster/workcontrol.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace vizaro {

namespace detail {
struct WindowCalls;
}

// What the work sees of its job: the program's WorkControl (progress, cancellation) bound to the
// job, and the way to the window thread. Safe to use from the pool thread.
class JobControl : public WorkControl {
public:
    JobControl(QPromise<void>& promise, detail::WindowCalls& calls);

    // Runs `call` on the window thread and returns once it has run there.
    void onWindowThread(std::function<void()> call) const;

private:
    detail::WindowCalls& m_calls;
};

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent = nullptr);
    ~BackgroundJob() override;

    // Runs `work(const JobControl&)` on a pool thread; then `done(result)` on this thread.
    // `progress(done, total)` is called on this thread as the work reports. False (and nothing
    // runs) while an earlier run is going.
    template <typename Work, typename Done>
    bool start(Work work, Done done, std::function<void(int, int)> progress = {}) {
        using Value = std::invoke_result_t<Work&, const JobControl&>;
        auto result = std::make_shared<std::optional<Value>>();
        return launch([result, work = std::move(work)](
                          const JobControl& control) mutable { result->emplace(work(control)); },
                      [result, done = std::move(done)]() mutable {
                          if (*result)
                              done(std::move(**result));
                      },
                      std::move(progress));
    }

    bool isRunning() const { return m_running; }
    // True while the work waits for a call it handed to the window thread (onWindowThread).
    bool hasWindowCallWaiting() const;
    // Asks the work to stop; `done` still comes with what the work returns, if it ran.
    void cancel();
    // Asks the work to stop, waits until it has returned and drops its result: `done` is not
    // called for this run. Returns at once when nothing runs.
    void cancelAndWait();
    // Waits at most `ms` milliseconds for the work to return, running the calls it hands to
    // the window thread meanwhile. True when it has returned (`done` still comes from the event
    // loop) or nothing runs.
    bool waitServicing(int ms);

private:
    bool launch(std::function<void(const JobControl&)> work, std::function<void()> done,
                std::function<void(int, int)> progress);
    void finished(QFutureWatcher<void>* watcher);

    QFutureWatcher<void>* m_watcher = nullptr;    // the running one; one per run
    std::shared_ptr<detail::WindowCalls> m_calls; // the running one's calls to this thread
    bool m_running = false;
    std::function<void()> m_done;
    std::function<void(int, int)> m_progress;
};

} // namespace vizaro
