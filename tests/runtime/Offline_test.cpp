// The off-line copy: the job on the meter's action timer and the conversion of the opened copy.
#include "RuntimeTestSupport.h"

#include "platform/shell/MessageBox.h"
#include "platform/shell/Settings.h"
#include "platform/vb/VbError.h"
#include "runtime/frmProgressMeter.h"

using namespace rttest;

namespace {
// Runs the modal meter by firing its action timer, as its event loop would.
struct FireActionWhenModal {
    FireActionWhenModal()
    {
        grenlow::frmProgressMeterWindow::SetModalRunner([this](grenlow::frmProgressMeterWindow& m) {
            ++shown;
            m.tmrAction().Fire();
        });
    }
    ~FireActionWhenModal() { grenlow::frmProgressMeterWindow::SetModalRunner(nullptr); }
    int shown = 0;
};

bool AnySystemTag(host::Tags& tags)
{
    for (int i = 1; i <= tags.Count(); ++i)
        if (tags.Name(i).startsWith(QStringLiteral("KELBRIN")))
            return true;
    return false;
}
} // namespace

TEST(OfflineCopy, ConvertsScrollStepsHiddenSlidesLinksAndTags)
{
    testsupport::TempDir settings;
    shell::ScopedSettingsFolder store(settings.path());
    shell::ScriptedMessageBoxes boxes;
    FireActionWhenModal modal;

    Deck d(3);
    d.Data("a.txt", Column(Rows(10)));
    d.Data("empty.txt", Column({}));
    d.Connection("001", "a.txt");
    d.Connection("002", "empty.txt");
    // Slide 1: a ticker over 10 records on rows 1..3 (8 steps), every 2 s.
    for (int row = 1; row <= 3; ++row)
        d.AddText(1, TextField("001", "Name", row));
    d.Scroll(1, 1, 1, 2000);
    // Slide 2: no data and set to hide: deleted.
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(2, TextField("002", "Name", 1));
    // Slide 3: a plain value and a visible linked picture.
    d.AddText(3, TextField("001", "Name", 2));
    d.AddLinkedPicture(3, "p.png");
    d.pres->Save();

    {
        grenlow::clsRuntimeImpl counter;
        counter.SetActivePresentation(d.pres);
        EXPECT_EQ(counter.SlideCount(true), 9);
        EXPECT_EQ(counter.SlideCount(false), 2);
    }

    const int before = d.app->Presentations()->Count();
    auto meter = std::make_shared<grenlow::frmProgressMeterWindow>();
    meter->SetActivePresentation(d.pres);
    EXPECT_EQ(modal.shown, 1); // 11 steps: shown modally
    EXPECT_TRUE(meter->JobDone());
    EXPECT_FALSE(grenlow::CreatingOfflineCopy);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Off-line presentation is ready."));
    EXPECT_EQ(boxes.Last().style, shell::vbInformation);

    ASSERT_EQ(d.app->Presentations()->Count(), before + 1);
    const auto copy = d.app->Presentations()->Item(before + 1);
    EXPECT_TRUE(QFileInfo::exists(meter->CopyFileName()));
    EXPECT_TRUE(QFileInfo(copy->FullName()).fileName().startsWith(QStringLiteral("TMP")));
    EXPECT_FALSE(copy->Saved());
    const auto slides = copy->Slides();
    ASSERT_EQ(slides->Count(), 9);
    for (int step = 1; step <= 8; ++step) {
        SCOPED_TRACE(step);
        const auto shapes = slides->Item(step)->Shapes();
        EXPECT_EQ(shapes->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("r%1").arg(step));
        EXPECT_EQ(shapes->Item(3)->TextFrame()->TextRange()->Text(), QStringLiteral("r%1").arg(step + 2));
        const auto transition = slides->Item(step)->SlideShowTransition();
        EXPECT_TRUE(transition->AdvanceOnTime());
        EXPECT_FALSE(transition->AdvanceOnClick());
        EXPECT_DOUBLE_EQ(transition->AdvanceTime(), 2.0);
    }
    const auto last = slides->Item(9)->Shapes();
    EXPECT_EQ(last->Item(1)->TextFrame()->TextRange()->Text(), QStringLiteral("r2"));
    EXPECT_EQ(last->Item(2)->Type(), host::msoPicture); // embedded at the linked one's place
    EXPECT_EQ(last->Item(2)->ZOrderPosition(), 2);

    EXPECT_FALSE(AnySystemTag(*copy->Tags()));
    for (int i = 1; i <= slides->Count(); ++i) {
        EXPECT_FALSE(AnySystemTag(*slides->Item(i)->Tags()));
        for (int j = 1; j <= slides->Item(i)->Shapes()->Count(); ++j)
            EXPECT_FALSE(AnySystemTag(*slides->Item(i)->Shapes()->Item(j)->Tags()));
    }
    // The source keeps its slides and tags.
    EXPECT_EQ(d.pres->Slides()->Count(), 3);
    EXPECT_TRUE(AnySystemTag(*d.pres->Tags()));
    copy->Close();
}

TEST(OfflineCopy, PagingStepCountsAndManualAdvance)
{
    Deck d(1);
    d.Data("a.txt", Column(Rows(12)));
    d.Connection("001", "a.txt");
    for (int row = 1; row <= 5; ++row)
        d.AddText(1, TextField("001", "Name", row));
    d.Scroll(1, 1, 5, 3000);
    d.pres->SlideShowSettings()->SetAdvanceMode(host::ppSlideShowManualAdvance);

    grenlow::clsRuntimeImpl rt;
    rt.SetActivePresentation(d.pres);
    ASSERT_EQ(rt.SlideCount(true), 3);

    struct Meter : grenlow::OfflineMeter {
        void SetStatusText(const QString& t) override { status = t; }
        std::int32_t Steps() const override { return 5; }
        void SetNewStepValue(std::int32_t v) override { value = v; }
        std::int32_t StepValue() const override { return value; }
        QString status;
        std::int32_t value = 0;
    } meter;
    rt.CreateOfflinePPT(meter);
    const auto slides = d.pres->Slides();
    ASSERT_EQ(slides->Count(), 3);
    const QStringList expected[] = {{"r1", "r2", "r3", "r4", "r5"}, {"r6", "r7", "r8", "r9", "r10"}, {"r11", "r12", " ", " ", " "}};
    for (int s = 1; s <= 3; ++s) {
        QStringList texts;
        for (int z = 1; z <= 5; ++z)
            texts << slides->Item(s)->Shapes()->Item(z)->TextFrame()->TextRange()->Text();
        EXPECT_EQ(texts, expected[s - 1]) << s;
        EXPECT_FALSE(slides->Item(s)->SlideShowTransition()->AdvanceOnTime()); // manual advance: no timings
    }
    EXPECT_EQ(meter.status, QStringLiteral("Publishing slides"));
    EXPECT_EQ(meter.value, 5);
}

TEST(OfflineCopy, AFailedSetUpIsRaisedAndClearsTheOfflineState)
{
    Deck d(1);
    d.Connection("001", "missing.txt");
    d.AddText(1, TextField("001", "Name", 1));
    auto meter = std::make_shared<grenlow::frmProgressMeterWindow>();
    try {
        meter->SetActivePresentation(d.pres);
        ADD_FAILURE() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), vb::OwnError(3));
    }
    EXPECT_FALSE(grenlow::CreatingOfflineCopy);
    EXPECT_FALSE(meter->tmrAction().Enabled());
    EXPECT_EQ(d.app->Presentations()->Count(), 1);
}

TEST(OfflineCopy, SmallDeckRunsHiddenOnTheFirstTickOnce)
{
    testsupport::TempDir settings;
    shell::ScopedSettingsFolder store(settings.path());
    ASSERT_TRUE(shell::SaveSetting(QStringLiteral("Kelbrin Grenlow 2003"), QStringLiteral("Info"),
                                   QStringLiteral("HideMsgBoxOfflineGeneration"), QStringLiteral("1")));
    shell::ScriptedMessageBoxes boxes;
    FireActionWhenModal modal;
    Deck d(1);
    d.Data("a.txt", Column(Rows(1)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    auto meter = std::make_shared<grenlow::frmProgressMeterWindow>();
    meter->SetActivePresentation(d.pres);
    EXPECT_EQ(modal.shown, 0); // 3 steps: not shown
    EXPECT_EQ(meter->Steps(), 3);
    EXPECT_TRUE(grenlow::CreatingOfflineCopy);
    EXPECT_TRUE(meter->tmrAction().Enabled());
    EXPECT_EQ(meter->tmrAction().Interval(), 100);
    meter->tmrAction().Fire();
    meter->tmrAction().Fire();
    EXPECT_EQ(d.app->Presentations()->Count(), 2); // one copy only
    EXPECT_FALSE(grenlow::CreatingOfflineCopy);
    EXPECT_FALSE(meter->tmrAction().Enabled());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(d.app->Presentations()->Item(2)->Slides()->Item(1)->Shapes()->Item(1)->TextFrame()->TextRange()->Text(),
              QStringLiteral("r1"));
}
