#include "connections/dialogs/DataLinks.h"

#include "connections/dialogs/frmDataLink.h"

namespace grenlow {

namespace {

DataLinksFactory& Factory()
{
    static DataLinksFactory factory;
    return factory;
}

} // namespace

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
    if (Factory())
        if (auto links = Factory()())
            return links;
    return std::make_shared<DataLinks>();
}

void SetDataLinksFactory(DataLinksFactory factory)
{
    Factory() = std::move(factory);
}

} // namespace grenlow
