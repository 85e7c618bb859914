#include "runtime/frmProgressMeterOpenPresentation.h"

#include "connections/DoEvents.h"
#include "platform/vb/Clock.h"
#include "services/modGlobalFunctions.h"
#include "services/modVersionSpecific.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace grenlow {

namespace {
// Twips to pixels at 96 dpi.
int Px(int twips) { return twips / 15; }

// Whole numbers from the bar's values: nearest, halves to the even number.
std::int32_t Whole(float value) { return static_cast<std::int32_t>(std::nearbyint(value)); }

template <typename F>
void Skip(F&& statement)
{
    try {
        statement();
    } catch (...) {
    }
}
} // namespace

frmProgressMeterOpenPresentationWindow::frmProgressMeterOpenPresentationWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgressMeterOpenPresentation"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Px(4575), Px(1755));

    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    auto label = [&](const char* name, int left, int top, int width, int height, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(font);
        l->setGeometry(Px(left), Px(top), Px(width), Px(height));
        return l;
    };
    lblStepText_ = label("lblStepText", 240, 180, 4095, 495, QString());
    lblStepText_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStepText_->setWordWrap(true);
    lblMin_ = label("lblMin", 240, 780, 555, 195, QStringLiteral("0%"));
    lblMax_ = label("lblMax", 3600, 780, 735, 195, QStringLiteral("100%"));
    lblMax_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setGeometry(Px(240), Px(1020), Px(4095), Px(255));
    progressBar_->setTextVisible(false);
    lblTimeRemaining_ = label("lblTimeRemaining", 240, 1380, 4095, 195, QString());

    tmrRemaining_ = new QTimer(this);
    tmrRemaining_->setObjectName(QStringLiteral("tmrRemaining"));
    QObject::connect(tmrRemaining_, &QTimer::timeout, this, [this] { RemainingTick(); });
    ShowBar();

    // Loading centres the window on the screen.
    Skip([&] {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
        }
    });
}

frmProgressMeterOpenPresentationWindow::~frmProgressMeterOpenPresentationWindow()
{
    tmrRemaining_->stop();
}

void frmProgressMeterOpenPresentationWindow::ShowBar()
{
    progressBar_->setRange(0, std::max(1, Whole(maximum_)));
    progressBar_->setValue(std::min(Whole(value_), progressBar_->maximum()));
}

void frmProgressMeterOpenPresentationWindow::SetVisible(bool visible)
{
    Skip([&] { setVisible(visible); });
}

void frmProgressMeterOpenPresentationWindow::SetTitle(const QString& title)
{
    Skip([&] {
        setWindowTitle(QStringLiteral(" ") + title);
        repaint();
    });
}

void frmProgressMeterOpenPresentationWindow::SetStatusText(const QString& text)
{
    Skip([&] {
        lblStepText_->setText(text);
        repaint();
    });
}

void frmProgressMeterOpenPresentationWindow::SetSteps(std::int32_t steps)
{
    steps_ = steps;
    minimum_ = 0.0001f;
    if (steps > 1)
        maximum_ = static_cast<float>(steps);
    if (value_ < minimum_)
        value_ = minimum_;
    ShowBar();
}

std::int32_t frmProgressMeterOpenPresentationWindow::Steps() const
{
    return Whole(maximum_);
}

void frmProgressMeterOpenPresentationWindow::SetNewStepValue(std::int32_t value)
{
    // A position below the bar's minimum is no valid position: the bar stays where it is.
    const float v = maximum_ >= static_cast<float>(value) ? static_cast<float>(value) : maximum_;
    if (v >= minimum_)
        value_ = v;
    Skip([&] {
        ShowBar();
        repaint();
    });
    Skip([] { DoEvents(); });
}

std::int32_t frmProgressMeterOpenPresentationWindow::StepValue() const
{
    return Whole(value_);
}

void frmProgressMeterOpenPresentationWindow::Start()
{
    Skip([&] { repaint(); });
    startTime_ = vb::Now();
    tmrRemaining_->setInterval(3000);
    tmrRemaining_->start();
}

void frmProgressMeterOpenPresentationWindow::ShowTopMost(std::int16_t flag)
{
    Skip([&] { SetTopMost(this, flag); });
}

void frmProgressMeterOpenPresentationWindow::Hide()
{
    Skip([&] { hide(); });
}

void frmProgressMeterOpenPresentationWindow::SetRemainingTimerEnabled(bool enabled)
{
    if (enabled)
        tmrRemaining_->start();
    else
        tmrRemaining_->stop();
}

void frmProgressMeterOpenPresentationWindow::RemainingTick()
{
    Skip([&] {
        const QDateTime now = vb::Now();
        if (value_ < 1 || !startTime_.isValid() || now <= startTime_.addSecs(5))
            return;
        const double elapsed = static_cast<double>(startTime_.secsTo(now));
        const double remaining = elapsed / value_ * (maximum_ - value_);
        lblTimeRemaining_->setText(QStringLiteral("Remaining time: ")
                                   + TimeSpanText(static_cast<std::int32_t>(std::nearbyint(remaining))));
    });
}

} // namespace grenlow
