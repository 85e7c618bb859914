/*
 * Fills the three factory slots of the process-wide Neighbours registry. The runtime factory
 * builds a clsRuntimeImpl for every session it is given, while both meter factories build their
 * window only under a widget application and return null otherwise.
 */
#include "runtime/InstallRuntime.h"

#include "runtime/clsRuntime.h"
#include "runtime/frmProgressMeter.h"
#include "runtime/frmProgressMeterOpenPresentation.h"

#include <QApplication>

namespace grenlow {

namespace {
// Windows need a widget application; without one the caller shows nothing.
bool HasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }
} // namespace

void InstallRuntime()
{
    Neighbours& n = Neighbours::Instance();
    // Each call makes a new runtime object bound to the session passed in, so no two sessions
    // share one.
    n.Runtime = [](const std::shared_ptr<AddinSession>& session) { return std::make_shared<clsRuntimeImpl>(session); };
    n.ProgressMeter = [](const std::shared_ptr<AddinSession>& session) -> std::shared_ptr<frmProgressMeter> {
        if (!HasWidgets())
            return nullptr;
        return std::make_shared<frmProgressMeterWindow>(session);
    };
    n.ProgressMeterOpenPresentation = []() -> std::shared_ptr<frmProgressMeterOpenPresentation> {
        if (!HasWidgets())
            return nullptr;
        return std::make_shared<frmProgressMeterOpenPresentationWindow>();
    };
}

} // namespace grenlow
