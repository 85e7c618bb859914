#include "services/Globals.h"

namespace grenlow {

int CurrentDisplayType = 1;
bool CreatingOfflineCopy = false;
QString SourcePresentationName;
bool MarkingSaved = false;
bool SavedAtShowBegin = false;
QString HideUserInterfaceValue;
bool JustConnected = false;
bool NoPreview = false;

} // namespace grenlow
