#include "runtime/frmProgressMeter.h"

#include "connections/DoEvents.h"
#include "platform/host/Application.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/Settings.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/Globals.h"
#include "services/Product.h"
#include "services/modGlobalFunctions.h"

#include <QEventLoop>
#include <QFile>
#include <QCoreApplication>
#include <QTimer>

namespace grenlow {

namespace {
std::function<void(frmProgressMeterWindow&)>& ModalRunner()
{
    static std::function<void(frmProgressMeterWindow&)> runner;
    return runner;
}

void ClearOfflineState()
{
    CreatingOfflineCopy = false;
    SourcePresentationName.clear();
}
} // namespace

frmProgressMeterWindow::frmProgressMeterWindow()
    : MeterWindow(QStringLiteral("frmProgressMeter"), 195, 1485, false)
{
    tmrAction_ = new RuntimeTimer(this, QStringLiteral("tmrAction"), 50, false);
    tmrAction_->OnTick([this] { RunJob(); });
}

frmProgressMeterWindow::~frmProgressMeterWindow() { Unload(); }

void frmProgressMeterWindow::SetModalRunner(std::function<void(frmProgressMeterWindow&)> runner)
{
    ModalRunner() = std::move(runner);
}

void frmProgressMeterWindow::Unload()
{
    vb::Steps s;
    s([&] { tmrAction_->SetEnabled(false); });
    s([&] { SetRemainingTimerEnabled(false); });
    s([&] { hide(); });
}

void frmProgressMeterWindow::SetActivePresentation(std::shared_ptr<host::Presentation> presentation)
{
    std::int32_t steps = 0;
    try {
        source_ = presentation;
        runtime_ = std::make_shared<clsRuntimeImpl>();
        runtime_->SetActivePresentation(presentation);
        DoEvents();
        CreatingOfflineCopy = true;
        SourcePresentationName = presentation->FullName();
        const std::int32_t slides = runtime_->SlideCount(true);
        runtime_.reset();
        SetTitle(QStringLiteral("Creating off-line presentation..."));
        SetStatusText(QStringLiteral("Opening new presentation"));
        steps = slides + 2;
        SetSteps(steps);
        tmrAction_->SetInterval(100);
        tmrAction_->SetEnabled(true);
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        runtime_.reset();
        Unload();
        ClearOfflineState();
        throw e;
    }
    if (steps > 4) {
        ShowModal();
        return;
    }
    try {
        self_ = shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        // Not held by a shared pointer: its owner keeps it.
    }
}

void frmProgressMeterWindow::ReleaseSelf()
{
    // Released once the current tick has returned, never inside it. The queued call owns nothing:
    // if the application ends before it runs, the window is simply left to the process exit
    // (destroying a widget while Qt clears its posted events would deadlock).
    if (self_ && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [raw = this] { auto keep = std::move(raw->self_); });
    else
        self_.reset();
}

void frmProgressMeterWindow::ShowModal()
{
    if (ModalRunner()) {
        ModalRunner()(*this);
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    while (isVisible() && !jobDone_)
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void frmProgressMeterWindow::RunJob()
{
    // The timer stays on while the job runs; its later ticks find the job started and do nothing.
    if (jobStarted_)
        return;
    jobStarted_ = true;
    try {
        const QString tempFile = TempFileName(QString());
        if (tempFile.isEmpty())
            throw vb::VbError(vb::err::PathNotFound, QStringLiteral("TempFileName"),
                              QStringLiteral("No temporary file could be created."));
        const QString tempName = tempFile.left(tempFile.size() - 4);
        Start();
        // The host writes the copy as the temporary name with the extension ".ppt".
        source_->SaveCopyAs(tempName, host::ppSaveAsDefault, host::msoTriStateMixed);
        copyFileName_ = tempName + QStringLiteral(".ppt");
        if (!QFile::exists(copyFileName_) && QFile::exists(tempName + QStringLiteral(".pptx")))
            copyFileName_ = tempName + QStringLiteral(".pptx");
        SetNewStepValue(StepValue() + 1);
        DoEvents();
        copy_ = source_->Application()->Presentations()->Open(copyFileName_, false, false, true);
        DoEvents();
        SetNewStepValue(StepValue() + 1);
        runtime_ = std::make_shared<clsRuntimeImpl>();
        runtime_->SetActivePresentation(copy_);
        DoEvents();
        SetNewStepValue(StepValue() + 1);
        SetStatusText(QStringLiteral("Processing slides"));
        runtime_->CreateOfflinePPT(*this);
        DoEvents();
        ClearOfflineState();
        SetNewStepValue(Steps());
        copy_->SetSaved(false);
        hide();
        runtime_.reset();
        copy_.reset();
        tmrAction_->SetEnabled(false);
        SetRemainingTimerEnabled(false);
        jobDone_ = true;
        ReleaseSelf();
        if (shell::GetSetting(ProductTitle(), QStringLiteral("Info"), QStringLiteral("HideMsgBoxOfflineGeneration"))
            != QStringLiteral("1"))
            shell::MsgBox(QStringLiteral("Off-line presentation is ready."), shell::vbInformation, ProductTitle());
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        vb::Steps s;
        s([&] { tmrAction_->SetEnabled(false); });
        s([&] { SetRemainingTimerEnabled(false); });
        ClearOfflineState();
        runtime_.reset();
        copy_.reset();
        Unload();
        jobDone_ = true;
        ReleaseSelf();
        s([&] {
            shell::MsgBox(vb::FillTemplate(QStringLiteral("Error while creating off-line presentation. \r\n%1"),
                                           e.Description()),
                          shell::vbCritical, ProductTitle());
        });
    }
}

} // namespace grenlow
