// A minimal add-in for the loader tests: it writes one line per call into a log that the tests read
// through TestAddinLog().
#include "platform/host/Addins.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

// Function-local static, built on first use, shared by every Connect instance and by both exported
// log functions, and kept for as long as the library stays loaded.
std::string& Log()
{
    static std::string log;
    return log;
}

class Connect : public host::IExtensibility {
public:
    ~Connect() override { Note("deleted"); }

    void OnConnection(std::shared_ptr<host::Application> app, int connectMode, const QString& progId) override
    {
        progId_ = progId.toStdString();
        // The application is logged by its address, so a reader can tell whether two connections
        // received the same object.
        Note("OnConnection " + std::to_string(connectMode) + " app="
             + std::to_string(reinterpret_cast<std::uintptr_t>(app.get())));
#ifdef TESTADDIN_FAILING_CONNECTION
        // With this macro defined, the connection line is already in the log when the exception
        // leaves OnConnection.
        throw std::runtime_error("the test add-in refuses to connect");
#endif
    }
    void OnDisconnection(int removeMode) override { Note("OnDisconnection " + std::to_string(removeMode)); }
    void OnAddInsUpdate() override { Note("OnAddInsUpdate"); }
    void OnStartupComplete() override { Note("OnStartupComplete"); }
    void OnBeginShutdown() override { Note("OnBeginShutdown"); }

private:
    // Each line starts with the ProgID stored by OnConnection, so notes made before that call
    // carry no ProgID.
    void Note(const std::string& what) { Log() += progId_ + " " + what + "\n"; }
    std::string progId_;
};

} // namespace

// The pointer stays valid only until the log is next appended to or cleared.
extern "C" __attribute__((visibility("default"))) const char* TestAddinLog() { return Log().c_str(); }
extern "C" __attribute__((visibility("default"))) void TestAddinClearLog() { Log().clear(); }

#ifndef TESTADDIN_WITHOUT_ENTRY
// Left out when TESTADDIN_WITHOUT_ENTRY is defined; the caller owns the new Connect, whose
// destructor logs "deleted".
extern "C" __attribute__((visibility("default"))) host::IExtensibility* GrenlowCreateConnect()
{
    return new Connect();
}
#endif
