#pragma once
// Registers the slide-show runtime, the off-line meter and the opening meter in the process-wide
// Neighbours factory. The add-in calls it at start-up.
namespace grenlow {

void InstallRuntime();

} // namespace grenlow
