#pragma once
#include <QString>

namespace vb {

// Hides the values of password keys ("Password", "Pwd", "Jet OLEDB:Database Password", any case)
// of connection strings inside a text as "***". Everything else stays as it is.
QString MaskPasswords(const QString& text);

} // namespace vb
