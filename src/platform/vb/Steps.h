#pragma once
// "Every failing statement is skipped": run each statement through a Steps object; a statement that
// throws is handed to the error callback (if any) and the next statement runs. A condition that
// throws counts as not met.
//
//   vb::Steps s;                       // skip (the process-wide skip observer sees it)
//   s([&] { shape.SetVisible(false); });
//   if (s.If([&] { return shape.Type() == 13; })) { ... }
//
// Every skip is reported to the process-wide skip observer with the call site of the statement, and
// then handed to the error callback when there is one; no observer is set by default (services sets
// one that writes a line to the debug trace while Debug is on), so no skip goes unseen where a trace
// is kept. Whoever wraps a Steps object passes the call site of its own caller on.
//
// Boundary() is for the few places no error may cross and where no trace may be written: a timer
// tick, the trace writer itself, an event pump, a thread's entry.
#include "platform/vb/VbError.h"

#include <functional>
#include <source_location>
#include <utility>

namespace vb {

// Told of every statement a Steps object without an error callback skipped.
using SkipObserver = void (*)(const VbError& error, const std::source_location& where);

// Sets the process-wide skip observer (nullptr: none) and returns the one it replaces.
SkipObserver SetSkipObserver(SkipObserver observer);
SkipObserver CurrentSkipObserver();

class Steps {
public:
    using Handler = std::function<void(const VbError&)>;

    Steps() = default;
    explicit Steps(Handler onError) : onError_(std::move(onError)) {}

    // Runs one statement; returns false when it failed (and was skipped).
    template <typename F>
    bool operator()(F&& statement, std::source_location where = std::source_location::current())
    {
        try {
            std::forward<F>(statement)();
            return true;
        } catch (...) {
            Failed(CurrentError(), where);
            return false;
        }
    }

    // Evaluates a condition; a condition that throws is not met.
    template <typename F>
    bool If(F&& condition, std::source_location where = std::source_location::current())
    {
        try {
            return static_cast<bool>(std::forward<F>(condition)());
        } catch (...) {
            Failed(CurrentError(), where);
            return false;
        }
    }

    // Evaluates an expression; when it throws, the fallback is returned.
    template <typename T, typename F>
    T Value(F&& expression, T fallback, std::source_location where = std::source_location::current())
    {
        try {
            return std::forward<F>(expression)();
        } catch (...) {
            Failed(CurrentError(), where);
            return fallback;
        }
    }

    // Number of statements or conditions that failed so far.
    int Failures() const { return failures_; }
    bool HasFailed() const { return failures_ > 0; }
    const VbError& LastFailure() const { return last_; }

private:
    void Failed(const VbError& e, const std::source_location& where);

    Handler onError_;
    int failures_ = 0;
    VbError last_;
};

// Runs a statement where no error may pass and none is reported: whatever it throws is dropped.
// Returns false when it threw.
template <typename F>
bool Boundary(F&& statement) noexcept
{
    try {
        std::forward<F>(statement)();
        return true;
    } catch (...) {
        return false;
    }
}

// As Boundary, for an expression: the fallback when it throws.
template <typename T, typename F>
T BoundaryValue(F&& expression, T fallback) noexcept
{
    try {
        return std::forward<F>(expression)();
    } catch (...) {
        return fallback;
    }
}

} // namespace vb
