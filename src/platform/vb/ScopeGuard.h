#pragma once
// Flags that must be put back however a block is left (by its end, a return or an error).
//
//   vb::ScopedFlag busy(saving_);          // saving_ = true now, false again on leaving
//   vb::ScopedValue swap(current, other);  // current = other now, its old value again on leaving
#include <utility>

namespace vb {

// Sets the target to a value for the lifetime of the guard and to another one when it ends.
template <typename T>
class ScopedAssign {
public:
    ScopedAssign(T& target, T during, T after) : target_(target), after_(std::move(after))
    {
        target_ = std::move(during);
    }
    ~ScopedAssign() { target_ = std::move(after_); }
    ScopedAssign(const ScopedAssign&) = delete;
    ScopedAssign& operator=(const ScopedAssign&) = delete;

private:
    T& target_;
    T after_;
};

// Gives the target a value for the lifetime of the guard, then puts back the one it had (process-wide
// replaceable services that tests and scripted front ends swap in).
template <typename T>
class ScopedValue : public ScopedAssign<T> {
public:
    ScopedValue(T& target, T during) : ScopedAssign<T>(target, std::move(during), target) {}
};

// A flag set for a block: true (or the given value) while it runs, the opposite afterwards.
class ScopedFlag : public ScopedAssign<bool> {
public:
    explicit ScopedFlag(bool& flag, bool during = true) : ScopedAssign<bool>(flag, during, !during) {}
};

} // namespace vb
