// The enabled states of the commands, derived anew at each call from the tracked presentations, the
// active presentation's connections and the kind of the selected shapes.
#include "addin/CommandInterface.h"

#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/Globals.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");
void Trace(const QString& text) { DebugLog(DebugEvent, Source, text); }
using MenuGroup = CommandInterface::MenuGroup;

// One statement of a group's switch. In a control's name "*" stands for the group's item
// ("cmb*" of the clock group is cmbClockProperties).
struct Step {
    enum Op {
        Set,         // the control on or off, as the operation switches
        CopyState,   // the control takes the state of the source
        OffUnlessOn, // (switching off only) the control off unless one of the sources is on
    } op;
    const char* control;
    const char* sources[3] = {};
};
using Steps = std::initializer_list<Step>;

const Steps ConnectionOn = {
    {Step::Set, "cmbSlideShowProperties"}, {Step::Set, "cbrSlideShowProperties"}, {Step::Set, "cbrShapesPopup"},
    {Step::Set, "cbrShapesPopupSlideShowProperties"}, {Step::Set, "cbrShapesPopupSlideProperties"},
    {Step::Set, "cbrPicturePopup"}, {Step::Set, "cbrPicturePopupSlideShowProperties"},
    {Step::Set, "cbrPicturePopupSlideProperties"}, {Step::CopyState, "cbrOLEPopup", {"cbrPicturePopup"}},
    {Step::CopyState, "cbrOLEPopupSlideShowProperties", {"cbrPicturePopupSlideShowProperties"}},
    {Step::CopyState, "cbrOLEPopupSlideProperties", {"cbrPicturePopupSlideProperties"}},
};
// A context sub-menu stays on while one of its items is on.
const Steps ConnectionOff = {
    {Step::Set, "cmbSlideShowProperties"}, {Step::Set, "cbrSlideShowProperties"},
    {Step::Set, "cbrShapesPopupSlideShowProperties"}, {Step::Set, "cbrShapesPopupSlideProperties"},
    {Step::OffUnlessOn, "cbrShapesPopup",
     {"cbrShapesPopupDataFieldProperties", "cbrShapesPopupSlideShowProperties", "cbrShapesPopupSlideProperties"}},
    {Step::Set, "cbrPicturePopupSlideShowProperties"}, {Step::Set, "cbrPicturePopupSlideProperties"},
    {Step::OffUnlessOn, "cbrPicturePopup",
     {"cbrPicturePopupDataFieldProperties", "cbrPicturePopupSlideShowProperties", "cbrPicturePopupSlideProperties"}},
    {Step::CopyState, "cbrOLEPopupSlideShowProperties", {"cbrPicturePopupSlideShowProperties"}},
    {Step::CopyState, "cbrOLEPopupSlideProperties", {"cbrPicturePopupSlideProperties"}},
    {Step::CopyState, "cbrOLEPopup", {"cbrPicturePopup"}},
};
const Steps ToolbarAndMenu = {{Step::Set, "cmb*"}, {Step::Set, "cbr*"}};
const Steps Data = {
    {Step::Set, "cbrRefreshDataNow"}, {Step::Set, "cmbRefreshDataNow"}, {Step::Set, "cbrDisplayPopup"}, {Step::Set, "cmbDisplayType"}};
// The shape kinds switched on: the sub-menus their kind needs.
const Steps ShapesItemOn = {
    {Step::Set, "cmb*"}, {Step::Set, "cbr*"}, {Step::Set, "cbrShapesPopup"}, {Step::Set, "cbrShapesPopup*"}};
const Steps OLEItemOn = {{Step::Set, "cmb*"}, {Step::Set, "cbr*"}, {Step::Set, "cbrOLEPopup"}, {Step::Set, "cbrOLEPopup*"}};
const Steps DataObjectOn = {
    {Step::Set, "cmb*"}, {Step::Set, "cbr*"}, {Step::Set, "cbrShapesPopup"}, {Step::Set, "cbrShapesPopup*"},
    {Step::Set, "cbrPicturePopup"}, {Step::Set, "cbrPicturePopup*"}, {Step::CopyState, "cbrOLEPopup", {"cbrPicturePopup"}},
    {Step::CopyState, "cbrOLEPopup*", {"cbrPicturePopup*"}},
};
// A shape kind switched off takes every context sub-menu with it.
const Steps ShapeKindOff = {
    {Step::Set, "cmb*"}, {Step::Set, "cbr*"}, {Step::Set, "cbrShapesPopup"}, {Step::Set, "cbrShapesPopup*"},
    {Step::Set, "cbrPicturePopup"}, {Step::Set, "cbrPicturePopup*"}, {Step::CopyState, "cbrOLEPopup*", {"cbrPicturePopup*"}},
    {Step::CopyState, "cbrOLEPopup", {"cbrPicturePopup"}},
};

struct Group {
    const char* name; // the operations' trace texts: "Enable" and "Disable", the name, "Menu"
    const char* item;
    Steps on;
    Steps off;
};
// By MenuGroup.
const Group Groups[] = {
    {"Connection", "", ConnectionOn, ConnectionOff},
    {"Slide", "SlideProperties", ToolbarAndMenu, ToolbarAndMenu},
    {"Data", "", Data, Data},
    {"TextField", "DataFieldProperties", ShapesItemOn, ShapeKindOff},
    {"Graph", "GraphProperties", OLEItemOn, ShapeKindOff},
    {"DataObject", "DataObjectProperties", DataObjectOn, ShapeKindOff},
    {"Clock", "ClockProperties", ShapesItemOn, ShapeKindOff},
};

QString ControlName(const char* pattern, const char* item)
{
    QString name = QLatin1String(pattern);
    name.replace(u'*', QLatin1String(item));
    return name;
}

// The calls of one outcome of the selection, in order.
using Outcome = std::initializer_list<std::pair<MenuGroup, bool>>;
constexpr bool On = true;
constexpr bool Off = false;
const Outcome NotUsable = {
    {MenuGroup::TextField, Off}, {MenuGroup::DataObject, Off}, {MenuGroup::Clock, Off}, {MenuGroup::Graph, Off}};
// Clocks only; also a text selection without connections, and a mixed one.
const Outcome Clocks = {
    {MenuGroup::TextField, Off}, {MenuGroup::DataObject, Off}, {MenuGroup::Graph, Off}, {MenuGroup::Clock, On}};
const Outcome TextFields = {
    {MenuGroup::Clock, Off}, {MenuGroup::DataObject, Off}, {MenuGroup::Graph, Off}, {MenuGroup::TextField, On}};
const Outcome ClocksAndTextFields = {
    {MenuGroup::DataObject, Off}, {MenuGroup::Graph, Off}, {MenuGroup::Clock, On}, {MenuGroup::TextField, On}};
const Outcome DataObjects = {
    {MenuGroup::Clock, Off}, {MenuGroup::TextField, Off}, {MenuGroup::Graph, Off}, {MenuGroup::DataObject, On}};
const Outcome Graphs = {
    {MenuGroup::Clock, Off}, {MenuGroup::TextField, Off}, {MenuGroup::DataObject, Off}, {MenuGroup::Graph, On}};

// What a selection of each kind switches, with its trace text; clocks and text fields depend on the
// connections of the active presentation.
struct SelectionOutcome {
    SelectionKind kind;
    const char* trace;
    Outcome switches;
};
const SelectionOutcome ByKind[] = {
    {SelectionKind::NotUsable, "NotUsable", NotUsable},
    {SelectionKind::Clocks, "AllClock", Clocks},
    {SelectionKind::TextFields, "AllDatabaseField", TextFields},
    {SelectionKind::DataObjects, "AllDataObject", DataObjects},
    {SelectionKind::Graphs, "AllGraphs", Graphs},
};
const SelectionOutcome WithConnections = {SelectionKind::ClocksAndTextFields, "Connections", ClocksAndTextFields};
const SelectionOutcome WithoutConnections = {SelectionKind::ClocksAndTextFields, "No Connections", Clocks};
} // namespace

void CommandInterface::SwitchMenu(MenuGroup group, bool on)
{
    const Group& g = Groups[static_cast<int>(group)];
    Trace((on ? QStringLiteral("Enable") : QStringLiteral("Disable")) + QLatin1String(g.name) + QStringLiteral("Menu"));
    // Switching the Connection group on does not look at the setting: without controls its
    // statements fail and are skipped.
    if (Hidden() && !(group == MenuGroup::Connection && on))
        return;
    vb::Steps s;
    if (group == MenuGroup::Slide && on
        && s.If([&] { return Host().ActiveWindow()->ActivePane()->ViewType() == host::ppViewSlideSorter; })) {
        SwitchMenu(MenuGroup::Slide, false);
        return;
    }
    for (const Step& step : on ? g.on : g.off) {
        const QString control = ControlName(step.control, g.item);
        switch (step.op) {
        case Step::Set:
            SetOn(control, on);
            break;
        case Step::CopyState:
            CopyState(control, ControlName(step.sources[0], g.item));
            break;
        case Step::OffUnlessOn:
            s([&] {
                for (const char* source : step.sources)
                    if (Control(ControlName(source, g.item)).Enabled())
                        return;
                SetOn(control, false);
            });
            break;
        }
    }
}

void CommandInterface::SwitchMenus(std::initializer_list<std::pair<MenuGroup, bool>> switches)
{
    for (const auto& [group, on] : switches)
        SwitchMenu(group, on);
}

void CommandInterface::SetControlsPresentation()
{
    vb::Steps s;
    Trace(QStringLiteral("SetControlsPresentation"));
    if (tracked_.empty()) {
        SwitchMenus({{MenuGroup::Connection, Off}, {MenuGroup::Data, Off}, {MenuGroup::Slide, Off}, {MenuGroup::TextField, Off}});
    } else {
        SwitchMenu(MenuGroup::Connection, On);
        const auto snapshot = tracked_;
        bool matched = false;
        for (const auto& entry : snapshot) {
            SwitchMenu(MenuGroup::Slide, On);
            if (s.If([&] { return SamePresentation(entry->ActivePresentation(), Host().ActivePresentation()); })) {
                SwitchMenu(MenuGroup::Data, s.If([&] { return entry->Connections()->Count() > 0; }));
                matched = true;
                break;
            }
        }
        if (!matched)
            SwitchMenu(MenuGroup::Data, Off);
    }
    // The selection of the host's active window, unless that window goes with the presentation being
    // closed: with no window left to select in, no shape command stays on.
    const bool selectable = s.If([&] {
        return Host().Windows()->Count() > 0 &&
               !(closing_ && SamePresentation(Host().ActiveWindow()->Presentation(), closing_));
    });
    if (selectable)
        s([&] { SetControlsTextField(Host().ActiveWindow()->Selection()); });
    else
        SwitchMenus(NotUsable);
    if (Hidden())
        return;
    const bool offline = s.If([&] { return !tracked_.empty() && HasVersionTag(Host().ActivePresentation()); });
    SetOn(QStringLiteral("cbrCreateOfflinePPT"), offline);
    SetOn(QStringLiteral("cmbCreateOfflinePPT"), offline);
}

void CommandInterface::SetControlsTextField(const std::shared_ptr<host::Selection>& selection)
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
        // A selected group stands for the shapes inside it.
        std::vector<std::shared_ptr<host::Shape>> shapes;
        s([&] { shapes = SelectedShapes(*selection->ShapeRange()); });
        clsshape wrapper;
        for (const auto& shape : shapes) {
            s([&] { wrapper.SetShapeItem(shape); });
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
        SwitchMenus(Clocks);
        return;
    }
    switch (kind) {
    case LinkClock:
    case LinkTextField:
        SwitchMenus({{MenuGroup::Clock, On}, {MenuGroup::TextField, On}});
        break;
    case LinkDataObject:
        SwitchMenu(MenuGroup::DataObject, On);
        break;
    case LinkGraph:
        SwitchMenu(MenuGroup::Graph, On);
        break;
    case -1: // no shape scanned
        SwitchMenus({{MenuGroup::Clock, On}, {MenuGroup::TextField, On}, {MenuGroup::DataObject, On}});
        break;
    default:
        break;
    }
}

void CommandInterface::gppApp_WindowSelectionChange(const std::shared_ptr<host::Selection>& selection)
{
    vb::Steps s;
    Trace(QStringLiteral("gppApp_WindowSelectionChange"));
    // A selection made just before its window closed arrives when no window is left: the state the
    // close set stays.
    if (!s.If([&] { return Host().Windows()->Count() > 0; }))
        return;
    SwitchMenu(MenuGroup::Slide, On);
    const SelectionKind kind = GetSelectionKind(selection);
    const SelectionOutcome* outcome = nullptr;
    if (kind == SelectionKind::ClocksAndTextFields) {
        const auto entry = ActiveEntry();
        if (!entry)
            return;
        outcome = s.If([&] { return entry->Connections()->Count() > 0; }) ? &WithConnections : &WithoutConnections;
    }
    for (const auto& row : ByKind)
        if (row.kind == kind)
            outcome = &row;
    if (!outcome)
        return;
    DebugLog(DebugInformation, Source, QLatin1String(outcome->trace));
    SwitchMenus(outcome->switches);
}

} // namespace grenlow
