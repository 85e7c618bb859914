// The command handlers: a click on a button of the add-in runs what the command table says for its
// command. A presentation command finds the tracked presentation of the host's active presentation
// and runs its action there; help, web and about stand alone.
#include "addin/CommandInterface.h"

#include "addin/CommandTable.h"
#include "model/clsPresentation.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");
void Trace(const QString& text) { DebugLog(DebugEvent, Source, text); }
} // namespace

void CommandInterface::Click(const commands::Command& command, commands::Bar bar, Ctrl& ctrl, bool& cancelDefault)
{
    using commands::Bar;
    const QString handler = commands::HandlerName(command, bar);
    // The Pictures items write their own trace line and then run the OLE Object item of the same
    // command.
    if (bar == Bar::PicturePopup) {
        Trace(handler);
        Click(command, Bar::OLEPopup, ctrl, cancelDefault);
        return;
    }
    const commands::Handler& h = command.handler;
    if (h.onItsOwn) {
        h.onItsOwn(handler);
        return;
    }
    const commands::OnPresentation act = bar == Bar::Toolbar && h.onToolbar ? h.onToolbar : h.onPresentation;
    if (!act)
        return;
    const bool updates = h.update == commands::StateUpdate::Always
                         || (h.update == commands::StateUpdate::NotFromMenu && bar != Bar::Menu);
    PresentationCommand(
        handler, [this, act](clsPresentation& entry) { act(entry, Host()); }, h.search == commands::Search::GoesOn,
        updates);
}

void CommandInterface::cbrClockProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Click(commands::Get(commands::Id::Clock), commands::Bar::Menu, ctrl, cancelDefault);
}

void CommandInterface::cbrDisplayColumn_Click(Ctrl& ctrl, bool&) { SelectDisplayType(ctrl); }

void CommandInterface::PresentationCommand(const QString& handler, const std::function<void(clsPresentation&)>& action,
                                           bool goesOn, bool updateState)
{
    vb::Steps s;
    Trace(handler);
    const std::size_t count = tracked_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A page or a pumped event may have changed the collection meanwhile.
        if (i >= tracked_.size())
            break;
        const auto entry = tracked_[i];
        if (!s.If([&] { return SamePresentation(entry->ActivePresentation(), Host().ActivePresentation()); }))
            continue;
        s([&] { Trace(handler + QStringLiteral(":") + Host().ActivePresentation()->FullName()); });
        s([&] { action(*entry); });
        if (updateState)
            SetControlsPresentation();
        if (!goesOn)
            return;
    }
}

} // namespace grenlow
