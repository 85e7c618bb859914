#pragma once
// The off-line meter: the shared meter window that also drives the off-line copy job. Setting the
// presentation prepares the job (it counts the copy's slides on a throw-away runtime, marks its
// session as creating an off-line copy of that presentation and starts the action timer); the first tick of tmrAction saves a
// copy under a temporary name, opens it, builds a runtime on it, converts it and tells the user that
// the copy is ready. With more than four steps the meter is shown modally and the assignment returns
// when the job has ended. The converted copy (a .pptx in the temporary folder) stays open, unsaved,
// for the user; a job that fails closes its half-converted copy and removes its files. While a job
// is set up and not ended, a second one is refused.
#include "model/Neighbours.h"
#include "runtime/MeterWindow.h"
#include "runtime/RuntimeTimer.h"
#include "runtime/clsRuntime.h"

#include <functional>
#include <memory>

namespace host {
class Presentation;
}

namespace grenlow {

// The property of the application object on which the off-line job publishes its outcome: "done",
// a TAB and the copy's file, or "failed", a TAB and the error's description. A host that starts the
// job (the command-line front end) waits for it.
inline constexpr const char* OfflineJobProperty = "GrenlowOfflineJob";

class frmProgressMeterWindow : public MeterWindow,
                               public frmProgressMeter,
                               public OfflineMeter,
                               public std::enable_shared_from_this<frmProgressMeterWindow> {
public:
    // The session of the add-in connection that asked for the copy: it says meanwhile that a copy is
    // being made and of which presentation.
    explicit frmProgressMeterWindow(std::shared_ptr<AddinSession> session);
    ~frmProgressMeterWindow() override;

    // Prepares and starts the job. A failure of the preparation unloads the meter and is raised
    // with the caught number, source and description.
    void SetActivePresentation(std::shared_ptr<host::Presentation> presentation) override;

    void SetStatusText(const QString& text) override { MeterWindow::SetStatusText(text); }
    std::int32_t Steps() const override { return MeterWindow::Steps(); }
    void SetNewStepValue(std::int32_t value) override { MeterWindow::SetNewStepValue(value); }
    std::int32_t StepValue() const override { return MeterWindow::StepValue(); }

    // The action timer (100 ms once the job is set up); its first tick runs the job, once.
    RuntimeTimer& tmrAction() { return *tmrAction_; }
    // Switches both timers off and hides the meter.
    void Unload();

    // The copy the job opened (empty before step 5 and after the job); its file name.
    std::shared_ptr<host::Presentation> Copy() const { return copy_; }
    const QString& CopyFileName() const { return copyFileName_; }
    bool JobDone() const { return jobDone_; }

    // How the meter is shown modally: by default a local event loop that runs until the job has hidden
    // the meter. Tests replace it (for instance to fire tmrAction directly).
    static void SetModalRunner(std::function<void(frmProgressMeterWindow&)> runner);

private:
    void RunJob();
    void ShowModal();
    void ReleaseSelf();

    std::shared_ptr<AddinSession> session_;
    RuntimeTimer* tmrAction_;
    std::shared_ptr<host::Presentation> source_;
    std::shared_ptr<host::Presentation> copy_;
    std::shared_ptr<clsRuntimeImpl> runtime_;
    QString copyFileName_;
    // A meter whose job waits for its timer stays loaded after its creator dropped it.
    std::shared_ptr<frmProgressMeterWindow> self_;
    bool jobStarted_ = false;
    bool jobDone_ = false;
};

} // namespace grenlow
