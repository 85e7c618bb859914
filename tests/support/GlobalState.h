#pragma once
// Every process-wide setting the add-in's layers keep, saved when a test starts and put back when it
// ends, so that no test leaves a flag, a log folder, a locale or a skip observer behind for the next
// one. Fixtures hold one as their first member; a test that changes a global outside a fixture holds
// its own.
// Header-only: include it only where the services layer is linked.
#include "platform/vb/Regional.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/Globals.h"
#include "services/Product.h"
#include "services/modDebug.h"

namespace testsupport {

class GlobalStateGuard {
public:
    GlobalStateGuard() = default;
    GlobalStateGuard(const GlobalStateGuard&) = delete;
    GlobalStateGuard& operator=(const GlobalStateGuard&) = delete;
    ~GlobalStateGuard()
    {
        grenlow::CurrentDisplayType = displayType_;
        grenlow::CreatingOfflineCopy = creatingOfflineCopy_;
        grenlow::SourcePresentationName = sourcePresentationName_;
        grenlow::MarkingSaved = markingSaved_;
        grenlow::SavedAtShowBegin = savedAtShowBegin_;
        grenlow::HideUserInterfaceValue = hideUserInterfaceValue_;
        grenlow::JustConnected = justConnected_;
        grenlow::NoPreview = noPreview_;
        grenlow::ErrorsOccurred = errorsOccurred_;
        grenlow::DebugLogEnabled = debugLogEnabled_;
        grenlow::InSlideShow = inSlideShow_;
        vb::LastErrorNumber = lastErrorNumber_;
        vb::LastErrorSource = lastErrorSource_;
        vb::LastErrorDescription = lastErrorDescription_;
        grenlow::SetCurrentBuild(build_);
        grenlow::SetAddinLibraryPath(addinLibraryPath_);
        grenlow::ResetLogFiles();
        vb::Regional::SetLocale(locale_);
        vb::SetSkipObserver(skipObserver_);
    }

private:
    decltype(grenlow::CurrentDisplayType) displayType_ = grenlow::CurrentDisplayType;
    bool creatingOfflineCopy_ = grenlow::CreatingOfflineCopy;
    QString sourcePresentationName_ = grenlow::SourcePresentationName;
    bool markingSaved_ = grenlow::MarkingSaved;
    bool savedAtShowBegin_ = grenlow::SavedAtShowBegin;
    QString hideUserInterfaceValue_ = grenlow::HideUserInterfaceValue;
    bool justConnected_ = grenlow::JustConnected;
    bool noPreview_ = grenlow::NoPreview;
    bool errorsOccurred_ = grenlow::ErrorsOccurred;
    bool debugLogEnabled_ = grenlow::DebugLogEnabled;
    bool inSlideShow_ = grenlow::InSlideShow;
    double lastErrorNumber_ = vb::LastErrorNumber;
    QString lastErrorSource_ = vb::LastErrorSource;
    QString lastErrorDescription_ = vb::LastErrorDescription;
    grenlow::BuildProfile build_ = grenlow::CurrentBuild();
    QString addinLibraryPath_ = grenlow::AddinLibraryPath();
    QLocale locale_ = vb::Regional::Locale();
    vb::SkipObserver skipObserver_ = vb::CurrentSkipObserver();
};

} // namespace testsupport
