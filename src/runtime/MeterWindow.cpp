/*
 * Builds the meter's fixed-size tool window from twip positions and keeps its status line, bar and
 * time estimate in step with the caller's values. The setters change the texts and the bar at
 * once, but painting goes through PaintSoon, which allows at most one repaint per 200 ms. When a
 * repaint is skipped, a single-shot timer later paints what the skipped change left. Widget work
 * runs inside vb::Steps calls, and tmrRemaining recomputes the estimate from the start time noted
 * by Start.
 */
#include "runtime/MeterWindow.h"

#include "connections/DoEvents.h"
#include "platform/vb/Clock.h"
#include "platform/vb/Steps.h"
#include "services/WindowSupport.h"
#include "services/modGlobalFunctions.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace grenlow {

namespace {
// Whole numbers from the bar's values: nearest, halves to the even number.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }
} // namespace

MeterWindow::MeterWindow(const QString& name, int statusHeight, int windowHeight, bool repaintOnStart)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), repaintOnStart_(repaintOnStart)
{
    setObjectName(name);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Twips(4575), Twips(windowHeight));
    // Example: a statusHeight of 390 gives a shift of 195, so lblMin and lblMax sit at 675 twips
    // and the bar at 915.
    const int shift = statusHeight - 195; // the rows below move down with a taller status line

    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    auto label = [&](const char* labelName, int left, int top, int width, int height, const QString& text) {
        auto* l = Named(new QLabel(text, this), labelName);
        l->setFont(font);
        Place(l, left, top, width, height);
        return l;
    };
    lblStepText_ = label("lblStepText", 240, 180, 4095, statusHeight, QString());
    lblStepText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStepText_->setWordWrap(true);
    lblMin_ = label("lblMin", 240, 480 + shift, 555, 195, QStringLiteral("0%"));
    lblMax_ = label("lblMax", 3600, 480 + shift, 735, 195, QStringLiteral("100%"));
    lblMax_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressBar_ = Named(new QProgressBar(this), "ProgressBar");
    Place(progressBar_, 240, 720 + shift, 4095, 255);
    progressBar_->setTextVisible(false);
    lblTimeRemaining_ = label("lblTimeRemaining", 240, 1080 + shift, 4095, 195, QString());

    tmrRemaining_ = Named(new QTimer(this), "tmrRemaining");
    QObject::connect(tmrRemaining_, &QTimer::timeout, this, [this] { RemainingTick(); });
    paintLater_ = new QTimer(this);
    paintLater_->setSingleShot(true);
    QObject::connect(paintLater_, &QTimer::timeout, this, [this] {
        // The delayed paint passes true, so it cannot be throttled again and the last skipped
        // change always reaches the screen.
        vb::Steps quiet;
        quiet([&] { PaintSoon(true); });
    });
    // At construction this shows the default range 0 to 100 at position 0.
    ShowBar();

    // Loading centres the window on the screen.
    vb::Steps quiet;
    quiet([&] {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    });
}

MeterWindow::~MeterWindow() { tmrRemaining_->stop(); }

void MeterWindow::ShowBar()
{
    // The max with 1 keeps the range from being empty when the maximum rounds to 0 (a maximum of
    // 0.4 gives a range of 0 to 1).
    progressBar_->setRange(0, std::max(1, Whole(maximum_)));
    // The position is clamped so it never exceeds the bar's own maximum after rounding.
    progressBar_->setValue(std::min(Whole(value_), progressBar_->maximum()));
}

void MeterWindow::PaintSoon(bool always)
{
    // Example: 120 ms after the last paint, updates are switched off and a paint is queued in 80
    // ms. A timer that is already running keeps its earlier deadline.
    if (!always && painted_.isValid() && painted_.elapsed() < 200) {
        setUpdatesEnabled(false); // the labels' own updates wait too
        if (!paintLater_->isActive())
            paintLater_->start(int(200 - painted_.elapsed()));
        return;
    }
    paintLater_->stop();
    // Updates are switched back on first, because an earlier throttled call may have turned them
    // off.
    setUpdatesEnabled(true);
    repaint();
    painted_.start();
}

void MeterWindow::SetTitle(const QString& title)
{
    vb::Steps quiet;
    quiet([&] {
        setWindowTitle(QStringLiteral(" ") + title);
        PaintSoon(true);
    });
}

void MeterWindow::SetStatusText(const QString& text)
{
    vb::Steps quiet;
    quiet([&] {
        lblStepText_->setText(text);
        PaintSoon();
    });
}

void MeterWindow::SetSteps(std::int32_t steps)
{
    steps_ = steps;
    // The tiny minimum puts a step value of 0 below it, so SetNewStepValue(0) leaves the bar where
    // it is. A steps count of 0 or 1 keeps the previous maximum (100 at first).
    minimum_ = 0.0001f;
    if (steps > 1)
        maximum_ = static_cast<float>(steps);
    if (value_ < minimum_)
        value_ = minimum_;
    ShowBar();
}

std::int32_t MeterWindow::Steps() const { return Whole(maximum_); }

void MeterWindow::SetNewStepValue(std::int32_t value)
{
    // A position below the bar's minimum is no valid position: the bar stays where it is.
    const float v = maximum_ >= static_cast<float>(value) ? static_cast<float>(value) : maximum_;
    if (v >= minimum_)
        value_ = v;
    vb::Steps quiet;
    quiet([&] {
        ShowBar();
        // Reaching the maximum paints at once, so the finished bar is never held back by the
        // throttle.
        PaintSoon(value_ >= maximum_);
    });
    quiet([] { DoEvents(); });
}

std::int32_t MeterWindow::StepValue() const { return Whole(value_); }

void MeterWindow::Start()
{
    vb::Steps quiet;
    if (repaintOnStart_)
        quiet([&] { PaintSoon(true); });
    startTime_ = vb::Now();
    tmrRemaining_->setInterval(3000);
    tmrRemaining_->start();
}

void MeterWindow::SetRemainingTimerEnabled(bool enabled)
{
    if (enabled)
        tmrRemaining_->start();
    else
        tmrRemaining_->stop();
}

void MeterWindow::RemainingTick()
{
    vb::Steps quiet;
    quiet([&] {
        const QDateTime now = vb::Now();
        // No estimate is shown before at least one step is done and more than five seconds have
        // passed since Start.
        if (value_ < 1 || !startTime_.isValid() || now <= startTime_.addSecs(5))
            return;
        const double elapsed = static_cast<double>(startTime_.secsTo(now));
        // Example: 20 s elapsed with 4 of 10 steps done gives 20 / 4 × 6 = 30 s remaining.
        const double remaining = elapsed / value_ * (maximum_ - value_);
        lblTimeRemaining_->setText(QStringLiteral("Remaining time: ")
                                   + TimeSpanText(static_cast<std::int32_t>(std::nearbyint(remaining))));
    });
}

} // namespace grenlow
