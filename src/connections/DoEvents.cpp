#include "connections/DoEvents.h"

namespace grenlow {

namespace {
std::function<void()>& Hook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetDoEventsHook(std::function<void()> hook) { Hook() = std::move(hook); }

void DoEvents()
{
    // Copy first: the hook may replace itself while it runs.
    const auto hook = Hook();
    if (hook)
        hook();
}

std::function<void()> DoEventsPump()
{
    if (!Hook())
        return {};
    return [] { DoEvents(); };
}

} // namespace grenlow
