/*
 * Fills four window factories of the shared Neighbours instance, so that other code can create the
 * settings windows without including their headers.
 */
#include "settings/InstallSettings.h"

#include "model/Neighbours.h"
#include "settings/frmAboutWindow.h"
#include "settings/frmDistributionWindow.h"
#include "settings/frmSlidePropertyPageWindow.h"
#include "settings/frmSlideShowPropertyPageWindow.h"

namespace grenlow {

void InstallSettings()
{
    Neighbours& n = Neighbours::Instance();
    // Each lambda makes a new window on every call; assigning replaces any factory that was set
    // before.
    n.SlideShowPropertyPage = [] { return std::make_shared<frmSlideShowPropertyPageWindow>(); };
    n.SlidePropertyPage = [] { return std::make_shared<frmSlidePropertyPageWindow>(); };
    n.Distribution = [] { return std::make_shared<frmDistributionWindow>(); };
    n.About = [] { return std::make_shared<frmAboutWindow>(); };
}

} // namespace grenlow
