// The background-job helper: where the work, its progress and its result run, one run at a
// time, and what cancelling does.
#include "ui/backgroundjob.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

using namespace vizaro;

namespace {

bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
}

} // namespace

TEST(BackgroundJob, WorksOffTheWindowThreadAndAnswersOnIt) {
    BackgroundJob job;
    QThread* workThread = nullptr;
    QThread* doneThread = nullptr;
    QList<QThread*> progressThreads;
    QList<int> reported;
    int result = 0;
    QSemaphore go;

    ASSERT_TRUE(job.start(
        [&](const JobControl& control) {
            workThread = QThread::currentThread();
            go.acquire(); // held until the test has seen the job running
            for (int step = 1; step <= 3; ++step)
                control.progress(step, 3);
            return 42;
        },
        [&](int value) {
            doneThread = QThread::currentThread();
            result = value;
        },
        [&](int done, int total) {
            progressThreads.append(QThread::currentThread());
            reported.append(done);
            EXPECT_EQ(total, 3);
        }));
    EXPECT_TRUE(job.isRunning());
    // A second start while the first runs is refused and runs nothing.
    bool secondRan = false;
    EXPECT_FALSE(job.start([&](const JobControl&) { return secondRan = true; }, [](bool) {}));
    go.release();

    ASSERT_TRUE(waitFor([&] { return result == 42; }));
    EXPECT_FALSE(job.isRunning());
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(doneThread, QThread::currentThread());
    ASSERT_FALSE(reported.isEmpty()); // merged reports may drop some, never the last
    EXPECT_EQ(reported.last(), 3);
    for (QThread* thread : progressThreads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_FALSE(secondRan);
}

TEST(BackgroundJob, CancelLetsTheWorkSeeItAndStillDeliversItsResult) {
    BackgroundJob job;
    std::atomic<bool> started = false;
    QString outcome;
    ASSERT_TRUE(job.start(
        [&](const JobControl& control) {
            started = true;
            while (!control.isCancelled())
                QThread::msleep(5);
            return QStringLiteral("arrêté");
        },
        [&](const QString& value) { outcome = value; }));
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    job.cancel();
    ASSERT_TRUE(waitFor([&] { return !outcome.isEmpty(); }));
    EXPECT_EQ(outcome, QStringLiteral("arrêté"));

    // The job can run again after a cancelled run.
    int second = 0;
    ASSERT_TRUE(job.start([](const JobControl& control) { return control.isCancelled() ? -1 : 2; },
                          [&](int value) { second = value; }));
    ASSERT_TRUE(waitFor([&] { return second != 0; }));
    EXPECT_EQ(second, 2);
}

TEST(BackgroundJob, CancelAndWaitReturnsOnceTheWorkEndedAndDropsItsResult) {
    struct Case {
        const char* name;
        bool destroyInstead; // the owner goes away instead of calling cancelAndWait
    };
    for (const Case& c : {Case{"cancelAndWait", false}, Case{"destructor", true}}) {
        SCOPED_TRACE(c.name);
        auto job = std::make_unique<BackgroundJob>();
        std::atomic<bool> started = false;
        std::atomic<bool> ended = false;
        bool doneCalled = false;
        ASSERT_TRUE(job->start(
            [&](const JobControl& control) {
                started = true;
                while (!control.isCancelled())
                    QThread::msleep(5);
                QThread::msleep(50); // some tidying after the request
                ended = true;
                return 0;
            },
            [&](int) { doneCalled = true; }));
        ASSERT_TRUE(waitFor([&] { return started.load(); }));
        if (c.destroyInstead)
            job.reset();
        else
            job->cancelAndWait();
        EXPECT_TRUE(ended.load());
        // Anything the run had queued is delivered now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(doneCalled);
        if (job) {
            EXPECT_FALSE(job->isRunning());
            int again = 0;
            ASSERT_TRUE(
                job->start([](const JobControl&) { return 7; }, [&](int value) { again = value; }));
            ASSERT_TRUE(waitFor([&] { return again == 7; }));
        }
    }
}

// A call the work hands to the window thread runs there, before the work goes on; waiting for
// the work (cancelAndWait, waitServicing, the destructor) runs such calls too, so it never locks
// against a work that waits on the window thread.
TEST(BackgroundJob, WindowCallsRunOnTheWindowThreadAlsoWhileItWaits) {
    const QThread* windowThread = QThread::currentThread();
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<BackgroundJob>&)> waitForIt; // never returns to the loop
    };
    const Case cases[] = {
        {"event loop",
         [](std::unique_ptr<BackgroundJob>& job) {
             EXPECT_TRUE(QTest::qWaitFor([&] { return !job->isRunning(); }, 10000));
         }},
        {"waitServicing",
         [](std::unique_ptr<BackgroundJob>& job) { EXPECT_TRUE(job->waitServicing(10000)); }},
        {"cancelAndWait", [](std::unique_ptr<BackgroundJob>& job) { job->cancelAndWait(); }},
        {"destructor", [](std::unique_ptr<BackgroundJob>& job) { job.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto job = std::make_unique<BackgroundJob>();
        std::atomic<int> calls = 0;
        std::atomic<bool> allOnWindowThread = true;
        std::atomic<bool> inOrder = true;
        std::atomic<bool> started = false;
        ASSERT_TRUE(job->start(
            [&](const JobControl& control) {
                started = true;
                for (int i = 0; i < 5; ++i) {
                    control.onWindowThread([&, i] {
                        allOnWindowThread =
                            allOnWindowThread && QThread::currentThread() == windowThread;
                        inOrder = inOrder && calls == i;
                        ++calls;
                    });
                    inOrder = inOrder && calls == i + 1; // it ran before the work went on
                }
                return 0;
            },
            [](int) {}));
        // Started, and soon waiting on this thread, which does not go back to its event loop.
        while (!started)
            QThread::msleep(1);
        c.waitForIt(job);
        EXPECT_EQ(calls.load(), 5);
        EXPECT_TRUE(allOnWindowThread.load());
        EXPECT_TRUE(inOrder.load());
    }
}
