#pragma once
// The one runner of batches: a few worker threads of its own that run tasks in the order they
// are given. Every batch of the program runs on one (the photo tools' work, a board's cells, the
// commands' photos, thumbnails, the sorting of long lists); the other place that starts a thread
// is the window's background job (ui/backgroundjob.h), which may itself run a batch.
//
// Thread contract: a runner is made, given work and destroyed on one thread, its owner's; the
// tasks run on its workers and must not touch what the owner's thread changes meanwhile. The
// destructor drops the tasks not started and waits for those running, so that no task outlives
// what it uses.
#include "roster/workcontrol.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

namespace vizaro {

class BatchRunner {
public:
    // At most `workers` threads, started as tasks come; 0 or less: one per core.
    explicit BatchRunner(int workers = 0);
    ~BatchRunner();
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    int workerCount() const { return m_workerCount; }
    // The worker running the calling task, 0 to workerCount() - 1; -1 off the workers.
    static int currentWorker();

    // Runs `task` on a worker as soon as one is free, tasks in the order posted. When no thread
    // can be had, the task runs here, now.
    void post(std::function<void()> task);
    // Drops the tasks posted and not started.
    void dropWaiting();
    // Waits until every task posted has run.
    void waitForDone();

    // Runs `work(index, worker)` for each index from 0 to count - 1 on the workers and hands
    // each outcome to `take(index, outcome)` here, in index order, as soon as it is there. At
    // most `ahead` items (0: workerCount() + 1) run or wait to be taken beyond the last one
    // taken, so that a batch of photos never holds more than that many at once. Once `control`
    // asks to stop, no item is started any more; those started are still taken in order (each
    // was done whole). `take` (void, or bool) returning false drops the rest: items running are
    // waited for and their outcomes dropped. Progress is reported after each item taken. Returns
    // how many items were taken (`take` returning true): `count` when none was left out.
    template <class Work, class Take>
    int runInOrder(int count, Work work, Take take, const WorkControl& control = {}, int ahead = 0);

private:
    void workerLoop(int worker);

    const int m_workerCount;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_waiting;
    int m_running = 0; // tasks taken by a worker and not finished
    int m_idle = 0;    // workers waiting for a task
    bool m_stopping = false;
    std::vector<std::jthread> m_workers; // last: joined before the rest goes
};

template <class Work, class Take>
int BatchRunner::runInOrder(int count, Work work, Take take, const WorkControl& control,
                            int ahead) {
    using Outcome = std::invoke_result_t<Work&, int, int>;
    if (count <= 0)
        return 0;
    if (ahead <= 0)
        ahead = m_workerCount + 1;
    struct Shared {
        std::mutex mutex;
        std::condition_variable ready;
        std::vector<std::optional<Outcome>> outcomes;
        int running = 0;
    };
    const auto shared = std::make_shared<Shared>();
    shared->outcomes.resize(size_t(count));
    // What still runs uses `work`: waited for before it goes, however this call is left.
    struct WaitForRunning {
        Shared& shared;
        ~WaitForRunning() {
            std::unique_lock lock(shared.mutex);
            shared.ready.wait(lock, [this] { return shared.running == 0; });
        }
    } const waitForRunning{*shared};
    int started = 0;
    const auto startUpTo = [&](int end) {
        for (; started < end && !control.stopRequested(); ++started) {
            {
                const std::lock_guard lock(shared->mutex);
                ++shared->running;
            }
            post([shared, &work, index = started] {
                std::optional<Outcome> outcome;
                outcome.emplace(work(index, currentWorker()));
                const std::lock_guard lock(shared->mutex);
                shared->outcomes[size_t(index)] = std::move(outcome);
                --shared->running;
                shared->ready.notify_all();
            });
        }
    };
    startUpTo(std::min(count, ahead));
    int taken = 0;
    bool taking = true;
    while (taking && taken < started) {
        std::optional<Outcome> outcome;
        {
            std::unique_lock lock(shared->mutex);
            shared->ready.wait(lock, [&] { return shared->outcomes[size_t(taken)].has_value(); });
            outcome = std::move(shared->outcomes[size_t(taken)]);
            shared->outcomes[size_t(taken)].reset();
        }
        if constexpr (std::is_void_v<std::invoke_result_t<Take&, int, Outcome&&>>)
            take(taken, std::move(*outcome));
        else
            taking = take(taken, std::move(*outcome));
        if (!taking)
            break;
        ++taken;
        control.reportProgress(taken, count);
        startUpTo(std::min(count, taken + ahead));
    }
    return taken;
}

} // namespace vizaro
