#include "roster/batchrunner.h"

#include <system_error>

namespace vizaro {

namespace {

thread_local int tWorker = -1;

int workersFor(int asked) {
    if (asked > 0)
        return asked;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace

BatchRunner::BatchRunner(int workers) : m_workerCount(workersFor(workers)) {}

BatchRunner::~BatchRunner() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.clear();
    }
    m_changed.notify_all();
    m_workers.clear(); // joins them
}

int BatchRunner::currentWorker() {
    return tWorker;
}

void BatchRunner::post(std::function<void()> task) {
    std::unique_lock lock(m_mutex);
    // One worker more when the idle ones do not cover the tasks waiting, as far as the count
    // allows.
    if (m_idle <= int(m_waiting.size()) && int(m_workers.size()) < m_workerCount) {
        try {
            const int worker = int(m_workers.size());
            m_workers.emplace_back([this, worker] { workerLoop(worker); });
            ++m_idle; // until it takes its first task
        } catch (const std::system_error&) {
            if (m_workers.empty()) { // no thread to be had: done here instead
                lock.unlock();
                task();
                return;
            }
        }
    }
    m_waiting.push_back(std::move(task));
    lock.unlock();
    m_changed.notify_all();
}

void BatchRunner::dropWaiting() {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.clear();
    }
    m_changed.notify_all();
}

void BatchRunner::waitForDone() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.empty() && m_running == 0; });
}

void BatchRunner::workerLoop(int worker) {
    tWorker = worker;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping)
            return;
        std::function<void()> task = std::move(m_waiting.front());
        m_waiting.pop_front();
        --m_idle;
        ++m_running;
        lock.unlock();
        task();
        task = nullptr; // what it holds goes before the task counts as done
        lock.lock();
        --m_running;
        ++m_idle;
        m_changed.notify_all();
    }
}

} // namespace vizaro
