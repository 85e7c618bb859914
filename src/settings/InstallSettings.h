#pragma once
// Registers the settings windows (slide-show page, slide page, distribution list, about window) in
// the Neighbours factory. Call it at start-up, and again after Neighbours::Reset().

namespace grenlow {

void InstallSettings();

} // namespace grenlow
