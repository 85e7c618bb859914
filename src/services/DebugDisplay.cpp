// The parts of the debug module that show something (a message box, the error log in its viewer),
// apart from the logging itself: a program that only logs, such as a table reader, then loads no GUI
// library.
#include "services/modDebug.h"

#include "platform/shell/Shell.h"
#include "platform/vb/Steps.h"

namespace grenlow {

void ShowErrorLog()
{
    vb::Steps s;
    s([] { shell::ShellOpen(ErrorLogPath()); });
}

} // namespace grenlow
