#pragma once
// The cells of a board (or what each cell needs that takes time, such as its photo) drawn on a
// pool of threads of its own, handed back in index order.
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vizaro {

// Draws cells on as many threads as the machine has cores (never Qt's global pool, so that the
// run may itself be a job of that pool). At most threads + 1 cells are drawn ahead of the one
// taken last, so that no more than that many photos are decoded at once whatever the size of
// the board. The destructor stops the drawing of cells not yet started and waits for the others.
template <class Cell> class CellQueue {
public:
    using Draw = std::function<Cell(int index)>;

    CellQueue(int count, Draw draw) : m_count(count), m_draw(std::move(draw)) {
        const int threads = std::max(1, QThread::idealThreadCount());
        m_pool.setMaxThreadCount(threads);
        m_ahead = threads + 1;
        m_cells.resize(size_t(std::max(count, 0)));
        std::lock_guard lock(m_mutex);
        startUpTo(std::min(m_count, m_ahead));
    }
    ~CellQueue() {
        {
            std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_pool.waitForDone();
    }
    CellQueue(const CellQueue&) = delete;
    CellQueue& operator=(const CellQueue&) = delete;

    int count() const { return m_count; }

    // Cell `index`, once drawn; nothing when it is not ready within `wait`. Cells are taken in
    // index order, once each.
    std::optional<Cell> take(int index, std::chrono::milliseconds wait) {
        std::unique_lock lock(m_mutex);
        if (!m_ready.wait_for(lock, wait, [&] { return m_cells[size_t(index)].has_value(); }))
            return std::nullopt;
        std::optional<Cell> cell = std::move(m_cells[size_t(index)]);
        m_cells[size_t(index)].reset();
        startUpTo(std::min(m_count, index + 1 + m_ahead));
        return cell;
    }

private:
    // Starts the drawing of every cell below `end` not started yet. Holds the lock.
    void startUpTo(int end) {
        for (; m_started < end; ++m_started) {
            const int index = m_started;
            m_pool.start([this, index] {
                {
                    std::lock_guard lock(m_mutex);
                    if (m_stopped)
                        return;
                }
                Cell cell = m_draw(index);
                std::lock_guard lock(m_mutex);
                m_cells[size_t(index)] = std::move(cell);
                m_ready.notify_all();
            });
        }
    }

    const int m_count;
    const Draw m_draw;
    int m_ahead = 1;
    int m_started = 0;
    bool m_stopped = false;
    std::vector<std::optional<Cell>> m_cells;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    QThreadPool m_pool; // last: destroyed (and so waited for) before what its tasks use
};

} // namespace vizaro
