#pragma once
// A timer of the runtime's hidden forms: a QTimer behind an Enabled/Interval pair, as the forms'
// timer controls have them. An interval of 0 means no ticks. Fire() runs one tick directly (tests
// and callers that want a tick now); a tick that arrives while the same timer's tick still runs
// (inside a pump of the message loop) runs the owner's busy handler instead, if it gave one, and is
// dropped otherwise; a busy handler never runs inside itself. The owner may give the timer a keep-alive: each
// tick holds the owner with it and releases it late, so a tick that ends the show (and with it the
// owner) never runs on in freed memory.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace grenlow {

class RuntimeTimer : public QObject {
public:
    RuntimeTimer(QObject* parent, const QString& name, int interval, bool enabled);

    void OnTick(std::function<void()> handler) { handler_ = std::move(handler); }
    // What a tick does that arrives while the timer's own tick still runs.
    void OnBusyTick(std::function<void()> handler) { busyHandler_ = std::move(handler); }
    // What a tick holds while it runs (the owner, through its weak self-reference).
    void KeepOwnerAlive(std::function<std::shared_ptr<void>()> keepAlive) { keepAlive_ = std::move(keepAlive); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    // Milliseconds, rounded to the nearest whole number (halves to the even one). A negative
    // interval throws vb::VbError 380.
    void SetInterval(double milliseconds);

    // Runs one tick now.
    void Fire();
    // Whether the underlying QTimer is running (enabled with an interval above 0).
    bool Ticking() const { return timer_.isActive(); }
    // How often the countdown was started from its full interval. Switching a timer on that is on
    // already, or setting the interval it has, leaves the countdown running.
    int Starts() const { return starts_; }

private:
    void Apply();
    void Run(const std::function<void()>& handler, bool& running);

    QTimer timer_;
    std::function<void()> handler_;
    std::function<void()> busyHandler_;
    std::function<std::shared_ptr<void>()> keepAlive_;
    bool enabled_ = false;
    int interval_ = 0;
    bool inTick_ = false;
    bool inBusyTick_ = false;
    int starts_ = 0;
};

} // namespace grenlow
