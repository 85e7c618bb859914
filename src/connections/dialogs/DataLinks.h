#pragma once
// The connection-string prompt behind the database dialog's "Edit..." button: asks for a new
// connection string or lets the user edit an existing one (frmDataLink). Replaceable, so that
// tests and scripted front ends can answer without a window.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace grenlow {

class DataLinks {
public:
    virtual ~DataLinks() = default;

    // The window that owns the prompt.
    QWidget* hWnd = nullptr;

    // Asks for a new connection; nothing when the user cancels.
    virtual std::optional<QString> PromptNew();
    // Lets the user edit `connectionString` in place; returns whether the user confirmed. A cancelled
    // prompt leaves the string as it was.
    virtual bool PromptEdit(QString& connectionString);
};

// Creates the prompt the database dialog uses.
std::shared_ptr<DataLinks> CreateDataLinks();

} // namespace grenlow
