#pragma once
#include <QString>

namespace vb {

// Hides the values of password keys ("Password", "Pwd", "Jet OLEDB:Database Password", any case)
// of connection strings inside a text as "***". Everything else stays as it is.
QString MaskPasswords(const QString& text);

// A connection string as a trace may show it: password values masked as above, and every part
// without "=" (perhaps a password typed without its key) replaced by "***".
QString MaskConnectionString(const QString& connectionString);

} // namespace vb
