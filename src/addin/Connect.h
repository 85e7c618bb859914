#pragma once
// The add-in's entry object, created by the host when it loads the add-in. It owns the one
// command interface and reports success to the host whatever happens inside a member.
#include "platform/host/Addins.h"

#include <memory>

namespace grenlow {

class CommandInterface;
struct BuildProfile;

class Connect : public host::IExtensibility {
public:
    Connect();
    ~Connect() override;

    // Reads "Debug", writes the start-up lines of the trace, creates the command interface with a
    // fresh session (when none is held) and starts it; after a failed installation check the object
    // is released.
    void OnConnection(std::shared_ptr<host::Application> app, int connectMode, const QString& progId) override;
    // Shuts the command interface down (a new, empty one after a failed start) and releases it.
    void OnDisconnection(int removeMode) override;
    void OnAddInsUpdate() override;
    void OnStartupComplete() override;
    void OnBeginShutdown() override;

    // The command interface while one is held (tests, the front end).
    std::shared_ptr<CommandInterface> CommandInterfaceObject() const { return commands_; }

private:
    std::shared_ptr<CommandInterface> commands_;
};

// The entry every build library exports: makes the profile the running build, takes the add-in's
// own library path from the address of the build's entry point (dladdr) and creates a Connect.
host::IExtensibility* CreateConnect(const BuildProfile& profile, const void* entryPoint);

} // namespace grenlow
