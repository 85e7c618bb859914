#include "addin/Connect.h"

#include "addin/AddinState.h"
#include "addin/CommandInterface.h"
#include "pages/InstallPages.h"
#include "platform/vb/Convert.h"
#include "platform/vb/Steps.h"
#include "runtime/InstallRuntime.h"
#include "services/AddinSession.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "settings/InstallSettings.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Connect");
}

Connect::Connect() = default;
Connect::~Connect() = default;

void Connect::OnConnection(std::shared_ptr<host::Application> app, int connectMode, const QString& progId)
{
    vb::Steps s;
    // "1", "True" or any other number switch the trace on, "0" and "False" off; anything else
    // (an absent setting reads as "") leaves it as it was. The usual absent setting is not handed
    // to CBool while the trace is off: its refusal would be skipped without a trace line anyway, and
    // it was the one exception a start threw (the first one a process throws costs a millisecond).
    s([] {
        const QString debug = InfoSetting(QStringLiteral("Debug"));
        if (!debug.isEmpty() || DebugLogEnabled)
            DebugLogEnabled = vb::CBool(QVariant(debug));
    });
    s([] { DebugLog(DebugEvent, Source, QStringLiteral("OnConnection")); });
    s([] { DebugLog(DebugInformation, Source, ProductEditionTitle()); });
    s([] { DebugLog(DebugInformation, Source, QFileInfo(AddinLibraryPath()).completeBaseName()); });
    s([] { DebugLog(DebugInformation, Source, AddinFolder()); });
    s([] { DebugLog(DebugInformation, Source, AddinVersion()); });
    // Each connection starts a session of its own, handed to the command interface made for it.
    s([&] {
        if (!commands_)
            commands_ = std::make_shared<CommandInterface>(std::make_shared<AddinSession>());
        commands_->InitHandler(app);
    });
    if (commands_ && commands_->Session().StartupFailure)
        commands_.reset();
    if (commands_)
        commands_->Session().JustConnected = true;
}

void Connect::OnDisconnection(int removeMode)
{
    vb::Steps s;
    s([] { DebugLog(DebugEvent, Source, QStringLiteral("OnDisconnection")); });
    s([&] {
        if (!commands_)
            commands_ = std::make_shared<CommandInterface>(std::make_shared<AddinSession>());
        commands_->UnInitHandler();
    });
    commands_.reset();
    s([] { DebugLog(DebugInformation, Source, QStringLiteral("Program shut down.")); });
}

void Connect::OnAddInsUpdate() { DebugLog(DebugEvent, Source, QStringLiteral("OnAddInsUpdate")); }
void Connect::OnStartupComplete() { DebugLog(DebugEvent, Source, QStringLiteral("OnStartupComplete")); }
void Connect::OnBeginShutdown() { DebugLog(DebugEvent, Source, QStringLiteral("OnBeginShutdown")); }

host::IExtensibility* CreateConnect(const BuildProfile& profile, const void* entryPoint)
{
    SetCurrentBuild(profile);
    Dl_info info{};
    if (entryPoint && dladdr(entryPoint, &info) && info.dli_fname)
        SetAddinLibraryPath(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath());
    // The real windows and the slide-show runtime of this library; registered once per load, so
    // that tests driving CommandInterface directly keep the scripted ones they install.
    InstallSkipTrace();
    InstallRuntime();
    InstallPages();
    InstallSettings();
    return new Connect();
}

} // namespace grenlow
