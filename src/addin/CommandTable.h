#pragma once
// The add-in's commands, one row each: what the user reads (caption, tooltip, toolbar face), where
// the command stands (the toolbar, the GRENLOW menu, the sub-menus of three host context menus),
// when it is enabled and what a click on it does. The command bars, the click bindings, the
// command state and the shut-down's list of controls are all built from this one table.
#include "addin/CommandInterface.h"

#include <QString>
#include <span>

namespace host {
class Application;
}

namespace grenlow {

class clsPresentation;

namespace commands {

enum class Id { SlideShow, Slide, Clock, TextField, DataObject, Graph, Display, Refresh, Offline, Web, Help, About };

// Where a control of a command stands.
enum class Bar { Toolbar, Menu, ShapesPopup, PicturePopup, OLEPopup };

// The context sub-menus, in the order they are built: the host's bar and the popup's own name.
struct ContextPopup {
    Bar bar;
    const char* hostBar;
    const char* name;
};
std::span<const ContextPopup> ContextPopups();

// Where a command stands and where a separator line goes before it.
enum Place : unsigned {
    OnToolbar = 1u << 0,
    InMenu = 1u << 1,
    InContextMenus = 1u << 2,  // the Shapes, Pictures and OLE Object sub-menus
    TemporaryOnToolbar = 1u << 3, // the toolbar button does not outlive the host's run (the menu's and
                                  // context menus' controls never do)
    LineOnToolbar = 1u << 4,
    LineInMenu = 1u << 5,
    LineInContextMenus = 1u << 6,
};

// The pictures of a toolbar button's face: plain (pasted, on magenta), face and mask.
struct Face {
    const char* plain = nullptr;
    const char* picture = nullptr;
    const char* mask = nullptr;
};

// When a command is enabled. Commands of a group are switched together by the command state; the
// slide command's context items go with the slide-show group (the one of the presentation's
// connections), its toolbar button and menu item with the slide group.
using MenuGroup = CommandInterface::MenuGroup;
struct Enabling {
    enum Rule {
        ByGroup,     // the toolbar button and the menu item by `group`, the context items by `contextGroup`
        OfflineCopy, // while a tracked presentation exists and the active one carries the version tag
        Always,      // never switched
    } rule;
    MenuGroup group = MenuGroup::Connection;
    MenuGroup contextGroup = MenuGroup::Connection;
    bool atStart = false; // enabled as built (context items never are)
};

// What a click does. A presentation command runs its action on the tracked presentation of the
// host's active presentation; a command of its own runs without one.
using OnPresentation = void (*)(clsPresentation&, host::Application&);
using OnItsOwn = void (*)(const QString& handler);
enum class Search { Stops, GoesOn };            // after a match, the search for further ones
enum class StateUpdate { Always, NotFromMenu, Never }; // SetControlsPresentation after a match
struct Handler {
    OnPresentation onPresentation = nullptr;
    OnPresentation onToolbar = nullptr; // instead of onPresentation on the toolbar, when set
    Search search = Search::Stops;
    StateUpdate update = StateUpdate::Never;
    OnItsOwn onItsOwn = nullptr;
};

struct Command {
    Id id;
    // The controls' names: "cmb" + item on the toolbar, "cbr" + item in the menu, the popup's name +
    // item in each context sub-menu (unless `toolbarName` or `menuName` says otherwise).
    const char* item;
    const char* caption;
    const char* tooltip; // on the toolbar; in the menu only a sub-menu has it, the items' is empty
    unsigned places;
    int toolbarHelp;
    int menuHelp;
    Face face;
    Enabling enabling;
    Handler handler;
    const char* toolbarName = nullptr;
    const char* menuName = nullptr;
};

// Every command, in the order of the GRENLOW menu.
std::span<const Command> All();
const Command& Get(Id id);
// The toolbar's commands in their order, and the order in which the toolbar buttons get their faces.
std::span<const Id> ToolbarOrder();
std::span<const Id> FaceOrder();

bool StandsOn(const Command& command, Bar bar);
// The name (and tag) of the command's control on a bar.
QString ControlName(const Command& command, Bar bar);
// The handler's name in the trace: the control's name followed by "_Click", the Pictures items
// spelled with a lower-case "p".
QString HandlerName(const Command& command, Bar bar);
// The command and bar of a control by its name; false when no command has a control of that name.
bool Find(const QString& control, const Command*& command, Bar& bar);

// The Display sub-menu's buttons and the toolbar list's entries, in display-type order.
std::span<const char* const> DisplayButtonNames();
std::span<const char* const> DisplayTypeCaptions();

} // namespace commands
} // namespace grenlow
