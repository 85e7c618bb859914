#pragma once
#include <QString>

namespace vb {

// Hides the values of password keys (any key ending in "Password" or "Pwd", any case: "PWD",
// "Jet OLEDB:Database Password") of connection strings inside a text as "***", wherever the key
// stands and however malformed the string around it. Everything else stays as it is.
QString MaskPasswords(const QString& text);

// A connection string as a trace may show it: password values masked as above, and every part
// without "=" or without a key before it (perhaps a password typed on its own) replaced by "***".
QString MaskConnectionString(const QString& connectionString);

} // namespace vb
