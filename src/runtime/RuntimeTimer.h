#pragma once
// A timer of the runtime's hidden forms: a QTimer behind an Enabled/Interval pair, as the forms'
// timer controls have them. An interval of 0 means no ticks. Fire() runs one tick directly (tests
// and callers that want a tick now); a tick that arrives while the same timer's tick still runs
// (inside a pump of the message loop) is dropped.
#include <QObject>
#include <QTimer>
#include <functional>

namespace grenlow {

class RuntimeTimer : public QObject {
public:
    RuntimeTimer(QObject* parent, const QString& name, int interval, bool enabled);

    void OnTick(std::function<void()> handler) { handler_ = std::move(handler); }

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

private:
    void Apply();

    QTimer timer_;
    std::function<void()> handler_;
    bool enabled_ = false;
    int interval_ = 0;
    bool inTick_ = false;
};

} // namespace grenlow
