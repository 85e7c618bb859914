#include "runtime/frmProgressMeter.h"

#include "connections/DoEvents.h"
#include "platform/host/Application.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/Settings.h"
#include "platform/vb/Secrets.h"
#include "platform/vb/Steps.h"
#include "platform/vb/VbError.h"
#include "services/AddinSession.h"
#include "services/Product.h"
#include "services/modDebug.h"
#include "services/modGlobalFunctions.h"

#include <QEventLoop>
#include <QFile>
#include <QCoreApplication>
#include <QTimer>

namespace grenlow {

namespace {
constexpr int OfflineErrorNumber = 24; // the off-line command's own error

std::function<void(frmProgressMeterWindow&)>& ModalRunner()
{
    static std::function<void(frmProgressMeterWindow&)> runner;
    return runner;
}

void ClearOfflineState(AddinSession& session)
{
    session.CreatingOfflineCopy = false;
    session.SourcePresentationName.clear();
}

// The meter whose job is set up and has not ended yet; a second job is refused meanwhile.
const frmProgressMeterWindow*& PendingJob()
{
    static const frmProgressMeterWindow* pending = nullptr;
    return pending;
}

// The job's outcome, published on the application object for the host that started it: "done",
// a TAB and the copy's file, or "failed", a TAB and the error's description.
void PublishOutcome(const QString& outcome)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(OfflineJobProperty, outcome);
}
} // namespace

frmProgressMeterWindow::frmProgressMeterWindow(std::shared_ptr<AddinSession> session)
    : MeterWindow(QStringLiteral("frmProgressMeter"), 195, 1485, false),
      session_(session ? std::move(session) : std::make_shared<AddinSession>())
{
    tmrAction_ = new RuntimeTimer(this, QStringLiteral("tmrAction"), 50, false);
    tmrAction_->OnTick([this] { RunJob(); });
    // The job lets pending events run throughout: the meter stays until its tick has returned.
    tmrAction_->KeepOwnerAlive([this] { return std::shared_ptr<void>(weak_from_this().lock()); });
}

frmProgressMeterWindow::~frmProgressMeterWindow()
{
    Unload();
    if (PendingJob() == this)
        PendingJob() = nullptr;
}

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
    if (PendingJob() && PendingJob() != this) {
        // One job at a time: the running one owns the off-line state of its session.
        vb::Steps quiet;
        quiet([&] {
            session_->ReportError(QStringLiteral("An off-line presentation is being created. Try again when it is ready."),
                        vb::OwnError(OfflineErrorNumber), QStringLiteral("frmProgressMeter"), shell::vbExclamation);
        });
        return;
    }
    std::int32_t steps = 0;
    try {
        source_ = presentation;
        runtime_ = std::make_shared<clsRuntimeImpl>(session_);
        runtime_->OfflineBuild = true;
        runtime_->SetActivePresentation(presentation);
        DoEvents();
        session_->CreatingOfflineCopy = true;
        session_->SourcePresentationName = presentation->FullName();
        const std::int32_t slides = runtime_->SlideCount(true);
        runtime_.reset();
        SetTitle(QStringLiteral("Creating off-line presentation..."));
        SetStatusText(QStringLiteral("Opening new presentation"));
        steps = slides + 2;
        SetSteps(steps);
        tmrAction_->SetInterval(100);
        tmrAction_->SetEnabled(true);
        PendingJob() = this;
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        runtime_.reset();
        Unload();
        ClearOfflineState(*session_);
        PublishOutcome(QStringLiteral("failed\t") + e.Description());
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
    QString tempFile;
    try {
        tempFile = TempFileName(QString());
        if (tempFile.isEmpty())
            throw vb::VbError(vb::err::PathNotFound, QStringLiteral("TempFileName"),
                              QStringLiteral("No temporary file could be created."));
        const QString tempName = tempFile.left(tempFile.size() - 4);
        Start();
        // The copy is a .pptx package, and its name says so. The empty placeholder that reserved the
        // name goes once the copy is written. The copy holds the deck's connection strings: it is made
        // readable by its owner only first, as the host keeps the permissions of a file it replaces.
        copyFileName_ = tempName + QStringLiteral(".pptx");
        {
            QFile copyFile(copyFileName_);
            if (!copyFile.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
                !copyFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                throw vb::VbError(vb::err::PathNotFound, QStringLiteral("TempFileName"),
                                  QStringLiteral("No temporary file could be created."));
        }
        source_->SaveCopyAs(copyFileName_, host::ppSaveAsDefault, host::msoTriStateMixed);
        QFile::remove(tempFile);
        tempFile.clear();
        SetNewStepValue(StepValue() + 1);
        DoEvents();
        copy_ = source_->Application()->Presentations()->Open(copyFileName_, false, false, true);
        DoEvents();
        SetNewStepValue(StepValue() + 1);
        runtime_ = std::make_shared<clsRuntimeImpl>(session_);
        runtime_->OfflineBuild = true;
        runtime_->SetActivePresentation(copy_);
        DoEvents();
        SetNewStepValue(StepValue() + 1);
        SetStatusText(QStringLiteral("Processing slides"));
        runtime_->CreateOfflinePPT(*this);
        const QStringList notEmbedded = runtime_->PicturesNotEmbedded();
        const QStringList skipped = runtime_->SkippedRecords();
        DoEvents();
        ClearOfflineState(*session_);
        SetNewStepValue(Steps());
        copy_->SetSaved(false);
        hide();
        runtime_.reset();
        copy_.reset();
        tmrAction_->SetEnabled(false);
        SetRemainingTimerEnabled(false);
        jobDone_ = true;
        PendingJob() = nullptr;
        ReleaseSelf();
        PublishOutcome(QStringLiteral("done\t") + copyFileName_);
        if (!notEmbedded.isEmpty() || !skipped.isEmpty()) {
            // The copy is made, but these shapes show what they showed before, and these files are
            // still needed.
            QString text = QStringLiteral("Off-line presentation is ready.");
            if (!skipped.isEmpty())
                text += QStringLiteral("\r\nThese shapes could not be filled and were left as they were:\r\n")
                      + skipped.join(QStringLiteral("\r\n"));
            if (!notEmbedded.isEmpty())
                text += QStringLiteral("\r\nThese linked pictures could not be embedded and stay linked:\r\n")
                      + notEmbedded.join(QStringLiteral("\r\n"));
            shell::MsgBox(vb::MaskPasswords(text), shell::vbExclamation, ProductTitle());
        } else if (shell::GetSetting(ProductTitle(), QStringLiteral("Info"),
                                     QStringLiteral("HideMsgBoxOfflineGeneration"))
                   != QStringLiteral("1")) {
            shell::MsgBox(QStringLiteral("Off-line presentation is ready."), shell::vbInformation, ProductTitle());
        }
    } catch (...) {
        const vb::VbError e = vb::CurrentError();
        vb::NoteLastError(e);
        vb::Steps s;
        s([&] { tmrAction_->SetEnabled(false); });
        s([&] { SetRemainingTimerEnabled(false); });
        ClearOfflineState(*session_);
        runtime_.reset();
        // A half-converted copy still holds the system's tags (connection strings too): it is closed
        // unsaved and its file removed, with the placeholder.
        if (copy_)
            s([&] { copy_->Close(); });
        copy_.reset();
        if (!copyFileName_.isEmpty())
            s([&] { QFile::remove(copyFileName_); });
        if (!tempFile.isEmpty())
            s([&] { QFile::remove(tempFile); });
        Unload();
        jobDone_ = true;
        PendingJob() = nullptr;
        ReleaseSelf();
        PublishOutcome(QStringLiteral("failed\t") + e.Description());
        // During a show the failure goes to the error log instead of a box over the show.
        s([&] {
            session_->ReportError(vb::FillTemplate(QStringLiteral("Error while creating off-line presentation. \r\n%1"),
                                         e.Description()),
                        e.Number(), e.Source(), shell::vbCritical);
        });
    }
}

} // namespace grenlow
