// The enabled states of the commands, derived anew at each call from the tracked presentations, the
// active presentation's connections and the kind of the selected shapes.
#include "addin/Application.h"

#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/Globals.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");
void Trace(const QString& text) { DebugLog(DebugEvent, Source, text); }

const QString S = QStringLiteral("cbrShapesPopup");
const QString P = QStringLiteral("cbrPicturePopup");
const QString O = QStringLiteral("cbrOLEPopup");
} // namespace

void Application::EnableConnectionMenu()
{
    Trace(QStringLiteral("EnableConnectionMenu"));
    SetOn(QStringLiteral("cmbSlideShowProperties"), true);
    SetOn(QStringLiteral("cbrSlideShowProperties"), true);
    SetOn(S, true);
    SetOn(S + QStringLiteral("SlideShowProperties"), true);
    SetOn(S + QStringLiteral("SlideProperties"), true);
    SetOn(P, true);
    SetOn(P + QStringLiteral("SlideShowProperties"), true);
    SetOn(P + QStringLiteral("SlideProperties"), true);
    CopyState(O, P);
    CopyState(O + QStringLiteral("SlideShowProperties"), P + QStringLiteral("SlideShowProperties"));
    CopyState(O + QStringLiteral("SlideProperties"), P + QStringLiteral("SlideProperties"));
}

void Application::DisableConnectionMenu()
{
    Trace(QStringLiteral("DisableConnectionMenu"));
    if (Hidden())
        return;
    vb::Steps s;
    SetOn(QStringLiteral("cmbSlideShowProperties"), false);
    SetOn(QStringLiteral("cbrSlideShowProperties"), false);
    SetOn(S + QStringLiteral("SlideShowProperties"), false);
    SetOn(S + QStringLiteral("SlideProperties"), false);
    // A context sub-menu stays on while one of its items is on.
    s([&] {
        if (!(Control(S + QStringLiteral("DataFieldProperties")).Enabled()
              || Control(S + QStringLiteral("SlideShowProperties")).Enabled()
              || Control(S + QStringLiteral("SlideProperties")).Enabled()))
            SetOn(S, false);
    });
    SetOn(P + QStringLiteral("SlideShowProperties"), false);
    SetOn(P + QStringLiteral("SlideProperties"), false);
    s([&] {
        if (!(Control(P + QStringLiteral("DataFieldProperties")).Enabled()
              || Control(P + QStringLiteral("SlideShowProperties")).Enabled()
              || Control(P + QStringLiteral("SlideProperties")).Enabled()))
            SetOn(P, false);
    });
    CopyState(O + QStringLiteral("SlideShowProperties"), P + QStringLiteral("SlideShowProperties"));
    CopyState(O + QStringLiteral("SlideProperties"), P + QStringLiteral("SlideProperties"));
    CopyState(O, P);
}

void Application::EnableSlideMenu()
{
    Trace(QStringLiteral("EnableSlideMenu"));
    if (Hidden())
        return;
    vb::Steps s;
    if (s.If([&] { return Host().ActiveWindow()->ActivePane()->ViewType() == host::ppViewSlideSorter; })) {
        DisableSlideMenu();
        return;
    }
    SetOn(QStringLiteral("cmbSlideProperties"), true);
    SetOn(QStringLiteral("cbrSlideProperties"), true);
}

void Application::DisableSlideMenu()
{
    Trace(QStringLiteral("DisableSlideMenu"));
    if (Hidden())
        return;
    SetOn(QStringLiteral("cmbSlideProperties"), false);
    SetOn(QStringLiteral("cbrSlideProperties"), false);
}

void Application::EnableDataMenu()
{
    Trace(QStringLiteral("EnableDataMenu"));
    if (Hidden())
        return;
    for (const char* name : {"cbrRefreshDataNow", "cmbRefreshDataNow", "cbrDisplayPopup", "cmbDisplayType"})
        SetOn(QLatin1String(name), true);
}

void Application::DisableDataMenu()
{
    Trace(QStringLiteral("DisableDataMenu"));
    if (Hidden())
        return;
    for (const char* name : {"cbrRefreshDataNow", "cmbRefreshDataNow", "cbrDisplayPopup", "cmbDisplayType"})
        SetOn(QLatin1String(name), false);
}

void Application::EnableTextFieldMenu()
{
    Trace(QStringLiteral("EnableTextFieldMenu"));
    if (Hidden())
        return;
    SetOn(QStringLiteral("cmbDataFieldProperties"), true);
    SetOn(QStringLiteral("cbrDataFieldProperties"), true);
    SetOn(S, true);
    SetOn(S + QStringLiteral("DataFieldProperties"), true);
}

void Application::EnableClockMenu()
{
    Trace(QStringLiteral("EnableClockMenu"));
    if (Hidden())
        return;
    SetOn(QStringLiteral("cmbClockProperties"), true);
    SetOn(QStringLiteral("cbrClockProperties"), true);
    SetOn(S, true);
    SetOn(S + QStringLiteral("ClockProperties"), true);
}

void Application::EnableGraphMenu()
{
    Trace(QStringLiteral("EnableGraphMenu"));
    if (Hidden())
        return;
    SetOn(QStringLiteral("cmbGraphProperties"), true);
    SetOn(QStringLiteral("cbrGraphProperties"), true);
    SetOn(O, true);
    SetOn(O + QStringLiteral("GraphProperties"), true);
}

void Application::EnableDataObjectMenu()
{
    Trace(QStringLiteral("EnableDataObjectMenu"));
    if (Hidden())
        return;
    SetOn(QStringLiteral("cmbDataObjectProperties"), true);
    SetOn(QStringLiteral("cbrDataObjectProperties"), true);
    SetOn(S, true);
    SetOn(S + QStringLiteral("DataObjectProperties"), true);
    SetOn(P, true);
    SetOn(P + QStringLiteral("DataObjectProperties"), true);
    CopyState(O, P);
    CopyState(O + QStringLiteral("DataObjectProperties"), P + QStringLiteral("DataObjectProperties"));
}

// The common frame of the four Disable operations of the shape kinds: the toolbar button, the menu
// item and the context items of the kind go off, and with them every context sub-menu.
void Application::DisableKind(const QString& operation, const QString& item)
{
    Trace(operation);
    if (Hidden())
        return;
    SetOn(QStringLiteral("cmb") + item, false);
    SetOn(QStringLiteral("cbr") + item, false);
    SetOn(S, false);
    SetOn(S + item, false);
    SetOn(P, false);
    SetOn(P + item, false);
    CopyState(O + item, P + item);
    CopyState(O, P);
}

void Application::DisableTextFieldMenu()
{
    DisableKind(QStringLiteral("DisableTextFieldMenu"), QStringLiteral("DataFieldProperties"));
}

void Application::DisableGraphMenu() { DisableKind(QStringLiteral("DisableGraphMenu"), QStringLiteral("GraphProperties")); }

void Application::DisableDataObjectMenu()
{
    DisableKind(QStringLiteral("DisableDataObjectMenu"), QStringLiteral("DataObjectProperties"));
}

void Application::DisableClockMenu() { DisableKind(QStringLiteral("DisableClockMenu"), QStringLiteral("ClockProperties")); }

void Application::SetControlsPresentation()
{
    vb::Steps s;
    Trace(QStringLiteral("SetControlsPresentation"));
    if (tracked_.empty()) {
        DisableConnectionMenu();
        DisableDataMenu();
        DisableSlideMenu();
        DisableTextFieldMenu();
    } else {
        EnableConnectionMenu();
        const auto snapshot = tracked_;
        bool matched = false;
        for (const auto& entry : snapshot) {
            EnableSlideMenu();
            if (s.If([&] { return SamePresentation(entry->ActivePresentation(), Host().ActivePresentation()); })) {
                if (s.If([&] { return entry->Connections()->Count() > 0; }))
                    EnableDataMenu();
                else
                    DisableDataMenu();
                matched = true;
                break;
            }
        }
        if (!matched)
            DisableDataMenu();
    }
    if (s.If([&] { return Host().Windows()->Count() > 0; }))
        s([&] { SetControlsTextField(Host().ActiveWindow()->Selection()); });
    if (Hidden())
        return;
    const bool offline = s.If([&] { return !tracked_.empty() && HasVersionTag(Host().ActivePresentation()); });
    SetOn(QStringLiteral("cbrCreateOfflinePPT"), offline);
    SetOn(QStringLiteral("cmbCreateOfflinePPT"), offline);
}

void Application::SetControlsTextField(const std::shared_ptr<host::Selection>& selection)
{
    vb::Steps s;
    Trace(QStringLiteral("SetControlsTextField"));
    if (!s.If([&] { return selection->Type() == host::ppSelectionShapes; }))
        return;

    bool mixed = false;
    std::int32_t kind = -1;
    const auto entry = ActiveEntry();
    if (!entry || !s.If([&] { return entry->Connections()->Count() > 0; })) {
        mixed = true;
    } else {
        std::shared_ptr<host::ShapeRange> range;
        s([&] { range = selection->ShapeRange(); });
        int count = 0;
        s([&] { count = range->Count(); });
        clsshape wrapper;
        for (int i = 1; i <= count; ++i) {
            s([&] { wrapper.SetShapeItem(range->Item(i)); });
            const std::int32_t shapeKind = wrapper.SourceType();
            if (kind == -1) {
                kind = shapeKind;
            } else if (shapeKind != kind) {
                mixed = true;
                break;
            }
        }
    }

    if (mixed) {
        DisableTextFieldMenu();
        DisableDataObjectMenu();
        DisableGraphMenu();
        EnableClockMenu();
        return;
    }
    switch (kind) {
    case 1:
    case 2:
        EnableClockMenu();
        EnableTextFieldMenu();
        break;
    case 3:
        EnableDataObjectMenu();
        break;
    case 4:
        EnableGraphMenu();
        break;
    case -1:
        EnableClockMenu();
        EnableTextFieldMenu();
        EnableDataObjectMenu();
        break;
    default:
        break;
    }
}

void Application::gppApp_WindowSelectionChange(const std::shared_ptr<host::Selection>& selection)
{
    vb::Steps s;
    Trace(QStringLiteral("gppApp_WindowSelectionChange"));
    EnableSlideMenu();
    const std::int32_t kind = GetSelectionKind(selection);
    auto info = [](const char* text) { DebugLog(DebugInformation, Source, QLatin1String(text)); };
    switch (kind) {
    case 0:
        info("NotUsable");
        DisableTextFieldMenu();
        DisableDataObjectMenu();
        DisableClockMenu();
        DisableGraphMenu();
        break;
    case 1:
        info("AllClock");
        DisableTextFieldMenu();
        DisableDataObjectMenu();
        DisableGraphMenu();
        EnableClockMenu();
        break;
    case 2:
        info("AllDatabaseField");
        DisableClockMenu();
        DisableDataObjectMenu();
        DisableGraphMenu();
        EnableTextFieldMenu();
        break;
    case 3: {
        const auto entry = ActiveEntry();
        if (!entry)
            break;
        if (s.If([&] { return entry->Connections()->Count() > 0; })) {
            info("Connections");
            DisableDataObjectMenu();
            DisableGraphMenu();
            EnableClockMenu();
            EnableTextFieldMenu();
        } else {
            info("No Connections");
            DisableTextFieldMenu();
            DisableDataObjectMenu();
            DisableGraphMenu();
            EnableClockMenu();
        }
        break;
    }
    case 4:
        info("AllDataObject");
        DisableClockMenu();
        DisableTextFieldMenu();
        DisableGraphMenu();
        EnableDataObjectMenu();
        break;
    case 5:
        info("AllGraphs");
        DisableClockMenu();
        DisableTextFieldMenu();
        DisableDataObjectMenu();
        EnableGraphMenu();
        break;
    default:
        break;
    }
}

} // namespace grenlow
