/*
 * Shows the progress meter for opening a presentation. Each action that touches the window runs as
 * one vb::Steps statement, so an error it raises is skipped rather than passed to the caller,
 * which is how no member raises.
 */
#include "runtime/frmProgressMeterOpenPresentation.h"

#include "platform/vb/Steps.h"
#include "services/modVersionSpecific.h"

namespace grenlow {

frmProgressMeterOpenPresentationWindow::frmProgressMeterOpenPresentationWindow(QWidget* parent)
    : MeterWindow(QStringLiteral("frmProgressMeterOpenPresentation"), 495, 1755, true)
{
    // With no parent the meter stays a top-level window; setParent keeps the flags the base
    // constructor gave it.
    if (parent)
        setParent(parent, windowFlags());
}

void frmProgressMeterOpenPresentationWindow::SetVisible(bool visible)
{
    vb::Steps s;
    // Both showing and hiding go through this one skipped step, so a failing show leaves the meter
    // as it was.
    s([&] { setVisible(visible); });
}

void frmProgressMeterOpenPresentationWindow::ShowTopMost(std::int16_t flag)
{
    vb::Steps s;
    // SetTopMost gets the caller's flag unchanged.
    s([&] { SetTopMost(this, flag); });
}

void frmProgressMeterOpenPresentationWindow::Hide()
{
    vb::Steps s;
    s([&] { hide(); });
}

} // namespace grenlow
