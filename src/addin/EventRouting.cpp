// The host's application events: tracking created, opened and closed presentations, preparing every
// save, starting and ending the slide-show runtime, and keeping the command state in step.
#include "addin/CommandInterface.h"

#include "addin/AddinState.h"
#include "model/Neighbours.h"
#include "model/clsPresentation.h"
#include "model/modShapeFunctions.h"
#include "platform/host/Application.h"
#include "platform/shell/MessageBox.h"
#include "platform/vb/ScopeGuard.h"
#include "platform/vb/Steps.h"
#include "services/AddinSession.h"
#include "services/ReleaseLate.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"
#include "services/modVersionSpecific.h"

#include <algorithm>

namespace grenlow {

namespace {
const QString Source = QStringLiteral("Application");

void Trace(int level, const QString& text) { DebugLog(level, Source, text); }

// The error-log line of a handler that logs instead of raising.
void LogHandlerError(const vb::VbError& e) { LogError(vb::LogText(e.Description(), e.Number(), e.Source())); }
} // namespace

void CommandInterface::gppApp_NewPresentation(const std::shared_ptr<host::Presentation>& pres)
{
    vb::Steps logged(LogHandlerError);
    logged([&] {
        Trace(DebugEvent, QStringLiteral("gppApp_NewPresentation"));
        Host().DoEvents();
        if (session_->CreatingOfflineCopy) {
            Trace(DebugInformation, QStringLiteral("New presentation due to offline generation"));
            return;
        }
        auto entry = std::make_shared<clsPresentation>(session_);
        entry->SetActivePresentation(pres);
        if (Host().Presentations()->Count() == 1)
            tracked_.clear();
        tracked_.push_back(entry);
        SetControlsPresentation();
    });
}

void CommandInterface::gppApp_PresentationOpen(const std::shared_ptr<host::Presentation>& pres)
{
    std::shared_ptr<clsPresentation> entry;
    try {
        Trace(DebugEvent, QStringLiteral("gppApp_PresentationOpen:") + pres->FullName());
        Host().DoEvents();
        entry = std::make_shared<clsPresentation>(session_);
        entry->ShowProgressMeter = true;
        entry->SetActivePresentation(pres);
        tracked_.push_back(entry);
        SetControlsPresentation();
        pres->SetSaved(true);
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        vb::Steps s;
        s([&] { pres->SetSaved(true); });
        entry.reset();
        throw e;
    }
}

void CommandInterface::gppApp_PresentationClose(const std::shared_ptr<host::Presentation>& pres)
{
    vb::Steps s;
    Trace(DebugEvent, QStringLiteral("gppApp_PresentationClose"));
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
        const auto entry = tracked_[i];
        if (s.If([&] { return SamePresentation(entry->ActivePresentation(), pres); })) {
            s([&] { Trace(DebugEvent, QStringLiteral("gppApp_PresentationClose:") + pres->FullName()); });
            const auto it = std::find(tracked_.begin(), tracked_.end(), entry);
            if (it != tracked_.end())
                tracked_.erase(it);
            break;
        }
    }
    // The host still holds the closing presentation's window: its selection switches nothing on.
    const vb::ScopedValue<std::shared_ptr<host::Presentation>> closing(closing_, pres);
    SetControlsPresentation();
}

void CommandInterface::gppApp_PresentationSave(const std::shared_ptr<host::Presentation>& pres)
{
    Trace(DebugEvent, QStringLiteral("gppApp_PresentationSave"));
    // The handler's own save must not run the handler again.
    if (session_->CreatingOfflineCopy || session_->MarkingSaved || saving_)
        return;
    const auto snapshot = tracked_;
    for (const auto& entry : snapshot) {
        if (!SamePresentation(entry->ActivePresentation(), pres))
            continue;
        Trace(DebugEvent, QStringLiteral("gppApp_PresentationSave:") + pres->FullName());
        entry->SetDisplayType();
        {
            // The blanks and hidden shapes go into the file only: once written (or when the write
            // fails) the host puts the values back, and the refill finds little left to do.
            host::TemporaryChanges temporary(*pres);
            entry->PrepareSave();
            vb::ScopedFlag guard(saving_);
            pres->Save();
        }
        entry->FillValues(false);
        pres->SetSaved(true);
        return;
    }
}

void CommandInterface::gppApp_PresentationPrint(const std::shared_ptr<host::Presentation>& pres)
{
    vb::Steps s;
    if (!s.If([&] { return PowerPointMajorVersion(Host()) >= 10; }))
        return;
    // Hosts before 2002 have no alert level; the member is only reached from 2002 on.
    s([&] { Host().SetDisplayAlerts(host::ppAlertsAll); });
}

void CommandInterface::gppApp_SlideShowBegin(const std::shared_ptr<host::SlideShowWindow>& window)
{
    vb::Steps logged(LogHandlerError);
    logged([&] {
        session_->NoteShowBegin();
        Trace(DebugEvent, QStringLiteral("gppApp_SlideShowBegin"));
        session_->InSlideShow = true;
        const auto pres = window->Presentation();
        if (!HasVersionTag(pres)) {
            Trace(DebugVariable, QStringLiteral("PresentationGrenlowEnabled:0"));
            return;
        }
        Trace(DebugVariable, QStringLiteral("PresentationGrenlowEnabled:-1"));

        // The slides the author hid stay hidden after the show.
        {
            vb::Steps s;
            std::vector<int> hidden;
            s([&] {
                const auto slides = pres->Slides();
                for (int i = 1; i <= slides->Count(); ++i)
                    if (slides->Item(i)->SlideShowTransition()->Hidden())
                        hidden.push_back(i);
                hiddenAtShowBegin_[pres->FullName()] = hidden;
            });
        }

        if (session_->JustConnected) {
            session_->JustConnected = false;
            Host().DoEvents();
        }
        if (pres->SlideShowSettings()->ShowType() == host::ppShowTypeKiosk)
            window->View()->SetPointerType(host::ppSlideShowPointerAlwaysHidden);
        session_->SavedAtShowBegin = pres->Saved();
        ReleaseLate(std::move(runtime_));
        runtime_ = Neighbours::NewRuntime(session_);
        const auto runtime = runtime_;
        if (!runtime) {
            Trace(DebugInformation, QStringLiteral("The slide-show runtime is not available."));
            return;
        }
        if (InfoSetting(QStringLiteral("HideProgressMeterOpen")) != QStringLiteral("1"))
            runtime->ShowProgressMeter = true;
        runtime->SetActivePresentation(pres);
        // The build lets pending events run: a show that ended meanwhile gets no timers.
        if (runtime_ != runtime)
            return;
        runtime->StartTimers();
    });
}

void CommandInterface::gppApp_SlideShowNextSlide(const std::shared_ptr<host::SlideShowWindow>& window)
{
    vb::Steps logged(LogHandlerError);
    logged([&] {
        Trace(DebugEvent, QStringLiteral("gppApp_SlideShowNextSlide"));
        if (const auto runtime = runtime_)
            runtime->SlideShowNextSlide(window);
    });
}

void CommandInterface::gppApp_SlideShowEnd(const std::shared_ptr<host::Presentation>& pres)
{
    vb::Steps s;
    Trace(DebugEvent, QStringLiteral("gppApp_SlideShowEnd"));
    session_->InSlideShow = false;
    if (s.If([&] { return HasVersionTag(pres); })) {
        s([&] { Trace(DebugEvent, QStringLiteral("DisplayTypeModified:") + pres->FullName()); });
        std::vector<int> keepHidden;
        s([&] {
            const auto it = hiddenAtShowBegin_.find(pres->FullName());
            if (it != hiddenAtShowBegin_.end()) {
                keepHidden = it->second;
                hiddenAtShowBegin_.erase(it);
            }
        });
        // Every slide ends the show as it began: the author's hidden slides hidden (whatever the show
        // did to them), the others shown again.
        int count = 0;
        s([&] { count = pres->Slides()->Count(); });
        for (int i = 1; i <= count; ++i) {
            const bool hidden = std::find(keepHidden.begin(), keepHidden.end(), i) != keepHidden.end();
            s([&] { pres->Slides()->Item(i)->SlideShowTransition()->SetHidden(hidden); });
        }
        s([&] {
            if (!runtime_)
                throw vb::ObjectVariableNotSetError(Source);
            const auto runtime = runtime_;
            runtime->UnSetLinkedObjects();
        });
        s([&] { pres->SetSaved(session_->SavedAtShowBegin); });
    }
    // The show can end inside one of the runtime's own ticks (or its build): the runtime goes once
    // the current event has been handled, never under its own code.
    ReleaseLate(std::move(runtime_));
    if (!session_->ErrorsLoggedDuringShow())
        return;
    if (InfoSetting(QStringLiteral("HideMsgBoxErrorsDuringPresentation")) == QStringLiteral("1"))
        return;
    int answer = shell::vbNo;
    s([&] {
        answer = shell::MsgBox(
            QStringLiteral("There were errors encountered during the presentation. Do you want to open the log file?"),
            shell::vbYesNo | shell::vbExclamation, ProductTitle());
    });
    if (answer == shell::vbYes)
        s([] { ShowErrorLog(); });
}

void CommandInterface::gppApp_WindowActivate(const std::shared_ptr<host::Presentation>& pres,
                                        const std::shared_ptr<host::DocumentWindow>& window)
{
    SetControlsPresentation();
}

} // namespace grenlow
