// The command handlers: each presentation command finds the tracked presentation of the host's
// active presentation and calls its operation; help, web and about stand alone.
#include "addin/Application.h"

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
} // namespace

void Application::PresentationCommand(const QString& handler, const std::function<void(clsPresentation&)>& action,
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

void Application::ShowSlidePropertiesOfActiveWindow(clsPresentation& entry)
{
    // Reading the slide shown and opening the page are one step: without a current slide (no
    // document window, the slide sorter) no page opens.
    const double index = Host().ActiveWindow()->View()->Slide()->SlideIndex();
    entry.ShowSlideProperties(index);
}

void Application::RefreshDataNow(const QString& handler)
{
    PresentationCommand(
        handler,
        [this](clsPresentation& entry) {
            vb::Steps s;
            bool saved = false;
            const bool known = s([&] { saved = Host().ActivePresentation()->Saved(); });
            s([&] { entry.FillValues(true); });
            // Refilling would otherwise leave the presentation marked as changed.
            if (known)
                s([&] { Host().ActivePresentation()->SetSaved(saved); });
        },
        Stops, NoUpdate);
}

namespace {
void Clock(clsPresentation& p) { p.ShowClockProperties(); }
void DataField(clsPresentation& p) { p.ShowDataFieldProperties(); }
void DataObject(clsPresentation& p) { p.ShowDataObjectProperties(); }
void Graph(clsPresentation& p) { p.ShowGraphProperties(); }
void SlideShow(clsPresentation& p) { p.ShowSlideShowProperties(); }
void Offline(clsPresentation& p) { p.CreateOfflinePPT(); }
} // namespace

// Main menu.
void Application::cbrClockProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrClockProperties_Click"), Clock, Stops, NoUpdate);
}
void Application::cbrDataFieldProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrDataFieldProperties_Click"), DataField, Stops, NoUpdate);
}
void Application::cbrDataObjectProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrDataObjectProperties_Click"), DataObject, Stops, NoUpdate);
}
void Application::cbrGraphProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrGraphProperties_Click"), Graph, Stops, NoUpdate);
}
void Application::cbrSlideShowProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrSlideShowProperties_Click"), SlideShow, GoesOn, Update);
}
void Application::cbrSlideProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(
        QStringLiteral("cbrSlideProperties_Click"), [this](clsPresentation& p) { ShowSlidePropertiesOfActiveWindow(p); },
        GoesOn, Update);
}
void Application::cbrCreateOfflinePPT_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrCreateOfflinePPT_Click"), Offline, Stops, Update);
}
void Application::cbrRefreshDataNow_Click(Ctrl&, bool&) { RefreshDataNow(QStringLiteral("cbrRefreshDataNow_Click")); }

void Application::cbrProductHelp_Click(Ctrl&, bool&)
{
    vb::Steps s;
    Trace(QStringLiteral("cbrProductHelp_Click:Opening ") + HelpFileName);
    s([] { ShowHelp(0, HelpFileName); });
}

void Application::cbrGotoWeb_Click(Ctrl&, bool&)
{
    vb::Steps s;
    Trace(QStringLiteral("cbrGotoWeb_Click:Opening ") + WebSiteAddress());
    s([] { OpenWebPage(WebSiteAddress()); });
}

void Application::cbrAboutProduct_Click(Ctrl&, bool&)
{
    vb::Steps s;
    Trace(QStringLiteral("cbrAboutProduct_Click"));
    s([] {
        auto about = Neighbours::NewAbout();
        if (!about) {
            Trace(QStringLiteral("The about window is not available."));
            return;
        }
        about->Show(1);
    });
}

// Toolbar.
void Application::cmbClockProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cmbClockProperties_Click"), Clock, Stops, Update);
}
void Application::cmbDataFieldProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cmbDataFieldProperties_Click"), DataField, Stops, Update);
}
void Application::cmbDataObjectProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cmbDataObjectProperties_Click"), DataObject, Stops, Update);
}
void Application::cmbGraphProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cmbGraphProperties_Click"), Graph, Stops, Update);
}
void Application::cmbSlideShowProperties_Click(Ctrl&, bool&)
{
    // From the toolbar the page is followed by a full reread, whether it closed with OK or Cancel.
    PresentationCommand(
        QStringLiteral("cmbSlideShowProperties_Click"),
        [](clsPresentation& p) {
            vb::Steps s;
            s([&] { p.ShowSlideShowProperties(); });
            s([&] { p.FillValues(true); });
        },
        GoesOn, Update);
}
void Application::cmbSlideProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(
        QStringLiteral("cmbSlideProperties_Click"), [this](clsPresentation& p) { ShowSlidePropertiesOfActiveWindow(p); },
        GoesOn, Update);
}
void Application::cmbCreateOfflinePPT_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cmbCreateOfflinePPT_Click"), Offline, Stops, Update);
}
void Application::cmbRefreshDataNow_Click(Ctrl&, bool&) { RefreshDataNow(QStringLiteral("cmbRefreshDataNow_Click")); }

// Shapes context menu.
void Application::cbrShapesPopupSlideShowProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrShapesPopupSlideShowProperties_Click"), SlideShow, GoesOn, Update);
}
void Application::cbrShapesPopupSlideProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(
        QStringLiteral("cbrShapesPopupSlideProperties_Click"),
        [this](clsPresentation& p) { ShowSlidePropertiesOfActiveWindow(p); }, GoesOn, Update);
}
void Application::cbrShapesPopupClockProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrShapesPopupClockProperties_Click"), Clock, Stops, Update);
}
void Application::cbrShapesPopupDataFieldProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrShapesPopupDataFieldProperties_Click"), DataField, Stops, Update);
}
void Application::cbrShapesPopupDataObjectProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrShapesPopupDataObjectProperties_Click"), DataObject, Stops, Update);
}
void Application::cbrShapesPopupGraphProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrShapesPopupGraphProperties_Click"), Graph, Stops, Update);
}

// OLE Object context menu.
void Application::cbrOLEPopupSlideShowProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrOLEPopupSlideShowProperties_Click"), SlideShow, GoesOn, Update);
}
void Application::cbrOLEPopupSlideProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(
        QStringLiteral("cbrOLEPopupSlideProperties_Click"),
        [this](clsPresentation& p) { ShowSlidePropertiesOfActiveWindow(p); }, GoesOn, Update);
}
void Application::cbrOLEPopupClockProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrOLEPopupClockProperties_Click"), Clock, Stops, Update);
}
void Application::cbrOLEPopupDataFieldProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrOLEPopupDataFieldProperties_Click"), DataField, Stops, Update);
}
void Application::cbrOLEPopupDataObjectProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrOLEPopupDataObjectProperties_Click"), DataObject, Stops, Update);
}
void Application::cbrOLEPopupGraphProperties_Click(Ctrl&, bool&)
{
    PresentationCommand(QStringLiteral("cbrOLEPopupGraphProperties_Click"), Graph, Stops, Update);
}

// Pictures context menu: one trace line of its own, then the OLE Object item does the rest.
void Application::cbrpicturePopupSlideShowProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Trace(QStringLiteral("cbrpicturePopupSlideShowProperties_Click"));
    cbrOLEPopupSlideShowProperties_Click(ctrl, cancelDefault);
}
void Application::cbrpicturePopupSlideProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Trace(QStringLiteral("cbrpicturePopupSlideProperties_Click"));
    cbrOLEPopupSlideProperties_Click(ctrl, cancelDefault);
}
void Application::cbrpicturePopupClockProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Trace(QStringLiteral("cbrpicturePopupClockProperties_Click"));
    cbrOLEPopupClockProperties_Click(ctrl, cancelDefault);
}
void Application::cbrpicturePopupDataFieldProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Trace(QStringLiteral("cbrpicturePopupDataFieldProperties_Click"));
    cbrOLEPopupDataFieldProperties_Click(ctrl, cancelDefault);
}
void Application::cbrpicturePopupDataObjectProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Trace(QStringLiteral("cbrpicturePopupDataObjectProperties_Click"));
    cbrOLEPopupDataObjectProperties_Click(ctrl, cancelDefault);
}
void Application::cbrpicturePopupGraphProperties_Click(Ctrl& ctrl, bool& cancelDefault)
{
    Trace(QStringLiteral("cbrpicturePopupGraphProperties_Click"));
    cbrOLEPopupGraphProperties_Click(ctrl, cancelDefault);
}

} // namespace grenlow
