#include "runtime/frmProgressMeterOpenPresentation.h"

#include "services/modVersionSpecific.h"

namespace grenlow {

frmProgressMeterOpenPresentationWindow::frmProgressMeterOpenPresentationWindow(QWidget* parent)
    : MeterWindow(QStringLiteral("frmProgressMeterOpenPresentation"), 495, 1755, true)
{
    if (parent)
        setParent(parent, windowFlags());
}

void frmProgressMeterOpenPresentationWindow::SetVisible(bool visible)
{
    try {
        setVisible(visible);
    } catch (...) {
    }
}

void frmProgressMeterOpenPresentationWindow::ShowTopMost(std::int16_t flag)
{
    try {
        SetTopMost(this, flag);
    } catch (...) {
    }
}

void frmProgressMeterOpenPresentationWindow::Hide()
{
    try {
        hide();
    } catch (...) {
    }
}

} // namespace grenlow
