#pragma once
// The progress meter of opening a presentation: the shared meter window with a status line of more
// than one line. It is shown without taking the focus and never modally. No member raises.
#include "model/Neighbours.h"
#include "runtime/MeterWindow.h"

namespace grenlow {

class frmProgressMeterOpenPresentationWindow : public MeterWindow, public frmProgressMeterOpenPresentation {
public:
    explicit frmProgressMeterOpenPresentationWindow(QWidget* parent = nullptr);

    void SetVisible(bool visible) override;
    void SetTitle(const QString& title) override { MeterWindow::SetTitle(title); }
    void SetStatusText(const QString& text) override { MeterWindow::SetStatusText(text); }
    void SetSteps(std::int32_t steps) override { MeterWindow::SetSteps(steps); }
    std::int32_t Steps() const override { return MeterWindow::Steps(); }
    void SetNewStepValue(std::int32_t value) override { MeterWindow::SetNewStepValue(value); }
    std::int32_t StepValue() const override { return MeterWindow::StepValue(); }
    void Start() override { MeterWindow::Start(); }
    void ShowTopMost(std::int16_t flag) override;
    void Hide() override;
    void SetRemainingTimerEnabled(bool enabled) override { MeterWindow::SetRemainingTimerEnabled(enabled); }
};

} // namespace grenlow
