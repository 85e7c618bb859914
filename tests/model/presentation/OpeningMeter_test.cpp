/*
 * Tests the opening-presentation progress window only through its public calls. It checks how
 * SetSteps and SetNewStepValue clamp the bar, and that the window loads hidden and shows without
 * staying on top. It also checks how the remaining-time timer turns elapsed time and steps done
 * into an estimate. Each test builds its own window, and the timing test pins the clock with
 * ScopedClock so that RemainingTick reads set times instead of the real one.
 */
#include "runtime/frmProgressMeterOpenPresentation.h"

#include "platform/vb/Clock.h"
#include "services/modGlobalFunctions.h"

#include "support/TestSupport.h"
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace grenlow;

TEST(OpeningMeter, StepsAndValuesFollowTheBarRules)
{
    struct Case {
        std::int32_t steps;
        std::int32_t value;
        std::int32_t expectedSteps;
        std::int32_t expectedValue;
    };
    const Case cases[] = {
        {5, 3, 5, 3},
        {5, 9, 5, 5},      // past the end: the bar's maximum
        {1, 3, 100, 3},    // one step leaves the bar's own maximum
        {5, 0, 5, 0},      // below the minimum: the bar stays where it was
        {5, -2, 5, 0},
    };
    // A fresh window for each case, so the rows that expect the bar to stay where it was start
    // from its initial value of 0 and not from the previous row's value.
    for (const Case& c : cases) {
        frmProgressMeterOpenPresentationWindow meter;
        meter.SetSteps(c.steps);
        meter.SetNewStepValue(c.value);
        EXPECT_EQ(meter.Steps(), c.expectedSteps) << c.steps << "/" << c.value;
        EXPECT_EQ(meter.StepValue(), c.expectedValue) << c.steps << "/" << c.value;
    }
}

TEST(OpeningMeter, LoadsHiddenAndShowsWithoutTakingTheFocus)
{
    frmProgressMeterOpenPresentationWindow meter;
    meter.SetVisible(false);
    meter.SetTitle("Opening presentation");
    // SetTitle prefixes a space to the text it is given.
    EXPECT_EQ(meter.windowTitle(), " Opening presentation");
    EXPECT_FALSE(meter.isVisible());
    meter.ShowTopMost(0);
    EXPECT_TRUE(meter.isVisible());
    // ShowTopMost(0) makes the window visible without adding the stay-on-top flag.
    EXPECT_FALSE(meter.windowFlags() & Qt::WindowStaysOnTopHint);
    meter.Hide();
    EXPECT_FALSE(meter.isVisible());
}

TEST(OpeningMeter, EstimatesTheRemainingTimeAfterFiveSeconds)
{
    const QDateTime t0(QDate(2024, 5, 1), QTime(10, 0, 0));
    vb::ScopedClock clock(t0);
    frmProgressMeterOpenPresentationWindow meter;
    auto* label = meter.findChild<QLabel*>("lblTimeRemaining");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(meter.RemainingTimer()->isActive());

    meter.SetSteps(10);
    meter.Start();
    EXPECT_TRUE(meter.RemainingTimer()->isActive());
    // The timer only runs after Start, and it fires every 3000 ms.
    EXPECT_EQ(meter.RemainingTimer()->interval(), 3000);
    meter.SetNewStepValue(2);

    // At exactly five seconds the label is still blank, so an estimate is only written once more
    // than five seconds have passed.
    clock.Set(t0.addSecs(5));
    meter.RemainingTick();
    EXPECT_EQ(label->text(), "");

    clock.Set(t0.addSecs(10)); // 2 of 10 steps in 10 s: 40 s to go
    meter.RemainingTick();
    EXPECT_EQ(label->text(), "Remaining time: " + TimeSpanText(40));

    meter.SetRemainingTimerEnabled(false);
    EXPECT_FALSE(meter.RemainingTimer()->isActive());
}
