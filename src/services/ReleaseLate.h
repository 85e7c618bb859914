#pragma once
// Late release: an object whose own code may still be on the stack (a timer tick, a model build,
// an off-line job that lets pending events run) is never destroyed from inside that code. The
// reference is handed to a queued call of the event loop instead, which drops it once the current
// event has been handled. Without an event loop the reference is dropped at once.
#include <memory>

namespace grenlow {

void ReleaseLateHolder(std::shared_ptr<void> object);

template <class T>
void ReleaseLate(std::shared_ptr<T>&& object)
{
    if (object)
        ReleaseLateHolder(std::shared_ptr<void>(std::move(object)));
}

// Holds an object for the length of a scope and releases it late when the scope was the last
// holder. An object that is not held by a shared pointer is not held.
template <class T>
class KeepAlive {
public:
    explicit KeepAlive(T* object) : held_(object ? object->weak_from_this().lock() : nullptr) {}
    ~KeepAlive() { ReleaseLate(std::move(held_)); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    std::shared_ptr<T> held_;
};

} // namespace grenlow
