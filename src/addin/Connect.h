#pragma once
// The add-in's entry object, created by the host when it loads the add-in. It owns the one
// Application object and reports success to the host whatever happens inside a member.
#include "platform/host/Addins.h"

#include <memory>

namespace grenlow {

class Application;
struct BuildProfile;

class Connect : public host::IExtensibility {
public:
    Connect();
    ~Connect() override;

    // Reads "Debug", writes the start-up lines of the trace, creates the Application object (when
    // none is held) and starts it; after a failed installation check the object is released.
    void OnConnection(std::shared_ptr<host::Application> app, int connectMode, const QString& progId) override;
    // Shuts the Application object down (a new, empty one after a failed start) and releases it.
    void OnDisconnection(int removeMode) override;
    void OnAddInsUpdate() override;
    void OnStartupComplete() override;
    void OnBeginShutdown() override;

    // The Application object while one is held (tests, the front end).
    std::shared_ptr<Application> ApplicationObject() const { return application_; }

private:
    std::shared_ptr<Application> application_;
};

// The entry every build library exports: makes the profile the running build, takes the add-in's
// own library path from the address of the build's entry point (dladdr) and creates a Connect.
host::IExtensibility* CreateConnect(const BuildProfile& profile, const void* entryPoint);

} // namespace grenlow
