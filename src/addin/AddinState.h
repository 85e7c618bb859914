#pragma once
// The product texts and per-user settings of the add-in shell. (What one connection of the add-in
// knows is its session, services/AddinSession.h.)
#include <QString>

namespace grenlow {

// The maker's web site that the web command opens.
QString WebSiteAddress();

// Reads a per-user setting of the running build (application name = the build's title, section
// "Info"); an absent value reads as "".
QString InfoSetting(const QString& key);

} // namespace grenlow
