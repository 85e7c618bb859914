/*
 * Defines the process-wide state declared in Globals.h, each variable with its start-up value.
 */
#include "services/Globals.h"

namespace grenlow {

DisplayType CurrentDisplayType = DisplayType::Value;
bool CreatingOfflineCopy = false;
QString SourcePresentationName;
bool MarkingSaved = false;
bool SavedAtShowBegin = false;
QString HideUserInterfaceValue;
bool JustConnected = false;
bool NoPreview = false;

} // namespace grenlow
