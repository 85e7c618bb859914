/*
 * Fills the four property-page slots of the Neighbours singleton with factories; each call of a
 * slot makes a new page window, owned by the shared pointer it returns.
 */
#include "pages/InstallPages.h"

#include "pages/frmClockPropertyPageWindow.h"
#include "pages/frmGraphPropertyPageWindow.h"
#include "pages/frmObjectFieldPropertyPageWindow.h"
#include "pages/frmTextFieldPropertyPageWindow.h"

namespace grenlow {

void InstallPages()
{
    Neighbours& n = Neighbours::Instance();
    n.ClockPropertyPage = [] { return std::make_shared<frmClockPropertyPageWindow>(); };
    n.TextFieldPropertyPage = [] { return std::make_shared<frmTextFieldPropertyPageWindow>(); };
    n.ObjectFieldPropertyPage = [] { return std::make_shared<frmObjectFieldPropertyPageWindow>(); };
    n.GraphPropertyPage = [] { return std::make_shared<frmGraphPropertyPageWindow>(); };
}

} // namespace grenlow
