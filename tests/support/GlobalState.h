#pragma once
// What truly stays process-wide (the debug trace switch, the last error, the running build and the
// add-in's path, the log files, the locale and the skip observer), saved when a test starts and put
// back when it ends. What one connection of the add-in knows lives in its session: a test makes a
// fresh grenlow::AddinSession (or a fresh Connect) instead of restoring flags. Fixtures hold one as
// their first member; a test that changes process-wide state outside a fixture holds its own.
// Header-only: include it only where the services layer is linked.
#include "platform/vb/Regional.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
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
        grenlow::DebugLogEnabled = debugLogEnabled_;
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
    bool debugLogEnabled_ = grenlow::DebugLogEnabled;
    double lastErrorNumber_ = vb::LastErrorNumber;
    QString lastErrorSource_ = vb::LastErrorSource;
    QString lastErrorDescription_ = vb::LastErrorDescription;
    grenlow::BuildProfile build_ = grenlow::CurrentBuild();
    QString addinLibraryPath_ = grenlow::AddinLibraryPath();
    QLocale locale_ = vb::Regional::Locale();
    vb::SkipObserver skipObserver_ = vb::CurrentSkipObserver();
};

} // namespace testsupport
