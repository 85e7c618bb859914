#pragma once
// The progress meter of opening a presentation: a small tool window with a status line, a bar
// between "0%" and "100%" and, once the work has run a few seconds, an estimate of the time left.
// It is shown without taking the focus and never modally. No member raises.
#include "model/Neighbours.h"

#include <QDateTime>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace grenlow {

class frmProgressMeterOpenPresentationWindow : public QWidget, public frmProgressMeterOpenPresentation {
public:
    explicit frmProgressMeterOpenPresentationWindow(QWidget* parent = nullptr);
    ~frmProgressMeterOpenPresentationWindow() override;

    void SetVisible(bool visible) override;
    void SetTitle(const QString& title) override;
    void SetStatusText(const QString& text) override;
    void SetSteps(std::int32_t steps) override;
    std::int32_t Steps() const override;
    void SetNewStepValue(std::int32_t value) override;
    std::int32_t StepValue() const override;
    void Start() override;
    void ShowTopMost(std::int16_t flag) override;
    void Hide() override;
    void SetRemainingTimerEnabled(bool enabled) override;

    // One tick of tmrRemaining (the timer calls it every 3000 ms once started; tests call it).
    void RemainingTick();
    QTimer* RemainingTimer() const { return tmrRemaining_; }

private:
    void ShowBar();

    QLabel* lblStepText_ = nullptr;
    QLabel* lblMin_ = nullptr;
    QLabel* lblMax_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* lblTimeRemaining_ = nullptr;
    QTimer* tmrRemaining_ = nullptr;

    // The bar's range and position, held as the single-precision numbers a bar holds.
    float minimum_ = 0;
    float maximum_ = 100;
    float value_ = 0;
    std::int32_t steps_ = 0;
    QDateTime startTime_;
};

} // namespace grenlow
