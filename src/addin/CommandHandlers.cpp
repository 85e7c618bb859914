// The command handlers: one table binds every button of the add-in to what its Click does. A
// presentation command finds the tracked presentation of the host's active presentation and calls its
// operation; help, web, about and the display-type buttons stand alone.
#include "addin/CommandInterface.h"

#include "addin/AddinState.h"
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"
#include "services/modHelp.h"

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");
void Trace(const QString& text) { DebugLog(DebugEvent, Source, text); }

constexpr bool Stops = false;
constexpr bool GoesOn = true;
constexpr bool Update = true;
constexpr bool NoUpdate = false;

// --- What the commands do -----------------------------------------------------------------------

using OnEntry = void (*)(clsPresentation&, host::Application&);
using OnItsOwn = void (*)(CommandInterface&, host::CommandBarControl&, const QString& handler);

void SlideShow(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::SlideShow); }
void Clock(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::Clock); }
void DataField(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::TextField); }
void DataObject(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::LinkedObject); }
void Graph(clsPresentation& p, host::Application&) { p.ShowPage(PageKind::Graph); }
void Offline(clsPresentation& p, host::Application&) { p.CreateOfflinePPT(); }

// From the toolbar the page is followed by a full reread, whether it closed with OK or Cancel.
void SlideShowThenRefill(clsPresentation& p, host::Application&)
{
    vb::Steps s;
    s([&] { p.ShowPage(PageKind::SlideShow); });
    s([&] { p.FillValues(true); });
}

void Slide(clsPresentation& p, host::Application& host)
{
    // Reading the slide shown and opening the page are one step: without a current slide (no
    // document window, the slide sorter) no page opens.
    const double index = host.ActiveWindow()->View()->Slide()->SlideIndex();
    p.ShowSlideProperties(index);
}

void Refresh(clsPresentation& p, host::Application& host)
{
    vb::Steps s;
    bool saved = false;
    const bool known = s([&] { saved = host.ActivePresentation()->Saved(); });
    s([&] { p.FillValues(true); });
    // Refilling would otherwise leave the presentation marked as changed.
    if (known)
        s([&] { host.ActivePresentation()->SetSaved(saved); });
}

void ProductHelp(CommandInterface&, host::CommandBarControl&, const QString& handler)
{
    vb::Steps s;
    Trace(handler + QStringLiteral(":Opening ") + HelpFileName);
    s([] { ShowHelp(HelpFileName); });
}

void GotoWeb(CommandInterface&, host::CommandBarControl&, const QString& handler)
{
    vb::Steps s;
    Trace(handler + QStringLiteral(":Opening ") + WebSiteAddress());
    s([] { OpenWebPage(WebSiteAddress()); });
}

void AboutProduct(CommandInterface&, host::CommandBarControl&, const QString& handler)
{
    vb::Steps s;
    Trace(handler);
    s([] {
        auto about = Neighbours::NewAbout();
        if (!about) {
            Trace(QStringLiteral("The about window is not available."));
            return;
        }
        about->Show(1);
    });
}

void ChooseDisplayType(CommandInterface& app, host::CommandBarControl& ctrl, const QString&) { app.SelectDisplayType(ctrl); }

// --- The command table --------------------------------------------------------------------------

struct Command {
    const char* control;
    OnEntry onEntry = nullptr;     // the command on the matched presentation, or
    OnItsOwn onItsOwn = nullptr;   // a command of its own, or
    const char* forwardTo = nullptr; // the control whose command runs after this one's trace line
    bool goesOn = false;           // after a match the search goes on with the next entry
    bool updatesState = false;     // SetControlsPresentation follows the command on a match
};

constexpr Command OnPresentation(const char* control, OnEntry act, bool goesOn, bool updatesState)
{
    return {control, act, nullptr, nullptr, goesOn, updatesState};
}
constexpr Command Own(const char* control, OnItsOwn act) { return {control, nullptr, act}; }
constexpr Command Forward(const char* control, const char* to) { return {control, nullptr, nullptr, to}; }

// Every button of the add-in. The Shapes and OLE Object context items behave alike; the Pictures
// items write their own trace line and then run the OLE Object item of the same command.
const Command Commands[] = {
    // Main menu.
    OnPresentation("cbrSlideShowProperties", SlideShow, GoesOn, Update),
    OnPresentation("cbrSlideProperties", Slide, GoesOn, Update),
    OnPresentation("cbrClockProperties", Clock, Stops, NoUpdate),
    OnPresentation("cbrDataFieldProperties", DataField, Stops, NoUpdate),
    OnPresentation("cbrDataObjectProperties", DataObject, Stops, NoUpdate),
    OnPresentation("cbrGraphProperties", Graph, Stops, NoUpdate),
    OnPresentation("cbrRefreshDataNow", Refresh, Stops, NoUpdate),
    OnPresentation("cbrCreateOfflinePPT", Offline, Stops, Update),
    Own("cbrGotoWeb", GotoWeb),
    Own("cbrProductHelp", ProductHelp),
    Own("cbrAboutProduct", AboutProduct),
    // Display sub-menu.
    Own("cbrDisplayValue", ChooseDisplayType),
    Own("cbrDisplayConnection", ChooseDisplayType),
    Own("cbrDisplayColumn", ChooseDisplayType),
    Own("cbrDisplayIndex", ChooseDisplayType),
    Own("cbrDisplayColumnAndIndex", ChooseDisplayType),
    Own("cbrDisplayConnectionAndColumn", ChooseDisplayType),
    // Toolbar.
    OnPresentation("cmbSlideShowProperties", SlideShowThenRefill, GoesOn, Update),
    OnPresentation("cmbSlideProperties", Slide, GoesOn, Update),
    OnPresentation("cmbClockProperties", Clock, Stops, Update),
    OnPresentation("cmbDataFieldProperties", DataField, Stops, Update),
    OnPresentation("cmbDataObjectProperties", DataObject, Stops, Update),
    OnPresentation("cmbGraphProperties", Graph, Stops, Update),
    OnPresentation("cmbCreateOfflinePPT", Offline, Stops, Update),
    OnPresentation("cmbRefreshDataNow", Refresh, Stops, NoUpdate),
    // Shapes context menu.
    OnPresentation("cbrShapesPopupSlideShowProperties", SlideShow, GoesOn, Update),
    OnPresentation("cbrShapesPopupSlideProperties", Slide, GoesOn, Update),
    OnPresentation("cbrShapesPopupClockProperties", Clock, Stops, Update),
    OnPresentation("cbrShapesPopupDataFieldProperties", DataField, Stops, Update),
    OnPresentation("cbrShapesPopupDataObjectProperties", DataObject, Stops, Update),
    OnPresentation("cbrShapesPopupGraphProperties", Graph, Stops, Update),
    // OLE Object context menu.
    OnPresentation("cbrOLEPopupSlideShowProperties", SlideShow, GoesOn, Update),
    OnPresentation("cbrOLEPopupSlideProperties", Slide, GoesOn, Update),
    OnPresentation("cbrOLEPopupClockProperties", Clock, Stops, Update),
    OnPresentation("cbrOLEPopupDataFieldProperties", DataField, Stops, Update),
    OnPresentation("cbrOLEPopupDataObjectProperties", DataObject, Stops, Update),
    OnPresentation("cbrOLEPopupGraphProperties", Graph, Stops, Update),
    // Pictures context menu.
    Forward("cbrPicturePopupSlideShowProperties", "cbrOLEPopupSlideShowProperties"),
    Forward("cbrPicturePopupSlideProperties", "cbrOLEPopupSlideProperties"),
    Forward("cbrPicturePopupClockProperties", "cbrOLEPopupClockProperties"),
    Forward("cbrPicturePopupDataFieldProperties", "cbrOLEPopupDataFieldProperties"),
    Forward("cbrPicturePopupDataObjectProperties", "cbrOLEPopupDataObjectProperties"),
    Forward("cbrPicturePopupGraphProperties", "cbrOLEPopupGraphProperties"),
};

const Command* FindCommand(const QString& control)
{
    for (const auto& command : Commands)
        if (control == QLatin1String(command.control))
            return &command;
    return nullptr;
}

// The handler's name in the trace: the control's name followed by "_Click", the Pictures items
// spelled with a lower-case "p".
QString HandlerName(const QString& control)
{
    QString name = control + QStringLiteral("_Click");
    if (name.startsWith(QStringLiteral("cbrPicturePopup")))
        name[3] = u'p';
    return name;
}
} // namespace

bool CommandInterface::HasCommand(const QString& control) { return FindCommand(control) != nullptr; }

void CommandInterface::Click(const QString& control, Ctrl& ctrl, bool& cancelDefault)
{
    const Command* command = FindCommand(control);
    if (!command)
        return;
    const QString handler = HandlerName(control);
    if (command->forwardTo) {
        Trace(handler);
        Click(QLatin1String(command->forwardTo), ctrl, cancelDefault);
    } else if (command->onItsOwn) {
        command->onItsOwn(*this, ctrl, handler);
    } else {
        const OnEntry act = command->onEntry;
        PresentationCommand(
            handler, [this, act](clsPresentation& entry) { act(entry, Host()); }, command->goesOn,
            command->updatesState);
    }
}

void CommandInterface::cbrClockProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Click(QStringLiteral("cbrClockProperties"), ctrl, cancelDefault);
}

void CommandInterface::cbrDisplayColumn_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Click(QStringLiteral("cbrDisplayColumn"), ctrl, cancelDefault);
}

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
