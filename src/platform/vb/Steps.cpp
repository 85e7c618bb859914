#include "platform/vb/Steps.h"

#include <atomic>

namespace vb {

namespace {
std::atomic<SkipObserver> skipObserver{nullptr};
} // namespace

SkipObserver SetSkipObserver(SkipObserver observer) { return skipObserver.exchange(observer); }

SkipObserver CurrentSkipObserver() { return skipObserver.load(); }

void Steps::Failed(const VbError& e, const std::source_location& where)
{
    ++failures_;
    last_ = e;
    // Every skip reaches the observer, also one that the error callback reports in its own way (a
    // message, a log line) or drops: the trace names each skipped statement where it stands.
    if (const SkipObserver observer = skipObserver.load()) {
        // An observer that fails must not turn a skipped statement into a failing one.
        Boundary([&] { observer(e, where); });
    }
    if (onError_)
        onError_(e);
}

} // namespace vb
