#pragma once
// Add-ins of the host: the per-user add-in list and the loading of add-in libraries.
//
// The list lives in a settings file (INI format) under the key path
// "Software/Microsoft/Office/PowerPoint/Addins/<ProgID>", with the values FriendlyName, Description,
// LoadBehavior and Library (the add-in library's path, which stands in for the class registration).
//
// An add-in library exports one C entry point that creates its add-in object:
//     extern "C" host::IExtensibility* GrenlowCreateConnect();
// At start the host loads every entry whose LoadBehavior is 3, calls OnConnection on each and then
// OnStartupComplete on each; at quit OnBeginShutdown on each, then OnDisconnection, deletion of the
// object and unloading of the library, in reverse order of loading.
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace host {

class Application;

// Name of the entry point every add-in library exports.
inline constexpr char AddinEntryPoint[] = "GrenlowCreateConnect";

// ext_ConnectMode
constexpr int ext_cm_AfterStartup = 0;
constexpr int ext_cm_Startup = 1;
constexpr int ext_cm_External = 2;
constexpr int ext_cm_CommandLine = 3;
// ext_DisconnectMode
constexpr int ext_dm_HostShutdown = 0;
constexpr int ext_dm_UserClosed = 1;

// LoadBehavior: loaded and connected when the host starts.
constexpr int AddinLoadAtStartup = 3;

// The add-in interface the host talks to (shaped like IDTExtensibility2).
class IExtensibility {
public:
    virtual ~IExtensibility() = default;
    virtual void OnConnection(std::shared_ptr<Application> app, int connectMode, const QString& progId) = 0;
    virtual void OnDisconnection(int removeMode) = 0;
    virtual void OnAddInsUpdate() = 0;
    virtual void OnStartupComplete() = 0;
    virtual void OnBeginShutdown() = 0;
};

using CreateConnectFunction = IExtensibility* (*)();

struct AddinEntry {
    QString friendlyName;
    QString description;
    int loadBehavior = 0;
    QString library;
};

// The per-user add-in list. Every call reads or writes the store file directly, so several lists
// over the same file see each other's changes.
class AddinList {
public:
    // The user's own list (DefaultStoreFile()).
    AddinList();
    // A list kept in the given settings file (tests, a front end with its own profile).
    explicit AddinList(QString storeFile);

    // "<user config folder>/KelbrinGrenlow/host-registry.ini".
    static QString DefaultStoreFile();
    const QString& StoreFile() const { return storeFile_; }

    // Writes (or replaces) the entry of a ProgID. Throws vb::VbError for a ProgID that is empty or
    // holds a key separator ("/" or "\"), or when the store cannot be written.
    void Register(const QString& progId, const AddinEntry& entry);
    // Removes the entry of a ProgID; returns false when there was none.
    bool Unregister(const QString& progId);
    // All entries by ProgID. A LoadBehavior that is no whole number reads as 0.
    QMap<QString, AddinEntry> Entries() const;
    std::optional<AddinEntry> Entry(const QString& progId) const;

private:
    QString storeFile_;
};

// Loads and unloads the add-ins of a list for one run of the host.
class AddinLoader {
public:
    using MessageSink = std::function<void(const QString&)>;

    explicit AddinLoader(AddinList list);
    // Unloads whatever is still loaded (as at quit).
    ~AddinLoader();
    AddinLoader(const AddinLoader&) = delete;
    AddinLoader& operator=(const AddinLoader&) = delete;

    // Where problems are reported; standard error unless set.
    void SetMessageSink(MessageSink sink);

    // Loads every entry with LoadBehavior 3 (calls OnConnection with ext_cm_Startup, then
    // OnStartupComplete). An entry whose library cannot be loaded, lacks the entry point, creates no
    // object or fails in OnConnection is skipped with a message; the others go on. Returns the ProgIDs
    // now loaded. Does nothing when add-ins are loaded already.
    QStringList LoadAll(const std::shared_ptr<Application>& app);
    // OnBeginShutdown on each, then OnDisconnection(ext_dm_HostShutdown), deletion and unloading.
    void UnloadAll();

    QStringList Loaded() const;

private:
    struct LoadedAddin;
    void Report(const QString& message) const;

    AddinList list_;
    MessageSink sink_;
    std::vector<std::unique_ptr<LoadedAddin>> loaded_;
};

} // namespace host
