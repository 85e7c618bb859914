#pragma once
// Process-wide state shared by the subsystems (one instance each, UI thread only).
#include "services/DisplayType.h"

#include <QString>

namespace grenlow {

// What linked shapes show while editing ("Value" at start-up).
extern DisplayType CurrentDisplayType;
// Set while an off-line copy is generated; new presentations are then ignored.
extern bool CreatingOfflineCopy;
// Full name of the presentation being copied (relative paths resolve against it meanwhile).
extern QString SourcePresentationName;
// Set while the runtime re-marks a presentation as saved.
extern bool MarkingSaved;
// The presentation's saved state when the slide show began.
extern bool SavedAtShowBegin;
// The per-user setting "HideUserInterface" as read at start-up.
extern QString HideUserInterfaceValue;
// Set at connection; cleared by the first presentation load or show begin.
extern bool JustConnected;
// The "No preview" choice shared by the clock, text field and linked data object pages.
extern bool NoPreview;

} // namespace grenlow
