#pragma once
// The host's command bars: an in-memory tree of bars and controls shaped like the Office command
// bar object model (CommandBars, CommandBar, CommandBarControls, CommandBarControl).
//
// Handles are light objects that share the state of their bar or control. Deleting a bar or a
// control marks its state (and everything below it) dead; every member of a handle to dead state
// throws vb::VbError instead of touching freed memory. An empty handle (the VB "Nothing") throws
// error 91 on every member.
//
// Finding the add-in's controls: the add-in keeps each control's own name ("cmbRefreshDataNow",
// "cbrShapesPopupClockProperties", ...) in the control's `Tag`; `CommandBars::FindControl(tag)` finds
// it on any bar, at any depth. Controls can also be reached by caption through
// `Controls().Item("&Window")` (case and the accelerator "&" are ignored when matching).
//
// Events: the add-in binds one handler per event to a control (`OnClick` for buttons, `OnChange` for
// combo boxes); binding again replaces the handler, binding an empty function unbinds it, deleting
// the control drops it. Code raises the event through `Execute()`; the user side (tests, the front
// end) clicks through `Click()` and changes a combo box through `Choose()` or `EnterText()`, which act
// only on controls the user could reach (alive, visible and enabled, inside enabled popups, on a
// shown toolbar or a context menu). Setting `ListIndex` or `Text` from code raises no event.
//
// Button faces: `Picture`/`Mask` hold QImages. `PasteFace` takes the face and mask from the command
// bars' own clipboard (`SetClipboardImage`), never from the user's clipboard. The clipboard belongs
// to the CommandBars object rather than to the process, so an add-in library that carries its own
// copy of this code still shares it with the host.
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace host {

// Control types (MsoControlType).
constexpr int msoControlButton = 1;
constexpr int msoControlComboBox = 4;
constexpr int msoControlPopup = 10;

// Bar positions (MsoBarPosition).
constexpr int msoBarLeft = 0;
constexpr int msoBarTop = 1;
constexpr int msoBarRight = 2;
constexpr int msoBarBottom = 3;
constexpr int msoBarFloating = 4;
constexpr int msoBarPopup = 5;
constexpr int msoBarMenuBar = 6;

// Bar types (MsoBarType).
constexpr int msoBarTypeNormal = 0;
constexpr int msoBarTypeMenuBar = 1;
constexpr int msoBarTypePopup = 2;

// Button states (MsoButtonState).
constexpr int msoButtonUp = 0;
constexpr int msoButtonDown = -1;
constexpr int msoButtonMixed = 2;

// Button styles (MsoButtonStyle).
constexpr int msoButtonAutomatic = 0;
constexpr int msoButtonIcon = 1;
constexpr int msoButtonCaption = 2;
constexpr int msoButtonIconAndCaption = 3;

// Error numbers of the command bars (outside the own range).
namespace cbrerr {
constexpr std::int32_t ObjectNotSet = 91;          // empty handle
constexpr std::int32_t NotSupported = 438;         // member the control type does not have
// "Method ... failed" (E_FAIL): the bar or control is gone, or the call is refused (disabled
// control, built-in bar, empty clipboard).
constexpr std::int32_t MethodFailed = static_cast<std::int32_t>(0x80004005u);
} // namespace cbrerr

namespace cbr {
struct BarState;
struct ControlState;
struct SharedState;
} // namespace cbr

class CommandBarControl;
class CommandBarControls;

// The controls of a bar or of a popup. Indexes run from 1.
class CommandBarControls {
public:
    CommandBarControls() = default;

    int Count() const;
    // The control at a position (1..Count); throws error 5 outside.
    CommandBarControl Item(int index) const;
    // The first control whose caption matches (any case, "&" ignored); throws error 5 when none does.
    CommandBarControl Item(const QString& caption) const;
    // Adds a control of type msoControlButton, msoControlComboBox or msoControlPopup, at the end
    // (before = 0) or in front of the control at position `before` (1..Count+1). A temporary control
    // goes with the host's run (CommandBars::DiscardTemporary). Throws error 5 for another type or
    // position.
    CommandBarControl Add(int type = msoControlButton, int before = 0, bool temporary = false) const;

private:
    friend class CommandBar;
    friend class CommandBarControl;
    std::shared_ptr<cbr::BarState> bar_;         // the bar whose controls these are, or
    std::shared_ptr<cbr::ControlState> popup_;   // the popup whose controls these are
    std::vector<std::shared_ptr<cbr::ControlState>>& List() const;
};

class CommandBarControl {
public:
    using ClickHandler = std::function<void(CommandBarControl& ctrl, bool& cancelDefault)>;
    using ChangeHandler = std::function<void(CommandBarControl& ctrl)>;

    CommandBarControl() = default;

    // True for an empty handle (no control was ever assigned).
    bool IsNothing() const { return !state_; }
    // False once the control, a popup holding it or its bar was deleted (no throw).
    bool Exists() const;
    // The same control.
    friend bool operator==(const CommandBarControl& a, const CommandBarControl& b) { return a.state_ == b.state_; }
    // Identity of the control (null for an empty handle), for a view that mirrors the tree.
    const void* Id() const;

    int Type() const;
    bool BuiltIn() const;
    bool Temporary() const;
    // Position in its bar or popup, from 1.
    int Index() const;

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    bool BeginGroup() const;
    void SetBeginGroup(bool beginGroup);
    int HelpContextId() const;
    void SetHelpContextId(int id);
    QString Tag() const;
    void SetTag(const QString& tag);
    QString Parameter() const;
    void SetParameter(const QString& parameter);
    QString TooltipText() const;
    void SetTooltipText(const QString& text);

    // Buttons only: msoButtonUp, msoButtonDown, msoButtonMixed (other values: error 5).
    int State() const;
    void SetState(int state);
    // Buttons and combo boxes.
    int Style() const;
    void SetStyle(int style);

    // Button faces (buttons only).
    QImage Picture() const;
    void SetPicture(const QImage& picture);
    QImage Mask() const;
    void SetMask(const QImage& mask);
    // Face and mask from the command bars' clipboard; throws when it holds no face.
    void PasteFace();

    // Combo boxes only. List positions run from 1; ListIndex 0 means no entry chosen.
    void AddItem(const QString& text, int index = 0);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const;
    QString List(int index) const;
    int ListIndex() const;
    void SetListIndex(int index);
    QString Text() const;
    void SetText(const QString& text);
    int Width() const;
    void SetWidth(int width);

    // Popups only.
    CommandBarControls Controls() const;

    // Removes the control (and whatever a popup holds) for good; all its handles go dead.
    void Delete();

    // Event binding (see the header comment).
    void OnClick(ClickHandler handler);
    void OnChange(ChangeHandler handler);

    // Raises the control's event from code: Click for a button, Change for a combo box, nothing for a
    // popup. Throws when the control is disabled. Exceptions of the handler pass through.
    void Execute();

    // The user's side. Each returns true when the event was raised; false (and nothing changes) when
    // the user could not reach the control or it is of another type.
    bool Click();
    bool Choose(int listIndex);
    bool EnterText(const QString& text);

private:
    friend class CommandBarControls;
    friend class CommandBar;
    friend class CommandBars;
    explicit CommandBarControl(std::shared_ptr<cbr::ControlState> state) : state_(std::move(state)) {}
    cbr::ControlState& Live(const char* member) const;
    cbr::ControlState& Live(const char* member, int requiredType) const;
    cbr::ControlState& LiveCombo(const char* member) const;
    bool UserCanReach() const;
    void RaiseClick();
    void RaiseChange();

    std::shared_ptr<cbr::ControlState> state_;
};

class CommandBar {
public:
    CommandBar() = default;

    bool IsNothing() const { return !state_; }
    bool Exists() const;
    friend bool operator==(const CommandBar& a, const CommandBar& b) { return a.state_ == b.state_; }
    const void* Id() const;

    QString Name() const;
    int Type() const;
    bool BuiltIn() const;
    bool Temporary() const;
    bool Visible() const;
    void SetVisible(bool visible);
    int Position() const;
    void SetPosition(int position);
    CommandBarControls Controls() const;
    // The first control with this tag on the bar, at any depth; an empty handle when none has it.
    CommandBarControl FindControl(const QString& tag) const;
    // Removes a bar the add-in added, with all its controls; built-in bars cannot be deleted.
    void Delete();

private:
    friend class CommandBars;
    explicit CommandBar(std::shared_ptr<cbr::BarState> state) : state_(std::move(state)) {}
    cbr::BarState& Live(const char* member) const;

    std::shared_ptr<cbr::BarState> state_;
};

class CommandBars {
public:
    // The host's built-in bars: "Menu Bar" (the main menu, "&Window" at position 8 among the menus),
    // and the context menus "Shapes", "Pictures Context Menu" and "OLE Object".
    CommandBars();
    // Only the named built-in bars (unknown names are ignored), for a host that lacks some of them.
    explicit CommandBars(const QStringList& builtInBars);
    // One host, one set of bars: the bars go (and every handle goes dead) with this object.
    CommandBars(const CommandBars&) = delete;
    CommandBars& operator=(const CommandBars&) = delete;
    static QStringList BuiltInBarNames();

    int Count() const;
    // By position (1..Count) or by name (any case); both throw error 5 when there is no such bar.
    CommandBar Item(int index) const;
    CommandBar Item(const QString& name) const;
    bool Contains(const QString& name) const;
    // Adds a toolbar (type msoBarTypeNormal, hidden). Throws when the name is empty or taken.
    CommandBar Add(const QString& name, int position = msoBarFloating, bool temporary = false);
    // The first control with this tag on any bar, at any depth; an empty handle when none has it.
    CommandBarControl FindControl(const QString& tag) const;

    // The end of the host's run for the bars: every temporary bar and control goes.
    void DiscardTemporary();

    // Every change to a bar or a control (added, deleted, a property set, a combo box chosen) counts
    // one and calls the handler, so that a window showing the bars can follow the tree. The handler
    // runs in the middle of the add-in's code: it should only note that the view is out of date.
    std::uint64_t ChangeCount() const;
    void OnChange(std::function<void()> handler);

    // The command bars' own clipboard for button faces (see the header comment).
    void SetClipboardImage(const QImage& face, const QImage& mask = QImage());
    QImage ClipboardImage() const;
    QImage ClipboardMask() const;
    void ClearClipboard();

private:
    std::shared_ptr<cbr::SharedState> shared_;
};

} // namespace host
