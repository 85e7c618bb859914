#pragma once
// The installation check of the running build: the host's major version must be the build's one and
// the data access layer must be present (the Qt SQL driver for SQLite stands in for ADO).
#include <QString>

namespace host {
class Application;
}

namespace grenlow {

// The message shown when the data access layer is missing.
inline const QString DataAccessMissingText = QStringLiteral("Could not find Microsoft ActiveX Data Objects.");

// Checks the host and the data access layer; true when the add-in can start.
// A wrong host version is only traced; missing data access is also shown in a message box.
bool InstallationOK(host::Application& app);

// The Qt SQL driver whose presence the check requires ("QSQLITE"); tests name a missing one.
QString DataAccessDriver();
void SetDataAccessDriver(const QString& driver); // "" = the default

} // namespace grenlow
