#pragma once
// Process-wide state of the add-in shell and the product texts it writes. One instance each, UI
// thread only; the values outlive any one connection of the add-in in the same process.
#include <QString>
#include <memory>

namespace host {
class Application;
}

namespace grenlow {

// The host application while the add-in is connected; empty otherwise.
extern std::shared_ptr<host::Application> PowerPointApp;
// True from the start of the installation check until it passes.
extern bool StartupFailure;

// The maker's web site that the web command opens.
QString WebSiteAddress();

// Reads a per-user setting of the running build (application name = the build's title, section
// "Info"); an absent value reads as "".
QString InfoSetting(const QString& key);

} // namespace grenlow
