#pragma once
// "Every failing statement is skipped": run each statement through a Steps object; a statement that
// throws is handed to the error callback (if any) and the next statement runs. A condition that
// throws counts as not met.
//
//   vb::Steps s;                       // skip silently
//   s([&] { shape.SetVisible(false); });
//   if (s.If([&] { return shape.Type() == 13; })) { ... }
#include "platform/vb/VbError.h"

#include <functional>
#include <utility>

namespace vb {

class Steps {
public:
    using Handler = std::function<void(const VbError&)>;

    Steps() = default;
    explicit Steps(Handler onError) : onError_(std::move(onError)) {}

    // Runs one statement; returns false when it failed (and was skipped).
    template <typename F>
    bool operator()(F&& statement)
    {
        try {
            std::forward<F>(statement)();
            return true;
        } catch (...) {
            Failed(CurrentError());
            return false;
        }
    }

    // Evaluates a condition; a condition that throws is not met.
    template <typename F>
    bool If(F&& condition)
    {
        try {
            return static_cast<bool>(std::forward<F>(condition)());
        } catch (...) {
            Failed(CurrentError());
            return false;
        }
    }

    // Evaluates an expression; when it throws, the fallback is returned.
    template <typename T, typename F>
    T Value(F&& expression, T fallback)
    {
        try {
            return std::forward<F>(expression)();
        } catch (...) {
            Failed(CurrentError());
            return fallback;
        }
    }

    // Number of statements or conditions that failed so far.
    int Failures() const { return failures_; }
    bool HasFailed() const { return failures_ > 0; }
    const VbError& LastFailure() const { return last_; }

private:
    void Failed(const VbError& e)
    {
        ++failures_;
        last_ = e;
        if (onError_)
            onError_(e);
    }

    Handler onError_;
    int failures_ = 0;
    VbError last_;
};

} // namespace vb
