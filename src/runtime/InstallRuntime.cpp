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
    n.Runtime = [] { return std::make_shared<clsRuntimeImpl>(); };
    n.ProgressMeter = []() -> std::shared_ptr<frmProgressMeter> {
        if (!HasWidgets())
            return nullptr;
        return std::make_shared<frmProgressMeterWindow>();
    };
    n.ProgressMeterOpenPresentation = []() -> std::shared_ptr<frmProgressMeterOpenPresentation> {
        if (!HasWidgets())
            return nullptr;
        return std::make_shared<frmProgressMeterOpenPresentationWindow>();
    };
}

} // namespace grenlow
