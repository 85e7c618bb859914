/*
 * Keeps the add-in list in an INI settings file through QSettings, one group per ProgID under a
 * fixed key path, and loads the libraries it names with dlopen. Every AddinList call opens its own
 * QSettings on the store file, so no state is kept between calls. AddinLoader takes the list's
 * entries, loads each startup entry's library, resolves the entry point, creates the object and
 * connects it, then sends OnStartupComplete to all in load order. UnloadAll undoes this in reverse
 * order. Each call into add-in code goes through Guarded, so exceptions become messages for the
 * sink or standard error instead of propagating.
 */
#include "platform/host/Addins.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <dlfcn.h>

#include <iostream>

namespace host {
namespace {

// Used as the source of every VbError thrown here.
const QString kSource = QStringLiteral("AddinList");
const QString kAddinsKey = QStringLiteral("Software/Microsoft/Office/PowerPoint/Addins");

QString EntryKey(const QString& progId) { return kAddinsKey + QLatin1Char('/') + progId; }

void CheckProgId(const QString& progId)
{
    // QSettings reads both "/" and "\" as key separators, so such a ProgID would make nested
    // groups; a ProgID of only whitespace is refused too.
    if (progId.trimmed().isEmpty() || progId.contains(QLatin1Char('/')) || progId.contains(QLatin1Char('\\')))
        throw vb::VbError(vb::err::InvalidProcedureCall, kSource,
                          QStringLiteral("\"%1\" is no valid ProgID for the add-in list.").arg(progId));
}

void CheckStatus(const QSettings& store, const QString& file)
{
    // QSettings reports write failures only through status(), so it is checked after sync.
    if (store.status() != QSettings::NoError)
        throw vb::VbError(vb::err::PermissionDenied, kSource,
                          QStringLiteral("The add-in list \"%1\" cannot be written.").arg(file));
}

AddinEntry ReadEntry(QSettings& store)
{
    AddinEntry e;
    e.friendlyName = store.value(QStringLiteral("FriendlyName")).toString();
    e.description = store.value(QStringLiteral("Description")).toString();
    bool ok = false;
    // The value is read as text and trimmed: "3 " gives 3, while "x" or a missing value gives 0.
    const int behaviour = store.value(QStringLiteral("LoadBehavior")).toString().trimmed().toInt(&ok);
    e.loadBehavior = ok ? behaviour : 0;
    e.library = store.value(QStringLiteral("Library")).toString();
    return e;
}

QString DlError()
{
    // dlerror returns the last error and clears it, or null when there was none.
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

} // namespace

// ---------------------------------------------------------------- AddinList

AddinList::AddinList() : AddinList(DefaultStoreFile()) {}

AddinList::AddinList(QString storeFile) : storeFile_(std::move(storeFile)) {}

QString AddinList::DefaultStoreFile()
{
    // With GenericConfigLocation at "~/.config", for example, this gives
    // "~/.config/KelbrinGrenlow/host-registry.ini".
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/KelbrinGrenlow/host-registry.ini");
}

void AddinList::Register(const QString& progId, const AddinEntry& entry)
{
    CheckProgId(progId);
    // The folder is created first so that QSettings can write a store file in a folder that does
    // not exist yet.
    QDir().mkpath(QFileInfo(storeFile_).absolutePath());
    QSettings store(storeFile_, QSettings::IniFormat);
    store.beginGroup(EntryKey(progId));
    store.remove(QString()); // a fresh entry: no value of an older registration stays behind
    store.setValue(QStringLiteral("FriendlyName"), entry.friendlyName);
    store.setValue(QStringLiteral("Description"), entry.description);
    store.setValue(QStringLiteral("LoadBehavior"), entry.loadBehavior);
    store.setValue(QStringLiteral("Library"), entry.library);
    store.endGroup();
    // Syncing now writes the file, so status() reflects this write and other lists over the file
    // see it.
    store.sync();
    CheckStatus(store, storeFile_);
}

bool AddinList::Unregister(const QString& progId)
{
    CheckProgId(progId);
    QSettings store(storeFile_, QSettings::IniFormat);
    store.beginGroup(kAddinsKey);
    // The ProgID is matched case-sensitively against the groups under the Addins key.
    const bool present = store.childGroups().contains(progId);
    if (present)
        store.remove(progId);
    store.endGroup();
    store.sync();
    CheckStatus(store, storeFile_);
    return present;
}

QMap<QString, AddinEntry> AddinList::Entries() const
{
    QMap<QString, AddinEntry> entries;
    QSettings store(storeFile_, QSettings::IniFormat);
    store.beginGroup(kAddinsKey);
    for (const QString& progId : store.childGroups()) {
        store.beginGroup(progId);
        // Entries returns a QMap, so the entries come out sorted by ProgID, and LoadAll loads
        // add-ins in that order.
        entries.insert(progId, ReadEntry(store));
        store.endGroup();
    }
    return entries;
}

std::optional<AddinEntry> AddinList::Entry(const QString& progId) const
{
    CheckProgId(progId);
    QSettings store(storeFile_, QSettings::IniFormat);
    store.beginGroup(kAddinsKey);
    if (!store.childGroups().contains(progId))
        return std::nullopt;
    store.beginGroup(progId);
    return ReadEntry(store);
}

// ---------------------------------------------------------------- AddinLoader

struct AddinLoader::LoadedAddin {
    QString progId;
    QString library;
    void* handle = nullptr;
    IExtensibility* object = nullptr;
};

AddinLoader::AddinLoader(AddinList list) : list_(std::move(list)) {}

AddinLoader::~AddinLoader()
{
    UnloadAll();
}

void AddinLoader::SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }

void AddinLoader::Report(const QString& message) const
{
    if (sink_)
        sink_(message);
    else
        std::cerr << message.toLocal8Bit().constData() << std::endl;
}

namespace {

// Runs one call into an add-in; an exception that escapes it is reported, not passed on.
template <typename F>
bool Guarded(const std::function<void(const QString&)>& report, const QString& what, F&& call)
{
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        report(QStringLiteral("%1 failed: %2").arg(what, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        report(QStringLiteral("%1 failed.").arg(what));
    }
    return false;
}

} // namespace

QStringList AddinLoader::LoadAll(const std::shared_ptr<Application>& app)
{
    // A second call returns the current ProgIDs without reloading; when nothing was loaded, it
    // tries again.
    if (!loaded_.empty())
        return Loaded();
    const auto report = [this](const QString& m) { Report(m); };
    const auto entries = list_.Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString& progId = it.key();
        const AddinEntry& entry = it.value();
        if (entry.loadBehavior != AddinLoadAtStartup)
            continue;
        const QString name = QStringLiteral("Add-in %1 (%2)").arg(progId, entry.library);
        if (entry.library.isEmpty()) {
            Report(QStringLiteral("%1 skipped: no library registered.").arg(name));
            continue;
        }
        // RTLD_NODELETE: handlers the add-in bound to command-bar controls may outlive its unloading;
        // keeping its code mapped makes their late destruction safe.
        dlerror();
        void* handle = dlopen(QFile::encodeName(entry.library).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            Report(QStringLiteral("%1 skipped: the library cannot be loaded: %2").arg(name, DlError()));
            continue;
        }
        dlerror();
        auto create = reinterpret_cast<CreateConnectFunction>(dlsym(handle, AddinEntryPoint));
        if (!create) {
            Report(QStringLiteral("%1 skipped: no entry point %2: %3")
                       .arg(name, QString::fromLatin1(AddinEntryPoint), DlError()));
            dlclose(handle);
            continue;
        }
        IExtensibility* object = nullptr;
        // An exception from create leaves object null, so the check below skips the entry.
        Guarded(report, name + QStringLiteral(": creating the add-in"), [&] { object = create(); });
        if (!object) {
            Report(QStringLiteral("%1 skipped: %2 created no add-in object.")
                       .arg(name, QString::fromLatin1(AddinEntryPoint)));
            dlclose(handle);
            continue;
        }
        // On failure the object is deleted and its library closed without OnDisconnection being
        // called.
        if (!Guarded(report, name + QStringLiteral(": OnConnection"),
                     [&] { object->OnConnection(app, ext_cm_Startup, progId); })) {
            Report(QStringLiteral("%1 skipped.").arg(name));
            delete object;
            dlclose(handle);
            continue;
        }
        // Appended in load order; UnloadAll takes entries from the back, which gives the reverse
        // order.
        loaded_.push_back(std::make_unique<LoadedAddin>(LoadedAddin{progId, entry.library, handle, object}));
    }
    // Snapshot by index: an add-in's call may not change the list, but stay within bounds anyway.
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        // OnStartupComplete runs only after every add-in is connected, and its failure is reported
        // without unloading the add-in.
        auto* object = loaded_[i]->object;
        Guarded(report, QStringLiteral("Add-in %1: OnStartupComplete").arg(loaded_[i]->progId),
                [&] { object->OnStartupComplete(); });
    }
    return Loaded();
}

void AddinLoader::UnloadAll()
{
    const auto report = [this](const QString& m) { Report(m); };
    // Every add-in gets OnBeginShutdown, in load order, before any is disconnected.
    for (std::size_t i = 0; i < loaded_.size(); ++i) {
        auto* object = loaded_[i]->object;
        Guarded(report, QStringLiteral("Add-in %1: OnBeginShutdown").arg(loaded_[i]->progId),
                [&] { object->OnBeginShutdown(); });
    }
    while (!loaded_.empty()) {
        // The add-in is taken off loaded_ before its calls, so Loaded() no longer lists it while
        // it disconnects.
        std::unique_ptr<LoadedAddin> addin = std::move(loaded_.back());
        loaded_.pop_back();
        Guarded(report, QStringLiteral("Add-in %1: OnDisconnection").arg(addin->progId),
                [&] { addin->object->OnDisconnection(ext_dm_HostShutdown); });
        // Deletion is guarded because the destructor is add-in code.
        Guarded(report, QStringLiteral("Add-in %1: releasing the add-in").arg(addin->progId),
                [&] { delete addin->object; });
        // The library is closed only after its object is deleted, since the object's code lives in
        // it.
        dlclose(addin->handle);
    }
}

QStringList AddinLoader::Loaded() const
{
    QStringList ids;
    // ProgIDs come back in load order.
    for (const auto& a : loaded_)
        ids << a->progId;
    return ids;
}

} // namespace host
