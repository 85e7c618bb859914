// Both progress meters: bar bounds, caption and the remaining-time estimate.
#include "platform/vb/Clock.h"
#include "runtime/frmProgressMeter.h"
#include "runtime/frmProgressMeterOpenPresentation.h"
#include "services/AddinSession.h"
#include "services/modGlobalFunctions.h"

#include "support/TestSupport.h"
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {
std::vector<std::unique_ptr<grenlow::MeterWindow>> BothMeters()
{
    std::vector<std::unique_ptr<grenlow::MeterWindow>> out;
    out.push_back(std::make_unique<grenlow::frmProgressMeterWindow>(std::make_shared<grenlow::AddinSession>()));
    out.push_back(std::make_unique<grenlow::frmProgressMeterOpenPresentationWindow>());
    return out;
}
} // namespace

// Each check runs on both meter kinds in turn, so the two windows must clamp, keep their maximum
// and caption alike.
TEST(ProgressMeters, BarBoundsAndCaption)
{
    for (auto& m : BothMeters()) {
        SCOPED_TRACE(m->objectName().toStdString());
        m->SetSteps(7);
        // A value above the maximum is clamped to it: 9 against 7 steps reads back as 7.
        m->SetNewStepValue(9);
        EXPECT_EQ(m->StepValue(), 7);
        m->SetSteps(1); // the maximum stays
        EXPECT_EQ(m->Steps(), 7);
        m->SetNewStepValue(0); // below the minimum: the bar stays
        EXPECT_EQ(m->StepValue(), 7);
        m->SetTitle(QStringLiteral("Opening presentation"));
        // The caption comes back with one leading space before the given title.
        EXPECT_EQ(m->windowTitle(), QStringLiteral(" Opening presentation"));
    }
}

TEST(ProgressMeters, RemainingTimeEstimate)
{
    struct Case {
        int seconds;
        int value;
        QString expected;
    };
    // For the first case, 4 of 10 steps in 20 s is 5 s a step, so the 6 left give 30 s; with all
    // 10 done the label keeps only its prefix.
    const Case cases[] = {
        {20, 4, QStringLiteral("Remaining time: ") + grenlow::TimeSpanText(30)},
        {4, 4, QString()},  // not yet 5 seconds
        {20, 0, QString()}, // no step done yet
        {20, 10, QStringLiteral("Remaining time: ")},
    };
    for (const Case& c : cases) {
        for (auto& m : BothMeters()) {
            SCOPED_TRACE(m->objectName().toStdString() + " " + std::to_string(c.seconds) + "/" + std::to_string(c.value));
            // A fresh fixed clock per meter gives every run the same start, so the advance below
            // is exactly the elapsed time the estimate sees.
            vb::ScopedClock clock(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
            m->SetSteps(10);
            m->Start();
            EXPECT_TRUE(m->RemainingTimer()->isActive());
            EXPECT_EQ(m->RemainingTimer()->interval(), 3000);
            m->SetNewStepValue(c.value);
            clock.Advance(c.seconds * 1000);
            // The tick is called directly instead of waiting the 3 s interval, so one estimate is
            // read per case.
            m->RemainingTick();
            EXPECT_EQ(m->findChild<QLabel*>(QStringLiteral("lblTimeRemaining"))->text(), c.expected);
        }
    }
}
