/*
 * Tests the add-in registry store and the loader that starts and stops registered add-ins.
 * AddinList writes each entry under its ProgId into an INI file, and a second AddinList on the
 * same file sees those writes at once. AddinLoader takes such a list, opens the libraries of the
 * startup entries and drives their connection and shutdown calls. TestAddinLog opens the test
 * add-in library with dlopen as well, and the dynamic loader hands back the copy already loaded,
 * so the log it reads is the one the loader's calls write.
 */
#include "platform/host/Addins.h"

#include "platform/vb/VbError.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <dlfcn.h>

using namespace host;
using testsupport::TempDir;

namespace {

// Fixes the name and description so each test varies only the library path and the load behaviour;
// the default AddinLoadAtStartup reads back as 3 in the round-trip test.
AddinEntry Entry(const QString& library, int loadBehavior = AddinLoadAtStartup)
{
    return AddinEntry{"Kelbrin Grenlow - Corlent Edition", "Kelbrin Grenlow for Microsoft PowerPoint 2003",
                      loadBehavior, library};
}

// The call log of the working test add-in, read through its own exported functions.
class TestAddinLog {
public:
    // RTLD_NOW resolves every symbol at open time, so a broken test library fails here and not on
    // its first call.
    TestAddinLog() : handle_(dlopen(KG_TESTADDIN, RTLD_NOW | RTLD_LOCAL))
    {
        // A null handle becomes an exception carrying dlerror's text, which stops the test before
        // any function pointer is used.
        if (!handle_)
            throw std::runtime_error(dlerror());
        log_ = reinterpret_cast<const char* (*)()>(dlsym(handle_, "TestAddinLog"));
        clear_ = reinterpret_cast<void (*)()>(dlsym(handle_, "TestAddinClearLog"));
        // Clearing at construction means Lines shows only calls made after this object exists, so
        // it must be built before LoadAll runs.
        clear_();
    }
    ~TestAddinLog() { dlclose(handle_); }
    // SkipEmptyParts drops empty pieces, such as the one after a trailing newline, so an empty log
    // gives an empty list.
    QStringList Lines() const { return QString::fromUtf8(log_()).split('\n', Qt::SkipEmptyParts); }

private:
    void* handle_;
    const char* (*log_)() = nullptr;
    void (*clear_)() = nullptr;
};

} // namespace

TEST(AddinList, EntriesRoundTripThroughTheStore)
{
    TempDir dir;
    AddinList list(dir.file("profile/registry.ini"));
    EXPECT_TRUE(list.Entries().isEmpty());

    list.Register("GL2003.Connect", Entry("/opt/gl/libGL2003.so"));
    list.Register("GL2000.Connect", Entry("/opt/gl/libGL2000.so", 2));

    AddinList sameStore(list.StoreFile()); // another reader sees the writes at once
    const auto entries = sameStore.Entries();
    // Keys come back sorted, not in registration order: GL2000.Connect was registered second but
    // is listed first.
    ASSERT_EQ(entries.keys(), (QStringList{"GL2000.Connect", "GL2003.Connect"}));
    const AddinEntry e = entries.value("GL2003.Connect");
    EXPECT_EQ(e.friendlyName, "Kelbrin Grenlow - Corlent Edition");
    EXPECT_EQ(e.description, "Kelbrin Grenlow for Microsoft PowerPoint 2003");
    // The default AddinLoadAtStartup from Entry is stored and read back as 3.
    EXPECT_EQ(e.loadBehavior, 3);
    EXPECT_EQ(e.library, "/opt/gl/libGL2003.so");
    EXPECT_EQ(entries.value("GL2000.Connect").loadBehavior, 2);

    // Registering again replaces the entry.
    list.Register("GL2003.Connect", Entry("/other/libGL2003.so", 0));
    EXPECT_EQ(sameStore.Entry("GL2003.Connect")->library, "/other/libGL2003.so");
    EXPECT_EQ(sameStore.Entry("GL2003.Connect")->loadBehavior, 0);

    EXPECT_TRUE(list.Unregister("GL2003.Connect"));
    // Unregistering a ProgId that is already gone returns false rather than throwing.
    EXPECT_FALSE(list.Unregister("GL2003.Connect"));
    EXPECT_FALSE(sameStore.Entry("GL2003.Connect").has_value());
    EXPECT_EQ(sameStore.Entries().keys(), QStringList{"GL2000.Connect"});
}

TEST(AddinList, BadProgIdsAndAnUnwritableStoreAreRefused)
{
    TempDir dir;
    AddinList list(dir.file("registry.ini"));
    // Empty, blank, slash and backslash ProgIds all make both Register and Unregister throw, and
    // none of them leaves anything in the store.
    for (const char* progId : {"", "  ", "GL2003/Connect", "..\\GL2003.Connect"}) {
        SCOPED_TRACE(progId);
        EXPECT_THROW(list.Register(progId, Entry("/x.so")), vb::VbError);
        EXPECT_THROW(list.Unregister(progId), vb::VbError);
    }
    EXPECT_TRUE(list.Entries().isEmpty());

    // A plain file sits where the store's folder should be, so the write fails and Register
    // reports it as a VbError.
    testsupport::WriteFile(dir.file("plain"), "not a folder");
    AddinList unwritable(dir.file("plain/registry.ini"));
    EXPECT_THROW(unwritable.Register("GL2003.Connect", Entry("/x.so")), vb::VbError);
}

TEST(AddinList, ALoadBehaviourThatIsNoNumberReadsAsNotLoaded)
{
    TempDir dir;
    {
        QSettings store(dir.file("registry.ini"), QSettings::IniFormat); // as another program may write it
        store.setValue("Software/Microsoft/Office/PowerPoint/Addins/GL2003.Connect/LoadBehavior", "three");
        store.setValue("Software/Microsoft/Office/PowerPoint/Addins/GL2003.Connect/Library", "/x.so");
    }
    const auto entry = AddinList(dir.file("registry.ini")).Entry("GL2003.Connect");
    ASSERT_TRUE(entry.has_value());
    // A LoadBehavior that is not a number reads as 0, while the other fields of the entry still
    // load.
    EXPECT_EQ(entry->loadBehavior, 0);
    EXPECT_EQ(entry->library, "/x.so");
}

TEST(AddinLoader, LoadsStartupAddinsAndCallsThemInTheHostsOrder)
{
    TempDir dir;
    AddinList list(dir.file("registry.ini"));
    list.Register("A.Connect", Entry(KG_TESTADDIN));
    list.Register("B.Connect", Entry(KG_TESTADDIN));
    list.Register("C.Connect", Entry(KG_TESTADDIN, 2)); // registered, not loaded at start
    TestAddinLog log;

    // The add-in only passes the application on; a stand-in pointer shows that it arrives.
    auto owner = std::make_shared<int>(0);
    // The aliasing constructor shares ownership of the int while pointing at its address, so the
    // pointer is never deleted as an Application.
    std::shared_ptr<Application> app(owner, reinterpret_cast<Application*>(owner.get()));
    // The add-in logs the application pointer as a decimal number, so the expected lines are built
    // from the same text.
    const QString appText = QString::number(reinterpret_cast<std::uintptr_t>(app.get()));

    QStringList messages;
    {
        AddinLoader loader(list);
        loader.SetMessageSink([&](const QString& m) { messages << m; });
        // Both OnConnection calls come first in key order, then OnStartupComplete for each;
        // C.Connect is left out by its load behaviour.
        EXPECT_EQ(loader.LoadAll(app), (QStringList{"A.Connect", "B.Connect"}));
        EXPECT_EQ(loader.LoadAll(app), (QStringList{"A.Connect", "B.Connect"})) << "loads once";
        EXPECT_EQ(log.Lines(), (QStringList{"A.Connect OnConnection 1 app=" + appText,
                                            "B.Connect OnConnection 1 app=" + appText,
                                            "A.Connect OnStartupComplete", "B.Connect OnStartupComplete"}));
        loader.UnloadAll();
        EXPECT_TRUE(loader.Loaded().isEmpty());
    }
    // mid(4) skips the four load lines. Shutdown runs in two passes: OnBeginShutdown in load
    // order, then disconnection and deletion in reverse order, B before A.
    EXPECT_EQ(log.Lines().mid(4),
              (QStringList{"A.Connect OnBeginShutdown", "B.Connect OnBeginShutdown", "B.Connect OnDisconnection 0",
                           "B.Connect deleted", "A.Connect OnDisconnection 0", "A.Connect deleted"}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST(AddinLoader, BrokenEntriesAreSkippedWithAMessageAndTheOthersLoad)
{
    TempDir dir;
    testsupport::WriteFile(dir.file("notalibrary.so"), "just text");
    struct Broken {
        const char* progId;
        QString library;
        QString expected; // part of the message besides the library
    };
    // Each case covers one failure: missing file, a file that is no library, a library without the
    // entry point, one whose connect call fails, and an empty path.
    const std::vector<Broken> broken = {
        {"Missing.Connect", dir.file("missing.so"), "cannot be loaded"},
        {"Text.Connect", dir.file("notalibrary.so"), "cannot be loaded"},
        {"NoEntry.Connect", KG_TESTADDIN_NOENTRY, "GrenlowCreateConnect"},
        {"Failing.Connect", KG_TESTADDIN_FAILING, "the test add-in refuses to connect"},
        {"Empty.Connect", "", "no library"},
    };
    AddinList list(dir.file("registry.ini"));
    for (const Broken& b : broken)
        list.Register(b.progId, Entry(b.library));
    list.Register("Good.Connect", Entry(KG_TESTADDIN));
    TestAddinLog log;

    AddinLoader loader(list);
    QStringList messages;
    loader.SetMessageSink([&](const QString& m) { messages << m; });
    // A null application still loads the good entry, and its log shows app=0.
    EXPECT_EQ(loader.LoadAll(nullptr), QStringList{"Good.Connect"});
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.progId);
        const QString all = messages.join('\n');
        EXPECT_TRUE(all.contains(QString::fromLatin1(b.progId))) << all.toStdString();
        EXPECT_TRUE(all.contains(b.library)) << all.toStdString();
        EXPECT_TRUE(all.contains(b.expected)) << all.toStdString();
    }
    // The loader's own message carries the loader's reason (dlerror).
    EXPECT_TRUE(messages.join('\n').contains("No such file")) << messages.join('\n').toStdString();
    // Only Good.Connect's calls appear in this library's log.
    EXPECT_EQ(log.Lines(), (QStringList{"Good.Connect OnConnection 1 app=0", "Good.Connect OnStartupComplete"}));
}
