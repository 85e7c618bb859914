#pragma once
// The add-in's command interface: start-up and shut-down of its user interface, the command bars
// (toolbar, main-menu popup with the Display sub-menu, and a sub-menu in three context menus), the
// routing of the host's application events to the tracked presentations and the slide-show runtime,
// the enabled states of the commands, the display-type choice and every command handler.
//
// Its trace lines carry the source "Application", the name under which the host knows the add-in's
// object (apart from host::Application, the host itself).
//
// Host events arrive through gppApp (a subscription held by a small forwarding sink, so the object
// can end it even while it is being destroyed). The combo box's Change goes to cmbDisplayType_Change;
// every button's Click goes to what its row of the command table (CommandTable.h) says. Each
// control carries its own name in its Tag.
#include "platform/host/CommandBars.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace host {
class Application;
class Presentation;
class Selection;
class SlideShowWindow;
class DocumentWindow;
} // namespace host

namespace grenlow {

class AddinSession;
class clsPresentation;
class clsRuntime;
namespace commands {
struct Command;
enum class Bar;
} // namespace commands

class CommandInterface : public std::enable_shared_from_this<CommandInterface> {
public:
    // The session of the connection this object serves: every presentation it tracks and every
    // runtime it starts is handed the same one.
    explicit CommandInterface(std::shared_ptr<AddinSession> session);
    // Teardown: ends the subscription and releases the controls (without deleting them from the
    // host's bars), the tracked presentations and the runtime.
    ~CommandInterface();
    CommandInterface(const CommandInterface&) = delete;
    CommandInterface& operator=(const CommandInterface&) = delete;

    // Start-up: subscribes to the host, creates the empty collection, checks the installation and,
    // when it passes, builds the command bars (unless "HideUserInterface" is "1"), sets the display
    // type to 1 and lets pending host events run once. Every failing statement is skipped.
    void InitHandler(std::shared_ptr<host::Application> app);
    // Shut-down: deletes the toolbar and every control, ends the subscription, releases the
    // collection and quits the shared workbook service when the add-in started it.
    void UnInitHandler();

    // --- Published method ---------------------------------------------------------------------
    // Stores the combo box's display type in the active presentation's entry.
    void DisplayTypeModified();
    void SetActiveDisplayType();

    // --- Host events ---------------------------------------------------------------------------
    void gppApp_NewPresentation(const std::shared_ptr<host::Presentation>& pres);
    // Raises a failure again to the host (after keeping it as the last error).
    void gppApp_PresentationOpen(const std::shared_ptr<host::Presentation>& pres);
    void gppApp_PresentationClose(const std::shared_ptr<host::Presentation>& pres);
    // Raises a failure again to the host.
    void gppApp_PresentationSave(const std::shared_ptr<host::Presentation>& pres);
    void gppApp_PresentationPrint(const std::shared_ptr<host::Presentation>& pres);
    void gppApp_SlideShowBegin(const std::shared_ptr<host::SlideShowWindow>& window);
    void gppApp_SlideShowNextSlide(const std::shared_ptr<host::SlideShowWindow>& window);
    void gppApp_SlideShowEnd(const std::shared_ptr<host::Presentation>& pres);
    void gppApp_WindowActivate(const std::shared_ptr<host::Presentation>& pres,
                               const std::shared_ptr<host::DocumentWindow>& window);
    void gppApp_WindowSelectionChange(const std::shared_ptr<host::Selection>& selection);

    // --- Command state -------------------------------------------------------------------------
    void SetControlsPresentation();
    void SetControlsTextField(const std::shared_ptr<host::Selection>& selection);
    // The command groups switched on and off together (EnableClockMenu, DisableClockMenu, ...).
    enum class MenuGroup { Connection, Slide, Data, TextField, Graph, DataObject, Clock };
    void SwitchMenu(MenuGroup group, bool on);

    // --- Display type --------------------------------------------------------------------------
    void cmbDisplayType_Change(host::CommandBarControl& ctrl);
    void SelectDisplayType(host::CommandBarControl& ctrl);

    // --- Command handlers ----------------------------------------------------------------------
    using Ctrl = host::CommandBarControl;
    // What the Click of a command's button on a bar does, as the command table says (the handler's
    // name: the control's name followed by "_Click").
    void Click(const commands::Command& command, commands::Bar bar, Ctrl& ctrl, bool& cancelDefault);
    // Two handlers by their own names, as outside callers reach them.
    void cbrClockProperties_Click(Ctrl& ctrl, bool& cancelDefault);
    void cbrDisplayColumn_Click(Ctrl& ctrl, bool& cancelDefault);

    // --- State, for the front end and tests ----------------------------------------------------
    AddinSession& Session() const { return *session_; }
    const std::vector<std::shared_ptr<clsPresentation>>& TrackedPresentations() const { return tracked_; }
    std::shared_ptr<clsRuntime> SlideShowRuntime() const { return runtime_; }
    std::shared_ptr<host::Application> HostApplication() const { return gppApp_; }
    host::CommandBar Toolbar() const { return cbrToolbar_; }
    // A control or popup by its name ("cmbRefreshDataNow", "cbrMenuPopup"); an empty handle when the
    // add-in holds none of that name.
    host::CommandBarControl Control(const QString& name) const;
    // Every control and popup name of the add-in, in the order in which shut-down deletes them.
    static QStringList ControlNames();

private:
    class EventSink;

    host::Application& Host() const;
    // Ends the subscription to the host's events and lets go of the host.
    void EndSubscription();
    std::shared_ptr<clsPresentation> ActiveEntry() const;
    // Sets a control's Enabled; a missing control makes the statement fail and be skipped.
    void SetOn(const QString& name, bool enabled) const;
    void CopyState(const QString& target, const QString& source) const;
    bool Hidden() const;
    void SwitchMenus(std::initializer_list<std::pair<MenuGroup, bool>> switches);
    // Each button of the Display sub-menu, in order; one that cannot be read is passed over.
    void ForEachDisplayButton(const std::function<void(host::CommandBarControl&)>& visit) const;

    void BuildCommandBars();
    void BuildContextPopup(commands::Bar bar, const QString& barName, const QString& popupName);
    void BuildToolbarControls();
    void BuildMenuPopup();
    // Adds the command's control of the toolbar or the menu to the parent's controls and sets its
    // properties (on the toolbar the visible flag first); an empty handle when the host added none.
    host::CommandBarControl AddControl(const std::function<host::CommandBarControls()>& parent,
                                       const commands::Command& command, commands::Bar bar, int type);
    void SetFaces();
    // Remembers the command's control on the bar under its name and binds its event.
    void Bind(const commands::Command& command, commands::Bar bar, host::CommandBarControl control);
    void BindDisplayButton(const QString& name, host::CommandBarControl button);
    void Remember(const QString& name, host::CommandBarControl control);

    // The common frame of the presentation commands: find the entry of the host's active
    // presentation, trace, act, update the command state when asked, stop or go on.
    void PresentationCommand(const QString& handler, const std::function<void(clsPresentation&)>& action,
                             bool goesOn, bool updateState);

    std::shared_ptr<AddinSession> session_;
    std::shared_ptr<host::Application> gppApp_;
    std::shared_ptr<EventSink> sink_;
    std::vector<std::shared_ptr<clsPresentation>> tracked_;
    std::shared_ptr<clsRuntime> runtime_;
    host::CommandBar cbrToolbar_;
    std::map<QString, host::CommandBarControl> controls_;
    // Slides of a presentation (by full name) that were hidden when its show began: they stay hidden.
    std::map<QString, std::vector<int>> hiddenAtShowBegin_;
    bool saving_ = false;
    // The presentation whose close is being handled: its window is still the host's, but nothing
    // selected in it counts any more.
    std::shared_ptr<host::Presentation> closing_;
};

} // namespace grenlow
