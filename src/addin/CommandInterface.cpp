/*
 * Runs the add-in's start-up and shut-down against the host application and keeps the command bar
 * controls by name. InitHandler subscribes an EventSink that holds only a weak pointer to this
 * object, installs a DoEvents hook for database waits, checks the installation and then builds the
 * bars. UnInitHandler deletes the toolbar and the controls in ControlNames order, unsubscribes and
 * removes the hook, whereas the destructor only detaches the click and change handlers. The object
 * must be owned by a shared_ptr before InitHandler runs; otherwise weak_from_this is empty and
 * every host event is dropped.
 */
#include "addin/CommandInterface.h"

#include "addin/AddinState.h"
#include "addin/InstallationCheck.h"
#include "connections/DoEvents.h"
#include "connections/modPaths.h"
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "platform/host/Application.h"
#include "platform/vb/Steps.h"
#include "services/AddinSession.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");
} // namespace

// Forwards the host's application events to the command interface while it lives, and keeps it
// alive while one of its handlers runs.
class CommandInterface::EventSink : public host::ApplicationEvents {
public:
    explicit EventSink(std::weak_ptr<CommandInterface> owner) : owner_(std::move(owner)) {}

    using Pres = std::shared_ptr<host::Presentation>;
    using Show = std::shared_ptr<host::SlideShowWindow>;
    using A = CommandInterface;

    void NewPresentation(const Pres& p) override { Forward(&A::gppApp_NewPresentation, p); }
    void PresentationOpen(const Pres& p) override { Forward(&A::gppApp_PresentationOpen, p); }
    void PresentationClose(const Pres& p) override { Forward(&A::gppApp_PresentationClose, p); }
    void PresentationSave(const Pres& p) override { Forward(&A::gppApp_PresentationSave, p); }
    void PresentationPrint(const Pres& p) override { Forward(&A::gppApp_PresentationPrint, p); }
    void SlideShowBegin(const Show& w) override { Forward(&A::gppApp_SlideShowBegin, w); }
    void SlideShowNextSlide(const Show& w) override { Forward(&A::gppApp_SlideShowNextSlide, w); }
    void SlideShowEnd(const Pres& p) override { Forward(&A::gppApp_SlideShowEnd, p); }
    void WindowActivate(const Pres& p, const std::shared_ptr<host::DocumentWindow>& w) override
    {
        Forward(&A::gppApp_WindowActivate, p, w);
    }
    void WindowSelectionChange(const std::shared_ptr<host::Selection>& s) override
    {
        Forward(&A::gppApp_WindowSelectionChange, s);
    }

private:
    template <class Handler, class... Args>
    void Forward(Handler handler, const Args&... args)
    {
        // An expired owner drops the event silently.
        if (auto a = owner_.lock())
            ((*a).*handler)(args...);
    }

    std::weak_ptr<CommandInterface> owner_;
};

// A null session is replaced by a new AddinSession of this object's own.
CommandInterface::CommandInterface(std::shared_ptr<AddinSession> session)
    : session_(session ? std::move(session) : std::make_shared<AddinSession>())
{
}

CommandInterface::~CommandInterface()
{
    vb::Steps s;
    // Unsubscribing comes first, so no host event reaches the object while it is being taken
    // apart.
    EndSubscription();
    // Releasing the event-bound references: clicks on controls left in the host's bars no longer
    // reach this object.
    for (auto& [name, control] : controls_) {
        s([&] {
            // Controls the host no longer has are skipped; only buttons and combo boxes carry
            // handlers to clear.
            if (!control.Exists())
                return;
            if (control.Type() == host::msoControlButton)
                control.OnClick({});
            else if (control.Type() == host::msoControlComboBox)
                control.OnChange({});
        });
    }
    controls_.clear();
    cbrToolbar_ = host::CommandBar();
    tracked_.clear();
    runtime_.reset();
}

void CommandInterface::EndSubscription()
{
    vb::Steps s;
    s([&] {
        if (gppApp_ && sink_)
            gppApp_->Unsubscribe(sink_);
    });
    gppApp_.reset();
    sink_.reset();
}

host::Application& CommandInterface::Host() const
{
    // Throws both before InitHandler and after EndSubscription, since gppApp_ is empty in both
    // cases.
    if (!gppApp_)
        throw vb::ObjectVariableNotSetError(Source);
    return *gppApp_;
}

void CommandInterface::InitHandler(std::shared_ptr<host::Application> app)
{
    vb::Steps s;
    DebugLog(DebugInformation, Source, QStringLiteral("InitHandler"));
    s([&] {
        if (!app)
            throw vb::ObjectVariableNotSetError(Source);
        // Calling InitHandler again replaces the earlier subscription, so at most one sink is
        // subscribed.
        if (gppApp_ && sink_)
            gppApp_->Unsubscribe(sink_);
        gppApp_ = app;
        sink_ = std::make_shared<EventSink>(weak_from_this());
        gppApp_->Subscribe(sink_);
    });
    tracked_.clear();
    // Database waits of the connections let host events run through the host's own pump.
    s([&] {
        std::weak_ptr<host::Application> weakApp = app;
        // The hook holds the host weakly, so it never keeps the host alive; UnInitHandler later
        // installs an empty hook.
        SetDoEventsHook([weakApp] {
            if (auto a = weakApp.lock())
                a->DoEvents();
        });
    });

    // When the installation check fails, no bars are built, the display type is not set and no
    // events are pumped.
    if (!s.If([&] {
            if (!app)
                return false;
            // Failed from the start of the check until it passes.
            session_->StartupFailure = true;
            session_->StartupFailure = !InstallationOK(*app);
            return !session_->StartupFailure;
        }))
        return;

    DebugLog(DebugInformation, Source, QStringLiteral("Opening menu"));
    s([&] { session_->HideUserInterfaceValue = InfoSetting(QStringLiteral("HideUserInterface")); });
    // Any value other than exactly "1", including the empty value of an absent setting, builds the
    // bars.
    if (session_->HideUserInterfaceValue != QStringLiteral("1"))
        BuildCommandBars();
    session_->CurrentDisplayType = DisplayType::Value;
    s([&] { Host().DoEvents(); });
}

void CommandInterface::UnInitHandler()
{
    vb::Steps s;
    DebugLog(DebugInformation, Source, QStringLiteral("UnInitHandler"));
    s([&] { cbrToolbar_.Delete(); });
    for (const QString& name : ControlNames()) {
        s([&] {
            // A name that was never remembered gives an empty handle, and only a control that
            // still exists is deleted, through a copy because the handle is const.
            const host::CommandBarControl control = Control(name);
            if (control.Exists())
                host::CommandBarControl(control).Delete();
        });
    }
    EndSubscription();
    tracked_.clear();
    s([] { SetDoEventsHook({}); });
    // Only a workbook service that the add-in itself started is shut down; nothing is probed or
    // started here.
    s([] {
        if (ExcelInstance())
            ExcelStatus(false, true);
    });
}

host::CommandBarControl CommandInterface::Control(const QString& name) const
{
    const auto it = controls_.find(name);
    return it == controls_.end() ? host::CommandBarControl() : it->second;
}

std::shared_ptr<clsPresentation> CommandInterface::ActiveEntry() const
{
    vb::Steps s;
    // Looping over a copy keeps host calls that add or remove entries of tracked_ from disturbing
    // the loop.
    const auto snapshot = tracked_;
    for (const auto& entry : snapshot) {
        if (s.If([&] { return SamePresentation(entry->ActivePresentation(), Host().ActivePresentation()); }))
            return entry;
    }
    return nullptr;
}

bool CommandInterface::Hidden() const { return session_->HideUserInterfaceValue == QStringLiteral("1"); }

void CommandInterface::SetOn(const QString& name, bool enabled) const
{
    vb::Steps s;
    s([&] {
        host::CommandBarControl control = Control(name);
        control.SetEnabled(enabled);
    });
}

void CommandInterface::CopyState(const QString& target, const QString& source) const
{
    vb::Steps s;
    s([&] {
        host::CommandBarControl control = Control(target);
        // When the source control is missing, reading its Enabled fails, the step is skipped and
        // the target keeps its state.
        control.SetEnabled(Control(source).Enabled());
    });
}

} // namespace grenlow
