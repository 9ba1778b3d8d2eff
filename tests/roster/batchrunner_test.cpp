// The batch runner: outcomes in the order given whatever order the workers finish in, the bound
// on the items ahead, stopping, dropping, worker numbers, and posted tasks.
#include "roster/batchrunner.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace vizaro;
using namespace std::chrono_literals;

namespace {

// Runs four cases, one with no items at all, and checks that outcomes reach the take callback in
// index order, that items begun but not yet taken never exceed the bound, that progress is
// reported once per item ending at (count, count), and that worker numbers stay within [0,
// workers).
TEST(BatchRunner, HandsOutcomesInOrderWithinTheBoundAhead) {
    struct Case {
        int workers;
        int ahead; // 0: workers + 1
        int count;
    };
    for (const Case& c : {Case{1, 1, 5}, Case{3, 0, 40}, Case{4, 2, 17}, Case{2, 0, 0}}) {
        BatchRunner runner(c.workers);
        // For Case{3, 0, 40} the bound is 4, and for Case{4, 2, 17} it is the given 2.
        const int bound = c.ahead > 0 ? c.ahead : c.workers + 1;
        std::atomic<int> started{0};
        std::atomic<int> taken{0};
        std::atomic<int> mostAhead{0};
        std::mutex seenMutex;
        std::set<int> workersSeen;
        std::vector<int> order;
        std::vector<std::pair<int, int>> progress;
        WorkControl control;
        control.progress = [&](int done, int total) { progress.emplace_back(done, total); };
        const int count = runner.runInOrder(
            c.count,
            [&](int i, int worker) {
                // Started minus taken counts items begun but not yet handed to take, this one
                // included. The loop keeps the largest count seen across threads, because
                // compare_exchange_weak reloads `seen` when it fails.
                const int ahead = ++started - taken.load();
                for (int seen = mostAhead.load(); ahead > seen;)
                    mostAhead.compare_exchange_weak(seen, ahead);
                {
                    // Several worker threads insert into one std::set, so each insertion is made
                    // under the mutex.
                    const std::lock_guard lock(seenMutex);
                    workersSeen.insert(worker);
                }
                // Later items finish first: the order must come from the runner.
                std::this_thread::sleep_for(std::chrono::microseconds(200 * ((i * 7) % 5)));
                // The outcome encodes the index so that take can check the pairing. The sleep
                // above gives item 1 400 µs and item 3 200 µs, so item 3 can finish before item 1.
                return i * 10;
            },
            [&](int i, int outcome) {
                EXPECT_EQ(outcome, i * 10);
                order.push_back(i);
                ++taken;
            },
            control, c.ahead);
        EXPECT_EQ(count, c.count);
        std::vector<int> expected(size_t(c.count));
        for (int i = 0; i < c.count; ++i)
            expected[size_t(i)] = i;
        EXPECT_EQ(order, expected) << c.workers << " workers";
        EXPECT_LE(mostAhead.load(), bound) << "items running or waiting beyond the last taken";
        // Progress comes once per taken item, so a count of 0 leaves the list empty, and the
        // back() check is skipped.
        ASSERT_EQ(int(progress.size()), c.count);
        if (c.count > 0)
            EXPECT_EQ(progress.back(), std::make_pair(c.count, c.count));
        for (int worker : workersSeen) {
            EXPECT_GE(worker, 0);
            EXPECT_LT(worker, c.workers);
        }
    }
}

// Item 4's take sets the stop flag. The runner must start no further items, yet still finish and
// take, in order, those already started.
TEST(BatchRunner, AStopStartsNothingMoreButTakesWhatWasStarted) {
    BatchRunner runner(2);
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    WorkControl control;
    control.isCancelled = [&] { return stop.load(); };
    std::vector<int> order;
    const int taken = runner.runInOrder(
        50,
        [&](int i, int) {
            std::this_thread::sleep_for(1ms);
            ++done;
            return i;
        },
        [&](int i, int) {
            order.push_back(i);
            if (i == 4)
                stop = true;
        },
        control);
    EXPECT_EQ(taken, done.load()) << "every photo started is done whole and taken";
    EXPECT_GE(taken, 5);
    // The 3 extra items allowed are workers + 1 for two workers, the bound used when no ahead
    // value is passed.
    EXPECT_LE(taken, 5 + 3) << "at most workers + 1 were running past the stop";
    for (int i = 0; i < int(order.size()); ++i)
        EXPECT_EQ(order[size_t(i)], i);
}

// Take returns true for items 0 and 1 and false for item 2, so the batch reports 2 taken.
TEST(BatchRunner, ATakeThatRefusesDropsTheRestAfterWaitingForIt) {
    BatchRunner runner(3);
    std::atomic<int> running{0};
    std::atomic<int> finished{0};
    const int taken = runner.runInOrder(
        30,
        [&](int i, int) {
            ++running;
            std::this_thread::sleep_for(2ms);
            --running;
            ++finished;
            return i;
        },
        [](int i, int) { return i < 2; });
    EXPECT_EQ(taken, 2);
    EXPECT_EQ(running.load(), 0) << "nothing runs once the batch has returned";
    // The 4 allows for the workers + 1 bound of items that may already have started beyond the two
    // taken.
    EXPECT_LE(finished.load(), 2 + 4);
}

// The take for item 1 throws. runInOrder must wait for the items still running before the
// exception leaves it, so `running` is back at 0.
TEST(BatchRunner, ATakeThatThrowsLeavesNothingRunningBehindIt) {
    BatchRunner runner(3);
    std::atomic<int> running{0};
    const auto work = [&](int i, int) {
        ++running;
        std::this_thread::sleep_for(5ms);
        --running;
        return i;
    };
    EXPECT_THROW(runner.runInOrder(20, work,
                                   [](int i, int) {
                                       if (i == 1)
                                           throw std::runtime_error("plus de mémoire");
                                   }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0) << "the items still running were waited for";
}

// Concurrent and most track the peak overlap of posted tasks, which must never exceed the two
// workers.
TEST(BatchRunner, PostedTasksRunOnAtMostTheWorkersAndCanBeDropped) {
    std::atomic<int> concurrent{0};
    std::atomic<int> most{0};
    std::atomic<int> ran{0};
    {
        BatchRunner runner(2);
        for (int i = 0; i < 20; ++i)
            runner.post([&] {
                const int now = ++concurrent;
                for (int seen = most.load(); now > seen;)
                    most.compare_exchange_weak(seen, now);
                std::this_thread::sleep_for(1ms);
                --concurrent;
                ++ran;
            });
        runner.waitForDone();
        EXPECT_EQ(ran.load(), 20);
        EXPECT_LE(most.load(), 2);

        // A slow task holds both workers; what waits behind it is dropped.
        std::atomic<bool> release{false};
        // Two spinning tasks occupy both workers until release, so the ten counting tasks posted
        // next can only wait in the queue.
        for (int i = 0; i < 2; ++i)
            runner.post([&] {
                while (!release)
                    std::this_thread::sleep_for(1ms);
            });
        for (int i = 0; i < 10; ++i)
            runner.post([&] { ++ran; });
        std::this_thread::sleep_for(5ms);
        // The waiting tasks are discarded here, so ran stays at 20 after the spinners are
        // released.
        runner.dropWaiting();
        release = true;
        runner.waitForDone();
        EXPECT_EQ(ran.load(), 20);
    }
    // Destroyed with tasks waiting: they never run, and the one running is waited for.
    std::atomic<bool> running{false};
    std::atomic<bool> finished{false};
    {
        BatchRunner runner(1);
        // With one worker, this task is still running when the runner leaves scope. The loop below
        // waits for it to start, so the five tasks behind it are still queued at destruction.
        runner.post([&] {
            running = true;
            std::this_thread::sleep_for(20ms);
            finished = true;
        });
        for (int i = 0; i < 5; ++i)
            runner.post([&] { ++ran; });
        while (!running)
            std::this_thread::sleep_for(1ms);
    }
    // Finished shows the destructor waited for the running task, and an unchanged ran shows the
    // five queued tasks never ran.
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(ran.load(), 20);
    // The test thread is not one of the runner's workers, so it gets -1.
    EXPECT_EQ(BatchRunner::currentWorker(), -1);
}

} // namespace
