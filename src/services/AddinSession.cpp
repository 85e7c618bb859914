/*
 * Reports errors for one add-in connection, and tells whether the error log grew while a slide
 * show ran.
 */
#include "services/AddinSession.h"

#include "platform/shell/MessageBox.h"
#include "platform/vb/Secrets.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"
#include "services/modDebug.h"

namespace grenlow {

int AddinSession::ReportError(const QString& text, std::int32_t number, const QString& source, int style) const
{
    // A message box would stop a running show, so during one the error goes to the log instead.
    if (NotInSlideShow())
        return shell::MsgBox(vb::MaskPasswords(text), style, ProductTitle());
    LogError(vb::LogText(text, number, source));
    return shell::vbOK;
}

// Uses != rather than >, so any change in the process-wide count since NoteShowBegin counts as
// errors.
bool AddinSession::ErrorsLoggedDuringShow() const { return ErrorLogLineCount() != ErrorLinesAtShowBegin; }

void AddinSession::NoteShowBegin() { ErrorLinesAtShowBegin = ErrorLogLineCount(); }

} // namespace grenlow
