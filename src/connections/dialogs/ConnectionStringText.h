#pragma once
// How a connection string is shown in a text box and read back from it: one property a line, and
// password values hidden behind a mask while the real string is kept by the dialog.
#include <QString>

namespace grenlow {

// The mask that stands for a password value on screen.
inline const QString PasswordMask = QStringLiteral("***");

// A line break after every ";", so that each property stands on its own line.
QString ConnectionStringLines(const QString& connectionString);

// Removes every line break ("\r\n", "\n" or "\r") that follows a ";"; other line breaks stay.
QString ConnectionStringFromLines(const QString& text);

// The string with every password value replaced by the mask.
QString MaskedConnectionString(const QString& connectionString);

// Puts the real password values back where `shown` still holds the mask: each masked password key
// gets the value that the same key (any case) has in `real`. Values the user typed stay as typed.
QString RestoreMaskedPasswords(const QString& shown, const QString& real);

} // namespace grenlow
