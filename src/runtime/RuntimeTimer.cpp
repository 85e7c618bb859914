#include "runtime/RuntimeTimer.h"

#include "platform/vb/Convert.h"
#include "platform/vb/ScopeGuard.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/ReleaseLate.h"

#include <limits>

namespace grenlow {

RuntimeTimer::RuntimeTimer(QObject* parent, const QString& name, int interval, bool enabled)
    : QObject(parent), enabled_(enabled), interval_(interval)
{
    setObjectName(name);
    // Ticks never come early (a coarse timer's may, by a twentieth of the interval): a data tick
    // at a connection's refresh rate finds its read due.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
    Apply();
}

void RuntimeTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Apply();
}

void RuntimeTimer::SetInterval(double milliseconds)
{
    const double whole = vb::RoundHalfEven(milliseconds);
    if (!(whole >= 0) || whole > std::numeric_limits<int>::max())
        throw vb::VbError(vb::err::InvalidPropertyValue, objectName(), QStringLiteral("Invalid property value"));
    if (static_cast<int>(whole) == interval_)
        return;
    interval_ = static_cast<int>(whole);
    Apply();
}

void RuntimeTimer::Fire()
{
    if (!inTick_)
        Run(handler_, inTick_);
    else if (!inBusyTick_)
        Run(busyHandler_, inBusyTick_);
}

void RuntimeTimer::Run(const std::function<void()>& handler, bool& running)
{
    if (!handler)
        return;
    std::shared_ptr<void> owner = keepAlive_ ? keepAlive_() : nullptr;
    {
        vb::ScopedFlag busy(running);
        // A tick lets no error out into the event loop.
        vb::Boundary(handler);
    }
    ReleaseLate(std::move(owner));
}

void RuntimeTimer::Apply()
{
    if (enabled_ && interval_ > 0) {
        timer_.start(interval_);
        ++starts_;
    } else
        timer_.stop();
}

} // namespace grenlow
