// Construction of the add-in's command bars from the command table: the toolbar, the sub-menus of
// three host context menus, the main-menu popup with its Display sub-menu, and the toolbar faces.
#include "addin/CommandInterface.h"

#include "addin/CommandTable.h"
#include "addin/FrmMedia.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/Product.h"
#include "services/modVersionSpecific.h"

namespace grenlow {

using commands::Bar;
using commands::Command;

// Derived from the command table alone, so it names every control the table describes, whether or
// not it was built; shut-down looks each name up and deletes only the ones that exist.
QStringList CommandInterface::ControlNames()
{
    // The order in which shut-down deletes them: the toolbar's, the menu's, the context menus'.
    QStringList names;
    // Toolbar names come in ToolbarOrder, the same order in which BuildToolbarControls adds the
    // controls.
    for (const commands::Id id : commands::ToolbarOrder())
        names << commands::ControlName(commands::Get(id), Bar::Toolbar);
    // The menu popup's own name comes before the names of its items.
    names << QStringLiteral("cbrMenuPopup");
    for (const Command& command : commands::All()) {
        if (!commands::StandsOn(command, Bar::Menu))
            continue;
        names << commands::ControlName(command, Bar::Menu);
        // The Display sub-menu is followed directly by its button names, so the parent is listed
        // before its children.
        if (command.id == commands::Id::Display)
            for (const char* button : commands::DisplayButtonNames())
                names << QLatin1String(button);
    }
    // Each context popup's name comes before the names of the commands that stand on its bar.
    for (const auto& popup : commands::ContextPopups()) {
        names << QLatin1String(popup.name);
        for (const Command& command : commands::All())
            if (commands::StandsOn(command, popup.bar))
                names << commands::ControlName(command, popup.bar);
    }
    return names;
}

// A later control with the same name replaces the earlier one in controls_.
void CommandInterface::Remember(const QString& name, host::CommandBarControl control)
{
    vb::Steps s;
    // The map entry is made before the tag, so a failing SetTag still leaves the control reachable
    // through Control(name).
    controls_[name] = control;
    s([&] { control.SetTag(name); });
}

void CommandInterface::Bind(const Command& command, Bar bar, host::CommandBarControl control)
{
    Remember(commands::ControlName(command, bar), control);
    vb::Steps s;
    // The handlers stored in the host's controls hold only a weak pointer, so they never keep this
    // object alive; once it is gone, lock fails and the event does nothing.
    std::weak_ptr<CommandInterface> self = weak_from_this();
    // Display is the only command with no Click: the toolbar's combo box gets a Change handler,
    // and the menu's Display popup gets none because its buttons are bound in BindDisplayButton.
    if (command.id == commands::Id::Display) {
        // The toolbar's list; the menu's Display sub-menu is no button (its buttons are bound apart).
        if (bar == Bar::Toolbar)
            s([&] {
                control.OnChange([self](host::CommandBarControl& ctrl) {
                    if (auto a = self.lock())
                        a->cmbDisplayType_Change(ctrl);
                });
            });
        return;
    }
    s([&] {
        // The command is captured by reference, so the table row it refers to must outlive every
        // control that can still be clicked.
        control.OnClick([self, &command, bar](host::CommandBarControl& ctrl, bool& cancelDefault) {
            if (auto a = self.lock())
                a->Click(command, bar, ctrl, cancelDefault);
        });
    });
}

// Faces are set only after the toolbar controls exist, because SetFaces finds them by name; the
// menu popup, added disabled, is enabled and shown only at the end.
void CommandInterface::BuildCommandBars()
{
    vb::Steps s;
    // When the host adds no toolbar, cbrToolbar_ stays an empty handle, and every later step that
    // uses it fails and is skipped.
    s([&] { cbrToolbar_ = Host().CommandBars().Add(ProductTitle(), host::msoBarTop, true); });
    for (const auto& popup : commands::ContextPopups())
        BuildContextPopup(popup.bar, QLatin1String(popup.hostBar), QLatin1String(popup.name));
    BuildToolbarControls();
    s([&] { cbrToolbar_.SetVisible(true); });
    BuildMenuPopup();
    SetFaces();
    s([&] {
        // Enabling and showing are separate steps, so a failed SetEnabled does not stop
        // SetVisible; when no popup was remembered, the empty handle makes both steps fail.
        host::CommandBarControl popup = Control(QStringLiteral("cbrMenuPopup"));
        popup.SetEnabled(true);
    });
    s([&] {
        host::CommandBarControl popup = Control(QStringLiteral("cbrMenuPopup"));
        popup.SetVisible(true);
    });
}

// The popup and each of its buttons start disabled.
void CommandInterface::BuildContextPopup(Bar bar, const QString& barName, const QString& popupName)
{
    vb::Steps s;
    host::CommandBarControl popup;
    s([&] { popup = Host().CommandBars().Item(barName).Controls().Add(host::msoControlPopup, 0, true); });
    // Without a popup, each of the following steps fails on the empty handle, and each button
    // lookup leaves an empty button, so the whole context sub-menu is passed over silently.
    if (!popup.IsNothing())
        Remember(popupName, popup);
    s([&] { popup.SetCaption(QStringLiteral("G&RENLOW")); });
    s([&] { popup.SetBeginGroup(true); });
    s([&] { popup.SetEnabled(false); });
    s([&] { popup.SetVisible(true); });
    for (const Command& command : commands::All()) {
        if (!commands::StandsOn(command, bar))
            continue;
        host::CommandBarControl button;
        s([&] { button = popup.Controls().Add(host::msoControlButton, 0, true); });
        // A button the host did not add is neither bound nor remembered.
        if (button.IsNothing())
            continue;
        Bind(command, bar, button);
        s([&] { button.SetCaption(QString::fromUtf8(command.caption)); });
        s([&] { button.SetEnabled(false); });
        // The command's LineInContextMenus flag puts a separator line before its button.
        if (command.places & commands::LineInContextMenus)
            s([&] { button.SetBeginGroup(true); });
    }
}

// The parent comes in as a function so that reading it happens inside the step: a failure while
// getting the parent's controls is skipped and yields an empty handle.
host::CommandBarControl CommandInterface::AddControl(const std::function<host::CommandBarControls()>& parent,
                                                     const Command& command, Bar bar, int type)
{
    vb::Steps s;
    const bool toolbar = bar == Bar::Toolbar;
    // Menu and context controls are always temporary; a toolbar control is temporary only when its
    // row has TemporaryOnToolbar (a toolbar button without the flag gives false).
    const bool temporary = !toolbar || (command.places & commands::TemporaryOnToolbar);
    host::CommandBarControl control;
    s([&] { control = parent().Add(type, 0, temporary); });
    // An empty handle is returned before binding, so nothing is remembered under the command's
    // name.
    if (control.IsNothing())
        return control;
    Bind(command, bar, control);
    if (toolbar)
        s([&] { control.SetVisible(true); });
    // In the menu only a sub-menu shows the tooltip; its items have an empty one.
    const QString tooltip = toolbar || type == host::msoControlPopup ? QString::fromUtf8(command.tooltip) : QString();
    // The separator flag is read from LineOnToolbar or LineInMenu, depending on the bar.
    const bool line = command.places & (toolbar ? commands::LineOnToolbar : commands::LineInMenu);
    s([&] { control.SetCaption(QString::fromUtf8(command.caption)); });
    s([&] { control.SetTooltipText(tooltip); });
    // The initial enabled state comes from the command's enabling.atStart in the table.
    s([&] { control.SetEnabled(command.enabling.atStart); });
    s([&] { control.SetBeginGroup(line); });
    // The help context id is taken from toolbarHelp or from menuHelp, depending on the bar.
    s([&] { control.SetHelpContextId(toolbar ? command.toolbarHelp : command.menuHelp); });
    return control;
}

// Display becomes a combo box filled with the display-type captions; every other command becomes a
// button.
void CommandInterface::BuildToolbarControls()
{
    vb::Steps s;
    for (const commands::Id id : commands::ToolbarOrder()) {
        const Command& command = commands::Get(id);
        const bool list = id == commands::Id::Display;
        host::CommandBarControl control = AddControl([&] { return cbrToolbar_.Controls(); }, command, Bar::Toolbar,
                                                     list ? host::msoControlComboBox : host::msoControlButton);
        // Only a combo box that was actually added gets its items, list index and width.
        if (!list || control.IsNothing())
            continue;
        for (const char* entry : commands::DisplayTypeCaptions())
            s([&] { control.AddItem(QString::fromUtf8(entry)); });
        s([&] { control.SetListIndex(1); });
        s([&] { control.SetWidth(140); });
    }
}

// The popup is inserted into the host's "Menu Bar" at the index of its "&Window" entry.
void CommandInterface::BuildMenuPopup()
{
    vb::Steps s;
    host::CommandBar menuBar;
    s([&] { menuBar = Host().CommandBars().Item(QStringLiteral("Menu Bar")); });
    int position = 0;
    s([&] { position = menuBar.Controls().Item(QStringLiteral("&Window")).Index(); });
    // When the "&Window" lookup fails, the step is skipped and position stays 0, which is below 1,
    // so it becomes 8; any index above 255 falls back the same way.
    if (position < 1 || position > 255)
        position = 8;

    host::CommandBarControl menu;
    s([&] { menu = menuBar.Controls().Add(host::msoControlPopup, position, true); });
    if (!menu.IsNothing())
        Remember(QStringLiteral("cbrMenuPopup"), menu);
    s([&] { menu.SetCaption(QStringLiteral("G&RENLOW")); });
    // The popup stays disabled until BuildCommandBars enables it after the faces are set.
    s([&] { menu.SetEnabled(false); });
    s([&] { menu.SetHelpContextId(48); });

    for (const Command& command : commands::All()) {
        if (!commands::StandsOn(command, Bar::Menu))
            continue;
        // On the menu, Display becomes a popup sub-menu with one button per display type.
        const bool subMenu = command.id == commands::Id::Display;
        const host::CommandBarControl control = AddControl([&] { return menu.Controls(); }, command, Bar::Menu,
                                                           subMenu ? host::msoControlPopup : host::msoControlButton);
        if (!subMenu || control.IsNothing())
            continue;
        const auto names = commands::DisplayButtonNames();
        const auto captions = commands::DisplayTypeCaptions();
        // Names and captions are paired by index and the loop runs over names.size(), so
        // DisplayTypeCaptions must have at least as many entries.
        for (std::size_t i = 0; i < names.size(); ++i) {
            host::CommandBarControl button;
            s([&] { button = control.Controls().Add(host::msoControlButton, 0, true); });
            if (button.IsNothing())
                continue;
            BindDisplayButton(QLatin1String(names[i]), button);
            s([&] { button.SetCaption(QString::fromUtf8(captions[i])); });
            s([&] { button.SetHelpContextId(27); });
            // Only the first button starts pressed, matching the toolbar list, which starts at
            // list index 1.
            s([&] { button.SetState(i == 0 ? host::msoButtonDown : host::msoButtonUp); });
        }
    }
}

// The button is remembered under its Display button name, and its Click passes the clicked control
// to SelectDisplayType; the cancel flag is ignored.
void CommandInterface::BindDisplayButton(const QString& name, host::CommandBarControl button)
{
    Remember(name, button);
    vb::Steps s;
    std::weak_ptr<CommandInterface> self = weak_from_this();
    s([&] {
        button.OnClick([self](host::CommandBarControl& ctrl, bool&) {
            if (auto a = self.lock())
                a->SelectDisplayType(ctrl);
        });
    });
}

// Faces go only to the toolbar controls listed in FaceOrder, found by name; a missing one yields
// an empty handle, so its steps fail and are skipped.
void CommandInterface::SetFaces()
{
    vb::Steps s;
    const FrmMedia media;
    const bool paste = CurrentBuild().pasteFaces;
    for (const commands::Id id : commands::FaceOrder()) {
        const Command& command = commands::Get(id);
        host::CommandBarControl button = Control(commands::ControlName(command, Bar::Toolbar));
        const commands::Face& face = command.face;
        // When the build pastes faces, each face goes through the host's clipboard: the plain
        // picture is put there with the transparent colour and then pasted onto the button;
        // otherwise the picture and its mask are set directly.
        if (paste) {
            s([&] { PictureToButtonFace(Host().CommandBars(), media.Picture(QLatin1String(face.plain)), FaceTransparentColour); });
            s([&] { button.PasteFace(); });
        } else {
            s([&] { SetButtonPicture(button, media.Picture(QLatin1String(face.picture)), media.Picture(QLatin1String(face.mask))); });
        }
    }
    // The clipboard is cleared once, after all faces have been pasted.
    if (paste)
        s([&] { Host().CommandBars().ClearClipboard(); });
}

} // namespace grenlow
