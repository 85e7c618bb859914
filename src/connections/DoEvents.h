#pragma once
// "Let pending host events run": the add-in installs the host's DoEvents here once it is connected.
// Database waits call it repeatedly so host events and timer ticks keep running meanwhile.
#include <functional>

namespace grenlow {

// Installs the process-wide hook (an empty function removes it).
void SetDoEventsHook(std::function<void()> hook);
// Runs the hook once when one is installed; otherwise does nothing.
void DoEvents();
// The hook as a pump for the data layer's waits; empty when no hook is installed.
std::function<void()> DoEventsPump();

} // namespace grenlow
