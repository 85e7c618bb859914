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
    if (onError_) {
        onError_(e);
        return;
    }
    if (const SkipObserver observer = skipObserver.load()) {
        // An observer that fails must not turn a skipped statement into a failing one.
        Boundary([&] { observer(e, where); });
    }
}

} // namespace vb
