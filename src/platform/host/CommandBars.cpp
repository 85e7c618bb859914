/*
 * Keeps command bars and their controls as state objects held by std::shared_ptr inside one
 * SharedState, with CommandBar, CommandBarControl and CommandBarControls acting as handles onto
 * that state. Every member call on a handle goes through Live, which throws vb::VbError when the
 * handle is empty or its state was killed by Delete, DiscardTemporary or the destruction of the
 * shared state. Controls hold weak links up to their bar and enclosing popup, and bars hold a weak
 * link to the SharedState. Each mutation therefore reports through Changed up to SharedState,
 * which counts changes and calls its one onChange handler. Execute fires handlers for enabled
 * controls whatever their visibility, while Click, Choose and EnterText act like a user and first
 * check that the control can be reached.
 */
#include "platform/host/CommandBars.h"

#include "platform/vb/VbError.h"

#include <algorithm>
#include <functional>

namespace host {
namespace cbr {

// One state per control, shared by every handle to it; it carries the fields of all three control
// types, and the combo box, popup and button-only fields are reached only through Live with a
// required type.
struct ControlState {
    int type = msoControlButton;
    bool builtIn = false;
    bool temporary = false;
    // Turned false by Kill; from then on every Live call on a handle to this control throws.
    bool alive = true;
    QString caption;
    bool enabled = true;
    bool visible = true;
    bool beginGroup = false;
    int helpContextId = 0;
    QString tag;
    QString parameter;
    QString tooltip;
    int state = msoButtonUp;
    int style = msoButtonAutomatic;
    QImage picture;
    QImage mask;
    // combo box
    QStringList list;
    // 1-based position in list, 0 when no entry is selected; AddItem and RemoveItem shift it so
    // that it keeps naming the same entry.
    int listIndex = 0;
    QString text;
    int width = 0;
    // popup
    std::vector<std::shared_ptr<ControlState>> controls;

    std::weak_ptr<BarState> bar;         // the bar the control stands on (also for nested controls)
    std::weak_ptr<ControlState> popup;   // the popup holding it, empty at the top of a bar

    // Cleared by Kill; RaiseClick and RaiseChange call them only when set.
    CommandBarControl::ClickHandler onClick;
    CommandBarControl::ChangeHandler onChange;
};

// One state per bar; only the built-in Menu Bar starts visible, and owner is weak so a bar never
// keeps the SharedState alive.
struct BarState {
    QString name;
    int type = msoBarTypeNormal;
    int position = msoBarFloating;
    bool builtIn = false;
    bool temporary = false;
    bool visible = false;
    bool alive = true;
    std::vector<std::shared_ptr<ControlState>> controls;
    std::weak_ptr<SharedState> owner;
};

// Marks a control and everything below it gone and drops what it holds, handlers included (they
// may keep the add-in's objects alive).
static void Kill(ControlState& c)
{
    // Children are killed before the list is cleared, so handles still held to nested controls
    // also see them as gone.
    c.alive = false;
    c.onClick = nullptr;
    c.onChange = nullptr;
    for (auto& child : c.controls)
        Kill(*child);
    c.controls.clear();
}

static void Kill(BarState& b)
{
    // Kills each top-level control with its subtree, so no control of a deleted bar stays alive.
    b.alive = false;
    for (auto& c : b.controls)
        Kill(*c);
    b.controls.clear();
}

struct SharedState;
void Changed(const BarState& bar);
void Changed(const ControlState& control);

// Owned by CommandBars through shared_; bars own their controls, so the whole tree hangs off this
// object.
struct SharedState {
    std::vector<std::shared_ptr<BarState>> bars;
    QImage clipFace;
    QImage clipMask;
    // Only grows; ChangeCount exposes it so a watcher can tell whether anything changed since its
    // last look.
    std::uint64_t changes = 0;
    std::function<void()> onChange;

    void Changed()
    {
        ++changes;
        if (onChange)
            onChange();
    }

    // Marks every bar and control dead, so handles that outlive the CommandBars fail instead of
    // acting on orphaned state.
    ~SharedState()
    {
        for (auto& b : bars)
            Kill(*b);
    }
};

void Changed(const BarState& bar)
{
    // When the SharedState is already gone the lock fails and the change is not reported.
    if (const auto owner = bar.owner.lock())
        owner->Changed();
}

void Changed(const ControlState& control)
{
    // Nested controls also carry the bar link, so every control reports through its bar whatever
    // its depth.
    if (const auto bar = control.bar.lock())
        Changed(*bar);
}

} // namespace cbr

namespace {

const QString kSource = QStringLiteral("CommandBars");

// Every error raised here carries "CommandBars" as its source.
[[noreturn]] void Throw(std::int32_t number, const QString& description)
{
    throw vb::VbError(number, kSource, description);
}

[[noreturn]] void InvalidArgument(const char* member, const QString& what)
{
    Throw(vb::err::InvalidProcedureCall,
          QStringLiteral("Invalid procedure call or argument: %1 (%2).").arg(QString::fromLatin1(member), what));
}

// Caption matching of Controls("..."): any case, accelerator ampersands ignored.
QString CaptionKey(const QString& caption)
{
    // For example "Sli&de Show" and "slide show" both give the key "slide show".
    QString key = caption;
    key.remove(QLatin1Char('&'));
    return key.toCaseFolded();
}

std::shared_ptr<cbr::ControlState> FindByTag(const std::vector<std::shared_ptr<cbr::ControlState>>& list,
                                             const QString& tag)
{
    // Depth-first, each control checked before its nested controls, so the first match in list
    // order wins; null when no control at any depth carries the tag.
    for (const auto& c : list) {
        if (c->tag == tag)
            return c;
        if (auto inner = FindByTag(c->controls, tag))
            return inner;
    }
    return nullptr;
}

// Removes the temporary bars or controls of `list` and, below the others, their temporary controls.
template <class State>
void DiscardTemporaryIn(std::vector<std::shared_ptr<State>>& list)
{
    // erase returns the next position, so the iterator only advances past kept entries; a
    // temporary entry goes with its whole subtree, a kept one is searched below.
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->temporary) {
            cbr::Kill(**it);
            it = list.erase(it);
        } else {
            DiscardTemporaryIn((*it)->controls);
            ++it;
        }
    }
}

std::shared_ptr<cbr::BarState> MakeBar(const std::shared_ptr<cbr::SharedState>& owner, const QString& name,
                                       int type, int position, bool builtIn, bool temporary, bool visible)
{
    // Appends the bar to the owner's list without reporting a change; CommandBars::Add reports it.
    auto bar = std::make_shared<cbr::BarState>();
    bar->name = name;
    bar->type = type;
    bar->position = position;
    bar->builtIn = builtIn;
    bar->temporary = temporary;
    bar->visible = visible;
    bar->owner = owner;
    owner->bars.push_back(bar);
    return bar;
}

void AddBuiltIn(const std::shared_ptr<cbr::BarState>& bar, int type, const QString& caption)
{
    // Built-in controls are never temporary and sit at the top of the bar; no change is reported.
    auto c = std::make_shared<cbr::ControlState>();
    c->type = type;
    c->builtIn = true;
    c->caption = caption;
    c->bar = bar;
    bar->controls.push_back(c);
}

// Sets one property of a live control and reports the change.
template <typename T, typename V>
void Write(cbr::ControlState& c, T cbr::ControlState::*field, const V& value)
{
    // The caller passes a control already obtained through Live, so the liveness and type checks
    // come before the assignment.
    c.*field = value;
    cbr::Changed(c);
}

} // namespace

// ---------------------------------------------------------------- CommandBarControls

std::vector<std::shared_ptr<cbr::ControlState>>& CommandBarControls::List() const
{
    // With popup_ set this is the popup's collection and bar_ is not consulted; a dead holder
    // throws instead of yielding an empty list.
    if (popup_) {
        if (!popup_->alive)
            Throw(cbrerr::MethodFailed, QStringLiteral("The popup holding these controls was deleted."));
        return popup_->controls;
    }
    if (!bar_)
        Throw(cbrerr::ObjectNotSet, QStringLiteral("Object variable not set (Controls)."));
    if (!bar_->alive)
        Throw(cbrerr::MethodFailed, QStringLiteral("The command bar holding these controls was deleted."));
    return bar_->controls;
}

int CommandBarControls::Count() const
{
    return static_cast<int>(List().size());
}

CommandBarControl CommandBarControls::Item(int index) const
{
    auto& list = List();
    // 1-based: with three controls only 1 to 3 are valid.
    if (index < 1 || index > static_cast<int>(list.size()))
        InvalidArgument("Controls.Item", QStringLiteral("no control at position %1").arg(index));
    return CommandBarControl(list[index - 1]);
}

CommandBarControl CommandBarControls::Item(const QString& caption) const
{
    // Only this list is searched, not nested popups; the first control whose key matches wins.
    const QString key = CaptionKey(caption);
    for (const auto& c : List()) {
        if (CaptionKey(c->caption) == key)
            return CommandBarControl(c);
    }
    InvalidArgument("Controls.Item", QStringLiteral("no control \"%1\"").arg(caption));
}

CommandBarControl CommandBarControls::Add(int type, int before, bool temporary) const
{
    auto& list = List();
    // The type is checked before the position; Before 0 appends, otherwise 1 to count + 1 is
    // allowed, so with two controls Before 1 inserts at the front and Before 3 at the end.
    if (type != msoControlButton && type != msoControlComboBox && type != msoControlPopup)
        InvalidArgument("Controls.Add", QStringLiteral("control type %1 is not supported").arg(type));
    const int count = static_cast<int>(list.size());
    if (before != 0 && (before < 1 || before > count + 1))
        InvalidArgument("Controls.Add", QStringLiteral("Before %1 outside 1 to %2").arg(before).arg(count + 1));

    auto c = std::make_shared<cbr::ControlState>();
    c->type = type;
    c->temporary = temporary;
    // A nested control takes its bar from the popup so that Changed and Exists reach the bar.
    if (popup_) {
        c->bar = popup_->bar;
        c->popup = popup_;
    } else {
        c->bar = bar_;
    }
    if (before == 0)
        list.push_back(c);
    else
        list.insert(list.begin() + (before - 1), c);
    cbr::Changed(*c);
    return CommandBarControl(c);
}

// ---------------------------------------------------------------- CommandBarControl

cbr::ControlState& CommandBarControl::Live(const char* member) const
{
    // An empty handle (ObjectNotSet) and a deleted control (MethodFailed) give different error
    // numbers.
    if (!state_)
        Throw(cbrerr::ObjectNotSet, QStringLiteral("Object variable not set (%1).").arg(QString::fromLatin1(member)));
    if (!Exists())
        Throw(cbrerr::MethodFailed, QStringLiteral("Method '%1' of object 'CommandBarControl' failed: the control was deleted.")
                                   .arg(QString::fromLatin1(member)));
    return *state_;
}

cbr::ControlState& CommandBarControl::Live(const char* member, int requiredType) const
{
    // Liveness is checked first, so a deleted control never reports NotSupported.
    auto& c = Live(member);
    if (c.type != requiredType)
        Throw(cbrerr::NotSupported, QStringLiteral("Object doesn't support this property or method (%1).")
                                        .arg(QString::fromLatin1(member)));
    return c;
}

cbr::ControlState& CommandBarControl::LiveCombo(const char* member) const
{
    return Live(member, msoControlComboBox);
}

bool CommandBarControl::Exists() const
{
    // Never throws; the bar check means a control on a dead bar also counts as gone.
    if (!state_ || !state_->alive)
        return false;
    // A bar that was deleted kills its controls, but stay safe against a dead bar regardless.
    auto bar = state_->bar.lock();
    return bar && bar->alive;
}

int CommandBarControl::Type() const { return Live("Type").type; }
bool CommandBarControl::BuiltIn() const { return Live("BuiltIn").builtIn; }
bool CommandBarControl::Temporary() const { return Live("Temporary").temporary; }

int CommandBarControl::Index() const
{
    auto& c = Live("Index");
    // Live has passed, so the bar is alive and can be dereferenced; the position is searched in
    // the list that holds the control, the popup's or the bar's.
    const auto popup = c.popup.lock();
    const auto bar = c.bar.lock();
    const auto& list = popup ? popup->controls : bar->controls;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == state_)
            return static_cast<int>(i) + 1;
    }
    Throw(cbrerr::MethodFailed, QStringLiteral("Method 'Index' of object 'CommandBarControl' failed."));
}

QString CommandBarControl::Caption() const { return Live("Caption").caption; }
void CommandBarControl::SetCaption(const QString& caption)
{
    Write(Live("Caption"), &cbr::ControlState::caption, caption);
}
bool CommandBarControl::Enabled() const { return Live("Enabled").enabled; }
void CommandBarControl::SetEnabled(bool enabled) { Write(Live("Enabled"), &cbr::ControlState::enabled, enabled); }
bool CommandBarControl::Visible() const { return Live("Visible").visible; }
void CommandBarControl::SetVisible(bool visible) { Write(Live("Visible"), &cbr::ControlState::visible, visible); }
bool CommandBarControl::BeginGroup() const { return Live("BeginGroup").beginGroup; }
void CommandBarControl::SetBeginGroup(bool beginGroup)
{
    Write(Live("BeginGroup"), &cbr::ControlState::beginGroup, beginGroup);
}
int CommandBarControl::HelpContextId() const { return Live("HelpContextId").helpContextId; }
void CommandBarControl::SetHelpContextId(int id)
{
    Write(Live("HelpContextId"), &cbr::ControlState::helpContextId, id);
}
QString CommandBarControl::Tag() const { return Live("Tag").tag; }
void CommandBarControl::SetTag(const QString& tag) { Write(Live("Tag"), &cbr::ControlState::tag, tag); }
QString CommandBarControl::Parameter() const { return Live("Parameter").parameter; }
void CommandBarControl::SetParameter(const QString& parameter)
{
    Write(Live("Parameter"), &cbr::ControlState::parameter, parameter);
}
QString CommandBarControl::TooltipText() const { return Live("TooltipText").tooltip; }
void CommandBarControl::SetTooltipText(const QString& text)
{
    Write(Live("TooltipText"), &cbr::ControlState::tooltip, text);
}

// Only buttons have a state; other types throw NotSupported.
int CommandBarControl::State() const { return Live("State", msoControlButton).state; }

void CommandBarControl::SetState(int state)
{
    auto& c = Live("State", msoControlButton);
    // Only the three button states are accepted, anything else throws before the state changes.
    if (state != msoButtonUp && state != msoButtonDown && state != msoButtonMixed)
        InvalidArgument("State", QString::number(state));
    c.state = state;
    cbr::Changed(c);
}

int CommandBarControl::Style() const
{
    // Buttons and combo boxes have a style; SetStyle stores any value without a range check.
    auto& c = Live("Style");
    if (c.type == msoControlPopup)
        Throw(cbrerr::NotSupported, QStringLiteral("Object doesn't support this property or method (Style)."));
    return c.style;
}

void CommandBarControl::SetStyle(int style)
{
    auto& c = Live("Style");
    if (c.type == msoControlPopup)
        Throw(cbrerr::NotSupported, QStringLiteral("Object doesn't support this property or method (Style)."));
    c.style = style;
    cbr::Changed(c);
}

QImage CommandBarControl::Picture() const { return Live("Picture", msoControlButton).picture; }
void CommandBarControl::SetPicture(const QImage& picture)
{
    Write(Live("Picture", msoControlButton), &cbr::ControlState::picture, picture);
}
QImage CommandBarControl::Mask() const { return Live("Mask", msoControlButton).mask; }
void CommandBarControl::SetMask(const QImage& mask)
{
    Write(Live("Mask", msoControlButton), &cbr::ControlState::mask, mask);
}

// Copies both the face and the mask set by SetClipboardImage; fails when no face is held, while a
// null mask is copied as it is.
void CommandBarControl::PasteFace()
{
    auto& c = Live("PasteFace", msoControlButton);
    const auto bar = c.bar.lock();
    const auto owner = bar ? bar->owner.lock() : nullptr;
    if (!owner || owner->clipFace.isNull())
        Throw(cbrerr::MethodFailed, QStringLiteral("Method 'PasteFace' of object 'CommandBarButton' failed: "
                                              "the clipboard holds no button face."));
    c.picture = owner->clipFace;
    c.mask = owner->clipMask;
    owner->Changed();
}

void CommandBarControl::AddItem(const QString& text, int index)
{
    auto& c = LiveCombo("AddItem");
    const int count = static_cast<int>(c.list.size());
    // Position 0 or count + 1 appends and leaves listIndex alone; for example with three entries
    // position 4 appends.
    if (index == 0 || index == count + 1) {
        c.list.append(text);
        cbr::Changed(c);
        return;
    }
    // Appending was handled above, so only 1 to count pass here.
    if (index < 1 || index > count + 1)
        InvalidArgument("AddItem", QStringLiteral("position %1 outside 1 to %2").arg(index).arg(count + 1));
    // Inserting before the selection moves it: list [a, b, c] with listIndex 2 (b), AddItem "x" at
    // 2 gives [a, x, b, c] and listIndex 3, still b.
    c.list.insert(index - 1, text);
    if (c.listIndex >= index)
        ++c.listIndex;
    cbr::Changed(c);
}

void CommandBarControl::RemoveItem(int index)
{
    auto& c = LiveCombo("RemoveItem");
    if (index < 1 || index > c.list.size())
        InvalidArgument("RemoveItem", QString::number(index));
    // Removing the selected entry clears listIndex to 0 but leaves text as it was; with listIndex
    // 3, removing entry 1 gives listIndex 2.
    c.list.removeAt(index - 1);
    if (c.listIndex == index)
        c.listIndex = 0;
    else if (c.listIndex > index)
        --c.listIndex;
    cbr::Changed(c);
}

void CommandBarControl::Clear()
{
    auto& c = LiveCombo("Clear");
    // Clears the text too, unlike RemoveItem.
    c.list.clear();
    c.listIndex = 0;
    c.text.clear();
    cbr::Changed(c);
}

int CommandBarControl::ListCount() const { return static_cast<int>(LiveCombo("ListCount").list.size()); }

QString CommandBarControl::List(int index) const
{
    auto& c = LiveCombo("List");
    if (index < 1 || index > c.list.size())
        InvalidArgument("List", QString::number(index));
    return c.list.at(index - 1);
}

int CommandBarControl::ListIndex() const { return LiveCombo("ListIndex").listIndex; }

void CommandBarControl::SetListIndex(int index)
{
    auto& c = LiveCombo("ListIndex");
    // 0 is allowed and clears the text; any other index copies that entry into text.
    if (index < 0 || index > c.list.size())
        InvalidArgument("ListIndex", QString::number(index));
    c.listIndex = index;
    c.text = index == 0 ? QString() : c.list.at(index - 1);
    cbr::Changed(c);
}

QString CommandBarControl::Text() const { return LiveCombo("Text").text; }

void CommandBarControl::SetText(const QString& text)
{
    auto& c = LiveCombo("Text");
    c.text = text;
    // QStringList::indexOf finds the first exact, case-sensitive match: list [a, b] with text "b"
    // gives 2, "B" gives 0.
    c.listIndex = static_cast<int>(c.list.indexOf(text)) + 1; // 0 when no entry matches
    cbr::Changed(c);
}

int CommandBarControl::Width() const { return LiveCombo("Width").width; }
void CommandBarControl::SetWidth(int width) { Write(LiveCombo("Width"), &cbr::ControlState::width, width); }

CommandBarControls CommandBarControl::Controls() const
{
    // Only popups have controls; the collection shares ownership of the popup state, and its List
    // checks on each call that the popup is still alive.
    Live("Controls", msoControlPopup);
    CommandBarControls controls;
    controls.popup_ = state_;
    return controls;
}

void CommandBarControl::Delete()
{
    // The control is taken out of the list that holds it and killed with its subtree; every handle
    // to it then fails.
    auto& c = Live("Delete");
    const auto popup = c.popup.lock();
    const auto bar = c.bar.lock();
    auto& list = popup ? popup->controls : bar->controls;
    // Keep the state alive while it is taken out: the list may hold the last owner.
    const auto keep = state_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    cbr::Kill(*keep);
    // The change is reported through the bar the control stood on.
    if (bar)
        cbr::Changed(*bar);
}

void CommandBarControl::OnClick(ClickHandler handler)
{
    // Setting a handler does not count as a change; assigning a new one drops the old one.
    Live("OnClick", msoControlButton).onClick = std::move(handler);
}

void CommandBarControl::OnChange(ChangeHandler handler)
{
    LiveCombo("OnChange").onChange = std::move(handler);
}

void CommandBarControl::RaiseClick()
{
    // A copy: the handler may delete this control (and with it the bound function) while it runs.
    const auto handler = state_->onClick;
    // No liveness check here; Execute, Click and Choose check before calling. cancelDefault starts
    // false and is not read afterwards.
    if (handler) {
        bool cancelDefault = false;
        CommandBarControl self(state_);
        handler(self, cancelDefault);
    }
}

void CommandBarControl::RaiseChange()
{
    const auto handler = state_->onChange;
    if (handler) {
        CommandBarControl self(state_);
        handler(self);
    }
}

// Needs only a live, enabled control: visibility and the enclosing bar are not checked, and a
// popup does nothing. Errors from handlers reach the caller.
void CommandBarControl::Execute()
{
    auto& c = Live("Execute");
    if (!c.enabled)
        Throw(cbrerr::MethodFailed, QStringLiteral("Method 'Execute' of object 'CommandBarControl' failed: the control is disabled."));
    if (c.type == msoControlButton)
        RaiseClick();
    else if (c.type == msoControlComboBox)
        RaiseChange();
}

bool CommandBarControl::UserCanReach() const
{
    // The control must be live, enabled and visible, and so must each enclosing popup up to the
    // top of the bar.
    if (!Exists() || !state_->enabled || !state_->visible)
        return false;
    for (auto p = state_->popup.lock(); p; p = p->popup.lock()) {
        if (!p->alive || !p->enabled || !p->visible)
            return false;
    }
    const auto bar = state_->bar.lock();
    // Context menus show on demand; toolbars and menu bars only while shown.
    return bar->visible || bar->type == msoBarTypePopup;
}

bool CommandBarControl::Click()
{
    // Returns false instead of throwing when the control cannot be reached or is not a button.
    if (!UserCanReach() || state_->type != msoControlButton)
        return false;
    RaiseClick();
    return true;
}

bool CommandBarControl::Choose(int listIndex)
{
    if (!UserCanReach() || state_->type != msoControlComboBox)
        return false;
    // An out-of-range entry returns false without changing anything.
    if (listIndex < 1 || listIndex > state_->list.size())
        return false;
    // The selection is stored and reported before the handler runs, so the handler sees the new
    // value.
    state_->listIndex = listIndex;
    state_->text = state_->list.at(listIndex - 1);
    cbr::Changed(*state_);
    RaiseChange();
    return true;
}

bool CommandBarControl::EnterText(const QString& text)
{
    if (!UserCanReach() || state_->type != msoControlComboBox)
        return false;
    state_->text = text;
    // Same matching as SetText: the first exact match, 0 when none; the handler then runs as in
    // Choose.
    state_->listIndex = static_cast<int>(state_->list.indexOf(text)) + 1;
    cbr::Changed(*state_);
    RaiseChange();
    return true;
}

// ---------------------------------------------------------------- CommandBar

cbr::BarState& CommandBar::Live(const char* member) const
{
    // An empty handle and a deleted bar give different error numbers, as for controls.
    if (!state_)
        Throw(cbrerr::ObjectNotSet, QStringLiteral("Object variable not set (%1).").arg(QString::fromLatin1(member)));
    if (!state_->alive)
        Throw(cbrerr::MethodFailed, QStringLiteral("Method '%1' of object 'CommandBar' failed: the bar was deleted.")
                                   .arg(QString::fromLatin1(member)));
    return *state_;
}

// Never throws, unlike the other members.
bool CommandBar::Exists() const { return state_ && state_->alive; }
QString CommandBar::Name() const { return Live("Name").name; }
int CommandBar::Type() const { return Live("Type").type; }
bool CommandBar::BuiltIn() const { return Live("BuiltIn").builtIn; }
bool CommandBar::Temporary() const { return Live("Temporary").temporary; }
bool CommandBar::Visible() const { return Live("Visible").visible; }
void CommandBar::SetVisible(bool visible)
{
    auto& c = Live("Visible");
    c.visible = visible;
    cbr::Changed(c);
}
int CommandBar::Position() const { return Live("Position").position; }

void CommandBar::SetPosition(int position)
{
    auto& b = Live("Position");
    // Only values from msoBarLeft to msoBarMenuBar are accepted; anything else throws before the
    // position changes.
    if (position < msoBarLeft || position > msoBarMenuBar)
        InvalidArgument("Position", QString::number(position));
    b.position = position;
    cbr::Changed(b);
}

CommandBarControls CommandBar::Controls() const
{
    // The liveness check runs once here; the returned collection keeps the bar and rechecks it in
    // List on each call.
    Live("Controls");
    CommandBarControls controls;
    controls.bar_ = state_;
    return controls;
}

CommandBarControl CommandBar::FindControl(const QString& tag) const
{
    // Searches nested controls too; with no match the handle is empty, so Exists gives false and
    // other members throw ObjectNotSet.
    return CommandBarControl(FindByTag(Live("FindControl").controls, tag));
}

void CommandBar::Delete()
{
    auto& b = Live("Delete");
    // Built-in bars throw; any other bar may be deleted.
    if (b.builtIn)
        Throw(cbrerr::MethodFailed, QStringLiteral("Method 'Delete' of object 'CommandBar' failed: "
                                              "the built-in bar \"%1\" cannot be deleted.").arg(b.name));
    // Held here because the owner's list may hold the last reference to the bar.
    const auto keep = state_;
    const auto owner = b.owner.lock();
    if (owner)
        owner->bars.erase(std::remove(owner->bars.begin(), owner->bars.end(), keep), owner->bars.end());
    cbr::Kill(*keep);
    if (owner)
        owner->Changed();
}

// ---------------------------------------------------------------- CommandBars

QStringList CommandBars::BuiltInBarNames()
{
    return {QStringLiteral("Menu Bar"), QStringLiteral("Shapes"), QStringLiteral("Pictures Context Menu"),
            QStringLiteral("OLE Object")};
}

CommandBars::CommandBars() : CommandBars(BuiltInBarNames()) {}

// Only listed names are built, unknown names are ignored, and Menu Bar always comes first whatever
// the order of the list; building reports no change.
CommandBars::CommandBars(const QStringList& builtInBars) : shared_(std::make_shared<cbr::SharedState>())
{
    if (builtInBars.contains(QStringLiteral("Menu Bar"))) {
        // The menu bar is visible at the top and carries one popup per menu.
        auto menu = MakeBar(shared_, QStringLiteral("Menu Bar"), msoBarTypeMenuBar, msoBarTop, true, false, true);
        for (const char* caption : {"&File", "&Edit", "&View", "&Insert", "F&ormat", "&Tools", "Sli&de Show",
                                    "&Window", "&Help"})
            AddBuiltIn(menu, msoControlPopup, QString::fromLatin1(caption));
    }
    for (const char* name : {"Shapes", "Pictures Context Menu", "OLE Object"}) {
        if (!builtInBars.contains(QString::fromLatin1(name)))
            continue;
        // The three context menus are hidden popup bars with Cut, Copy and Paste buttons.
        auto bar = MakeBar(shared_, QString::fromLatin1(name), msoBarTypePopup, msoBarPopup, true, false, false);
        for (const char* caption : {"Cu&t", "&Copy", "&Paste"})
            AddBuiltIn(bar, msoControlButton, QString::fromLatin1(caption));
    }
}

int CommandBars::Count() const { return static_cast<int>(shared_->bars.size()); }

CommandBar CommandBars::Item(int index) const
{
    // 1-based over all bars in creation order, built-in ones first.
    if (index < 1 || index > Count())
        InvalidArgument("CommandBars.Item", QStringLiteral("no bar at position %1").arg(index));
    return CommandBar(shared_->bars[index - 1]);
}

CommandBar CommandBars::Item(const QString& name) const
{
    for (const auto& b : shared_->bars) {
        // Bar names compare case-insensitively, but unlike control captions ampersands are not
        // removed.
        if (b->name.compare(name, Qt::CaseInsensitive) == 0)
            return CommandBar(b);
    }
    InvalidArgument("CommandBars.Item", QStringLiteral("no command bar \"%1\"").arg(name));
}

bool CommandBars::Contains(const QString& name) const
{
    return std::any_of(shared_->bars.begin(), shared_->bars.end(),
                       [&](const auto& b) { return b->name.compare(name, Qt::CaseInsensitive) == 0; });
}

CommandBar CommandBars::Add(const QString& name, int position, bool temporary)
{
    // Names made only of whitespace, names already in use (in any case) and positions out of range
    // throw; new bars are normal, hidden and not built-in.
    if (name.trimmed().isEmpty())
        InvalidArgument("CommandBars.Add", QStringLiteral("a bar needs a name"));
    if (Contains(name))
        InvalidArgument("CommandBars.Add", QStringLiteral("a command bar \"%1\" exists already").arg(name));
    if (position < msoBarLeft || position > msoBarMenuBar)
        InvalidArgument("CommandBars.Add", QStringLiteral("position %1").arg(position));
    CommandBar bar(MakeBar(shared_, name, msoBarTypeNormal, position, false, temporary, false));
    shared_->Changed();
    return bar;
}

CommandBarControl CommandBars::FindControl(const QString& tag) const
{
    // Bars are searched in order and the first match wins; with none the handle is empty.
    for (const auto& b : shared_->bars) {
        if (auto c = FindByTag(b->controls, tag))
            return CommandBarControl(c);
    }
    return CommandBarControl();
}

void CommandBars::DiscardTemporary()
{
    // Temporary bars go whole, and temporary controls at any depth go from the bars that stay; one
    // change is reported even when nothing was removed.
    DiscardTemporaryIn(shared_->bars);
    shared_->Changed();
}

std::uint64_t CommandBars::ChangeCount() const { return shared_->changes; }

// Holds a single handler, replaced on each call and run synchronously by every Changed.
void CommandBars::OnChange(std::function<void()> handler) { shared_->onChange = std::move(handler); }

// The address of the shared state: two handles to the same control give the same Id, an empty
// handle gives null.
const void* CommandBarControl::Id() const { return state_.get(); }
const void* CommandBar::Id() const { return state_.get(); }

void CommandBars::SetClipboardImage(const QImage& face, const QImage& mask)
{
    // Storing a face reports no change; PasteFace reads these images.
    shared_->clipFace = face;
    shared_->clipMask = mask;
}

QImage CommandBars::ClipboardImage() const { return shared_->clipFace; }
QImage CommandBars::ClipboardMask() const { return shared_->clipMask; }

void CommandBars::ClearClipboard()
{
    // Afterwards PasteFace fails until a new face is set.
    shared_->clipFace = QImage();
    shared_->clipMask = QImage();
}

} // namespace host
