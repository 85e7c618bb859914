/*
 * Runs both prompts as a modal frmDataLink owned by hWnd: a new connection starts from an empty
 * string and an edit starts from the caller's string. CreateDataLinks hands out this default
 * prompt as a shared instance.
 */
#include "connections/dialogs/DataLinks.h"

#include "connections/dialogs/frmDataLink.h"

namespace grenlow {

std::optional<QString> DataLinks::PromptNew()
{
    frmDataLink dialog(hWnd);
    dialog.SetConnectionString(QString());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.ConnectionString();
}

bool DataLinks::PromptEdit(QString& connectionString)
{
    frmDataLink dialog(hWnd);
    dialog.SetConnectionString(connectionString);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    connectionString = dialog.ConnectionString();
    return true;
}

std::shared_ptr<DataLinks> CreateDataLinks()
{
    return std::make_shared<DataLinks>();
}

} // namespace grenlow
