/*
 * Keeps the replaceable clock in one function-local std::function, where empty means the system
 * clock. ScopedClock saves the function in place, installs its own and restores the saved one when
 * destroyed, so scopes must end in reverse order.
 */
#include "platform/vb/Clock.h"

#include <memory>

namespace vb {

namespace {
std::function<QDateTime()>& ClockFunction()
{
    static std::function<QDateTime()> clock;
    return clock;
}
} // namespace

QDateTime Now()
{
    const auto& clock = ClockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

double Timer()
{
    const QDateTime now = Now();
    // 01:02:03.500 gives 3723.5.
    return now.time().msecsSinceStartOfDay() / 1000.0;
}



ScopedClock::ScopedClock(const QDateTime& start)
    : previous_(ClockFunction()), fixed_(std::make_shared<QDateTime>(start))
{
    // The fixed time is shared with the installed function, so Set and Advance move what Now
    // returns; with a function clock they do nothing.
    auto fixed = fixed_;
    ClockFunction() = [fixed] { return *fixed; };
}

ScopedClock::ScopedClock(std::function<QDateTime()> clock) : previous_(ClockFunction())
{
    ClockFunction() = std::move(clock);
}

ScopedClock::~ScopedClock() { ClockFunction() = std::move(previous_); }

void ScopedClock::Set(const QDateTime& time)
{
    if (fixed_)
        *fixed_ = time;
}

void ScopedClock::Advance(qint64 milliseconds)
{
    if (fixed_)
        *fixed_ = fixed_->addMSecs(milliseconds);
}

QDateTime ScopedClock::Current() const { return fixed_ ? *fixed_ : ClockFunction()(); }

} // namespace vb
