#pragma once
// What both progress meters share: a small tool window with a status line, a bar between "0%" and
// "100%" and, once the work has run more than five seconds, an estimate of the time left, updated
// every three seconds by tmrRemaining. Every member skips its own failures; none raises.
#include <QDateTime>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;
class QTimer;

namespace grenlow {

class MeterWindow : public QWidget {
public:
    // Heights in twips of the status line and of the whole window; the rows below the status line
    // move down with it.
    MeterWindow(const QString& name, int statusHeight, int windowHeight, bool repaintOnStart);
    ~MeterWindow() override;

    // The caption becomes one blank followed by the text.
    void SetTitle(const QString& title);
    void SetStatusText(const QString& text);
    // Minimum 0.0001; the maximum becomes the number when it is 2 or more.
    void SetSteps(std::int32_t steps);
    // The maximum as a whole number.
    std::int32_t Steps() const;
    // The value, at most the maximum (a value below the minimum leaves the bar); redraws and lets
    // pending host events run.
    void SetNewStepValue(std::int32_t value);
    std::int32_t StepValue() const;
    // Notes the start time and switches tmrRemaining on (3000 ms).
    void Start();
    void SetRemainingTimerEnabled(bool enabled);

    // One tick of tmrRemaining (the timer calls it; tests call it directly).
    void RemainingTick();
    QTimer* RemainingTimer() const { return tmrRemaining_; }

private:
    void ShowBar();
    // Paints now unless the window was painted less than a fifth of a second ago (a long job
    // reports thousands of steps; the texts and the bar are always current, only painting waits).
    void PaintSoon(bool always = false);
    QElapsedTimer painted_;
    QTimer* paintLater_ = nullptr; // paints what the last skipped change left

    bool repaintOnStart_;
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
