#pragma once
// The per-user settings store: string values by application name, section and key, kept in one INI
// file per application name below the user's configuration folder. Keys match in any case.
#include "platform/vb/ScopeGuard.h"

#include <QString>

namespace shell {

// The stored value; an absent value (or an unreadable store) reads as "".
QString GetSetting(const QString& appName, const QString& section, const QString& key);
// Stores a value; false when the store cannot be written.
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Removes a value; removing an absent one is no error.
void DeleteSetting(const QString& appName, const QString& section, const QString& key);

// Folder that holds the store ("<config>/Kelbrin Grenlow" unless redirected).
QString SettingsFolder();
QString SettingsFile(const QString& appName);

// Redirects the store to another folder while it lives (tests).
class ScopedSettingsFolder : public vb::ScopedValue<QString> {
public:
    explicit ScopedSettingsFolder(const QString& folder);
};

} // namespace shell
