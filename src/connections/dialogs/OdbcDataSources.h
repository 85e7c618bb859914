#pragma once
#include <QStringList>

namespace grenlow {

// The names of the ODBC data sources the driver manager knows (user and system DSNs), sorted
// without regard to case; empty when the driver manager cannot be asked.
QStringList OdbcDataSourceNames();

} // namespace grenlow
