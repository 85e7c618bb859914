// The enabled states of the commands, derived anew at each call from the tracked presentations, the
// active presentation's connections and the kind of the selected shapes.
#include "addin/CommandInterface.h"

#include "addin/CommandTable.h"
#include "model/TagLayout.h"
#include "model/clsPresentation.h"
#include "model/clsshape.h"
#include "model/modShapeFunctions.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"

#include <optional>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");
void Trace(const QString& text) { DebugLog(DebugEvent, Source, text); }
using MenuGroup = CommandInterface::MenuGroup;

using commands::Bar;
using commands::Command;

// One statement of a group's switch, over the controls of the group's commands (the command table
// says which command goes with which group, and the slide command's context items with the
// slide-show group).
enum class At {
    Buttons,      // the toolbar buttons and the menu items of the group's commands
    ShapesPopup,  // a context sub-menu itself
    PicturePopup,
    OLEPopup,
    ShapesItems,  // the items of the group's commands in a context sub-menu
    PictureItems,
    OLEItems,
};
struct Step {
    enum Op {
        Set,         // on or off, as the operation switches
        CopyState,   // each target takes the state of its counterpart among the sources
        OffUnlessOn, // (switching off only) the sub-menu off unless one of the group's items or the
                     // text shape item in it is on
    } op;
    At target;
    At source = At::Buttons;
};
using Steps = std::initializer_list<Step>;

// Shapes and Pictures on, OLE Object following Pictures.
const Steps ShapesAndPicturesOn = {
    {Step::Set, At::Buttons},      {Step::Set, At::ShapesPopup},  {Step::Set, At::ShapesItems},
    {Step::Set, At::PicturePopup}, {Step::Set, At::PictureItems}, {Step::CopyState, At::OLEPopup, At::PicturePopup},
    {Step::CopyState, At::OLEItems, At::PictureItems},
};
// A context sub-menu stays on while one of its items is on.
const Steps ConnectionOff = {
    {Step::Set, At::Buttons},
    {Step::Set, At::ShapesItems},
    {Step::OffUnlessOn, At::ShapesPopup, At::ShapesItems},
    {Step::Set, At::PictureItems},
    {Step::OffUnlessOn, At::PicturePopup, At::PictureItems},
    {Step::CopyState, At::OLEItems, At::PictureItems},
    {Step::CopyState, At::OLEPopup, At::PicturePopup},
};
const Steps ButtonsOnly = {{Step::Set, At::Buttons}};
// The shape kinds switched on: the sub-menus their kind needs.
const Steps ShapesOn = {{Step::Set, At::Buttons}, {Step::Set, At::ShapesPopup}, {Step::Set, At::ShapesItems}};
const Steps OLEOn = {{Step::Set, At::Buttons}, {Step::Set, At::OLEPopup}, {Step::Set, At::OLEItems}};
// A shape kind switched off takes every context sub-menu with it.
const Steps ShapeKindOff = {
    {Step::Set, At::Buttons},      {Step::Set, At::ShapesPopup},  {Step::Set, At::ShapesItems},
    {Step::Set, At::PicturePopup}, {Step::Set, At::PictureItems}, {Step::CopyState, At::OLEItems, At::PictureItems},
    {Step::CopyState, At::OLEPopup, At::PicturePopup},
};

struct Group {
    const char* name; // the operations' trace texts: "Enable" and "Disable", the name, "Menu"
    Steps on;
    Steps off;
};
// By MenuGroup.
const Group Groups[] = {
    {"Connection", ShapesAndPicturesOn, ConnectionOff},
    {"Slide", ButtonsOnly, ButtonsOnly},
    {"Data", ButtonsOnly, ButtonsOnly},
    {"TextField", ShapesOn, ShapeKindOff},
    {"Graph", OLEOn, ShapeKindOff},
    {"DataObject", ShapesAndPicturesOn, ShapeKindOff},
    {"Clock", ShapesOn, ShapeKindOff},
};

bool InGroup(const Command& command, MenuGroup group, bool context)
{
    return command.enabling.rule == commands::Enabling::ByGroup
           && (context ? command.enabling.contextGroup : command.enabling.group) == group;
}

// The names of the controls a step's target (or source) stands for, in table order; sources and
// targets of one kind pair up by command.
QStringList Controls(At at, MenuGroup group)
{
    auto popup = [](Bar bar) {
        for (const auto& p : commands::ContextPopups())
            if (p.bar == bar)
                return QStringList{QLatin1String(p.name)};
        return QStringList{};
    };
    auto items = [group](Bar bar) {
        QStringList names;
        for (const Command& command : commands::All())
            if (commands::StandsOn(command, bar) && InGroup(command, group, true))
                names << commands::ControlName(command, bar);
        return names;
    };
    switch (at) {
    case At::Buttons: {
        QStringList names;
        for (const Command& command : commands::All())
            if (InGroup(command, group, false))
                for (const Bar bar : {Bar::Toolbar, Bar::Menu})
                    if (commands::StandsOn(command, bar))
                        names << commands::ControlName(command, bar);
        return names;
    }
    case At::ShapesPopup:
        return popup(Bar::ShapesPopup);
    case At::PicturePopup:
        return popup(Bar::PicturePopup);
    case At::OLEPopup:
        return popup(Bar::OLEPopup);
    case At::ShapesItems:
        return items(Bar::ShapesPopup);
    case At::PictureItems:
        return items(Bar::PicturePopup);
    case At::OLEItems:
        return items(Bar::OLEPopup);
    }
    return {};
}

// The text shape item of the context sub-menu a step's target names.
QString TextItemOf(At popup)
{
    const Bar bar = popup == At::ShapesPopup ? Bar::ShapesPopup : popup == At::PicturePopup ? Bar::PicturePopup : Bar::OLEPopup;
    return commands::ControlName(commands::Get(commands::Id::TextField), bar);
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
        const QStringList targets = Controls(step.target, group);
        switch (step.op) {
        case Step::Set:
            for (const QString& control : targets)
                SetOn(control, on);
            break;
        case Step::CopyState: {
            const QStringList sources = Controls(step.source, group);
            for (qsizetype i = 0; i < targets.size() && i < sources.size(); ++i)
                CopyState(targets[i], sources[i]);
            break;
        }
        case Step::OffUnlessOn: {
            const QStringList keptOnBy = QStringList{TextItemOf(step.target)} + Controls(step.source, group);
            for (const QString& control : targets)
                s([&] {
                    for (const QString& source : keptOnBy)
                        if (Control(source).Enabled())
                            return;
                    SetOn(control, false);
                });
            break;
        }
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
    for (const Command& command : commands::All())
        if (command.enabling.rule == commands::Enabling::OfflineCopy)
            for (const Bar bar : {Bar::Menu, Bar::Toolbar})
                if (commands::StandsOn(command, bar))
                    SetOn(commands::ControlName(command, bar), offline);
}

void CommandInterface::SetControlsTextField(const std::shared_ptr<host::Selection>& selection)
{
    vb::Steps s;
    Trace(QStringLiteral("SetControlsTextField"));
    if (!s.If([&] { return selection->Type() == host::ppSelectionShapes; }))
        return;

    bool mixed = false;
    std::optional<LinkKind> kind; // none: no shape scanned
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
            const LinkKind shapeKind = wrapper.SourceType();
            if (!kind) {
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
    if (!kind) {
        SwitchMenus({{MenuGroup::Clock, On}, {MenuGroup::TextField, On}, {MenuGroup::DataObject, On}});
        return;
    }
    switch (*kind) {
    case LinkKind::Clock:
    case LinkKind::TextField:
        SwitchMenus({{MenuGroup::Clock, On}, {MenuGroup::TextField, On}});
        break;
    case LinkKind::DataObject:
        SwitchMenu(MenuGroup::DataObject, On);
        break;
    case LinkKind::Graph:
        SwitchMenu(MenuGroup::Graph, On);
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
