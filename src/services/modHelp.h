#pragma once
// The help file and the maker's web page, both opened through the shell.
#include <QString>
#include <optional>

namespace grenlow {

// The name under which the help command asks for its help file.
inline const QString HelpFileName = QStringLiteral("Kelbrin_Grenlow_-_Corlent_Edition.chm");

// Where the help of the given name lies: its base name with ".html" (or a folder of that base name
// holding index.html), looked for next to the add-in's folder and then in the source tree's help
// folder. Empty when none is found.
QString FindHelpFile(const QString& helpFile);

// Opens the help at its default page, or at the topic of a context id. Returns true when the shell
// accepted the request, false when no help was found or the shell refused.
bool ShowHelp(const QString& helpFile, std::optional<std::int32_t> contextId = std::nullopt);

// The address that OpenWebPage opens: unchanged when it begins with "http://" or "https://" in any
// letter case, otherwise "http://" put in front (an empty address becomes "http://").
QString WebAddress(const QString& address);

// Opens a web address in the user's browser; every failure is skipped.
void OpenWebPage(const QString& address);

} // namespace grenlow
