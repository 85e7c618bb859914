#pragma once
// The clock every part of the system reads. Tests replace it, so nothing waits for real time.
#include <QDateTime>
#include <functional>
#include <memory>

namespace vb {

// The current local date and time, with milliseconds, from one reading of the clock.
QDateTime Now();
// Seconds since midnight (with the milliseconds as fraction), from one reading of the clock.
double Timer();

// Replaces the clock while it lives (tests): either a fixed time that the test moves on with Set and
// Advance, or a function. The earlier clock is restored afterwards.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& start);
    explicit ScopedClock(std::function<QDateTime()> clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    void Set(const QDateTime& time);
    void Advance(qint64 milliseconds);
    QDateTime Current() const;

private:
    std::function<QDateTime()> previous_;
    std::shared_ptr<QDateTime> fixed_;
};

} // namespace vb
