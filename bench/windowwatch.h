#pragma once
// What the window benchmarks watch besides their own times: the window thread's longest
// silence, and the process's peak memory.
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <sys/resource.h>

// The window thread's longest silence, sampled every 5 ms from start() on.
class StallMeter {
public:
    StallMeter() {
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_lastTick);
            m_lastTick = now;
        });
    }
    void start() {
        m_clock.start();
        m_lastTick = 0;
        m_ticker.start(5);
    }
    void stop() { m_ticker.stop(); }
    // Milliseconds since start().
    qint64 elapsed() const { return m_clock.elapsed(); }
    qint64 longestStall() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
};

// The process's peak resident memory so far.
inline long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
