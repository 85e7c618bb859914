// The parts of the debug module that show something (a message box, the error log in its viewer),
// apart from the logging itself: a program that only logs, such as a table reader, then loads no GUI
// library.
#include "services/modDebug.h"

#include "platform/shell/MessageBox.h"
#include "platform/shell/Shell.h"
#include "platform/vb/Secrets.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"

namespace grenlow {

void ShowErrorLog()
{
    vb::Steps s;
    s([] { shell::ShellOpen(ErrorLogPath()); });
}

bool NotInSlideShow() { return !InSlideShow; }

int ReportError(const QString& text, std::int32_t number, const QString& source, int style)
{
    if (NotInSlideShow())
        return shell::MsgBox(vb::MaskPasswords(text), style, ProductTitle());
    LogError(vb::LogText(text, number, source));
    return shell::vbOK;
}

} // namespace grenlow
