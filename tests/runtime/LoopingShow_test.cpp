// Shows that follow the deck's show settings on the host over .pptx, with the runtime refreshing them:
// looping or not, kiosk, by hand only, the slides' own timings or a fixed pace, hidden slides at
// either end. Each step reads the data again (a new generation of values), lets the runtime's data
// tick refresh, notes which slides now show the new generation, and moves the show on as the case
// says; the slide shown next must be one the runtime had already brought up to date.
#include "RuntimeTestSupport.h"

#include "platform/host/Application.h"
#include "platform/pptx/Model.h"

#include <set>

using namespace rttest;

namespace {

// Hands the host's next-slide events to the runtime, as the add-in does, and notes the slides shown.
struct NextSlideToRuntime : host::ApplicationEvents {
    std::weak_ptr<grenlow::clsRuntimeImpl> runtime;
    std::vector<int> shown;
    void SlideShowNextSlide(const std::shared_ptr<host::SlideShowWindow>& window) override
    {
        shown.push_back(window->View()->CurrentShowPosition());
        if (auto r = runtime.lock())
            r->SlideShowNextSlide(window);
    }
};

// Runs the deck's show with a runtime that hears its next-slide events.
class HeardShow {
public:
    explicit HeardShow(ShowDeck& d) : deck_(d)
    {
        d.app->Subscribe(events);
        d.Start();
        events->runtime = d.runtime;
        show = dynamic_cast<pptx::SlideShowWindowImpl*>(d.window.get());
    }
    ~HeardShow() { deck_.app->Unsubscribe(events); }
    const std::vector<int>& Shown() const { return events->shown; }

    pptx::SlideShowWindowImpl* show = nullptr;

private:
    ShowDeck& deck_;
    std::shared_ptr<NextSlideToRuntime> events = std::make_shared<NextSlideToRuntime>();
};

enum class Advance { Timings, Pace, Hand };

struct Case {
    const char* name;
    bool loop;
    int showType;
    int advanceMode;
    Advance advance;
    std::set<int> hidden;
    int steps;                 // moves of the show
    std::vector<int> expected; // the slides shown, the first one included
    bool ends;                 // the show has ended after the last move
};

constexpr int kSlides = 5;

// Writes generation g of every slide's value ("g<g>-<row>") and moves the file's time on, so that a
// read sees the change.
void WriteGeneration(ShowDeck& d, int g)
{
    QStringList values;
    for (int row = 1; row <= kSlides; ++row)
        values << QStringLiteral("g%1-%2").arg(g).arg(row);
    d.Data(QStringLiteral("a.txt"), Column(values));
    Touch(d.dir.file(QStringLiteral("a.txt")), 10 * g);
}

std::set<int> SlidesShowing(ShowDeck& d, int g)
{
    std::set<int> out;
    for (int s = 1; s <= kSlides; ++s)
        if (d.Text(s, 1) == QStringLiteral("g%1-%2").arg(g).arg(s))
            out.insert(s);
    return out;
}

// The next slide that is not hidden after `current`, from the first slide on after the last.
int NextShown(int current, const std::set<int>& hidden)
{
    for (int k = 1; k <= kSlides; ++k) {
        const int i = (current - 1 + k) % kSlides + 1;
        if (!hidden.count(i))
            return i;
    }
    return current;
}

} // namespace

TEST(LoopingShow, SlidesShownOverTwoRoundsAndTheRuntimeAheadOfThem)
{
    const std::vector<Case> cases = {
        {"once through", false, host::ppShowTypeSpeaker, host::ppSlideShowUseSlideTimings, Advance::Timings, {}, 5,
         {1, 2, 3, 4, 5}, true},
        {"loop", true, host::ppShowTypeSpeaker, host::ppSlideShowUseSlideTimings, Advance::Timings, {}, 10,
         {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1}, false},
        {"kiosk loops by itself", false, host::ppShowTypeKiosk, host::ppSlideShowUseSlideTimings, Advance::Timings, {}, 10,
         {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1}, false},
        {"loop by hand", true, host::ppShowTypeSpeaker, host::ppSlideShowManualAdvance, Advance::Hand, {}, 6,
         {1, 2, 3, 4, 5, 1, 2}, false},
        {"fixed pace over a deck by hand", true, host::ppShowTypeSpeaker, host::ppSlideShowManualAdvance, Advance::Pace, {},
         6, {1, 2, 3, 4, 5, 1, 2}, false},
        {"hidden first and last, loop", true, host::ppShowTypeSpeaker, host::ppSlideShowUseSlideTimings, Advance::Timings,
         {1, 5}, 6, {2, 3, 4, 2, 3, 4, 2}, false},
        {"hidden first and last, once", false, host::ppShowTypeSpeaker, host::ppSlideShowUseSlideTimings,
         Advance::Timings, {1, 5}, 3, {2, 3, 4}, true},
        {"kiosk with hidden last, at a fixed pace", false, host::ppShowTypeKiosk, host::ppSlideShowUseSlideTimings,
         Advance::Pace, {5}, 8, {1, 2, 3, 4, 1, 2, 3, 4, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowDeck d(kSlides);
        WriteGeneration(d, 0);
        d.Connection(QStringLiteral("001"), QStringLiteral("a.txt"));
        for (int s = 1; s <= kSlides; ++s) {
            d.AddText(s, TextField(QStringLiteral("001"), QStringLiteral("Name"), s));
            const auto t = d.Slide(s)->SlideShowTransition();
            t->SetAdvanceOnTime(true);
            t->SetAdvanceTime(s == 2 ? 0.3 : 1.5);
            t->SetHidden(c.hidden.count(s) > 0);
        }
        const auto settings = d.pres->SlideShowSettings();
        settings->SetLoopUntilStopped(c.loop);
        settings->SetShowType(c.showType);
        settings->SetAdvanceMode(c.advanceMode);
        d.pres->Save();

        HeardShow heard(d);
        auto* show = heard.show;
        ASSERT_NE(show, nullptr);
        if (c.advance == Advance::Pace)
            show->SetAdvanceEvery(200);
        // The slides' own timings, the fixed pace, or none at all when the deck is moved by hand.
        const int shownFirst = show->CurrentShowPosition();
        if (c.advance == Advance::Hand) {
            EXPECT_FALSE(show->AdvancePending());
        } else {
            ASSERT_TRUE(show->AdvancePending());
            EXPECT_EQ(show->AdvanceInterval(), c.advance == Advance::Pace ? 200 : shownFirst == 2 ? 300 : 1500);
        }

        for (int step = 1; step <= c.steps; ++step) {
            SCOPED_TRACE(step);
            const int current = show->CurrentShowPosition();
            WriteGeneration(d, step);
            d.Form().tmrData().Fire();
            const int ahead = NextShown(current, c.hidden);
            EXPECT_EQ(SlidesShowing(d, step), (std::set<int>{current, ahead}));
            if (c.advance == Advance::Hand) {
                show->FireAdvance(); // nothing is timed
                EXPECT_EQ(show->CurrentShowPosition(), current);
                d.window->View()->Next();
            } else {
                if (c.advance == Advance::Timings) {
                    EXPECT_EQ(show->AdvanceInterval(), current == 2 ? 300 : 1500);
                }
                show->FireAdvance();
            }
            if (!show->Running())
                break;
            // The slide the show moved on to was brought up to date before it came.
            EXPECT_EQ(show->CurrentShowPosition(), ahead);
            EXPECT_EQ(d.Text(ahead, 1), QStringLiteral("g%1-%2").arg(step).arg(ahead));
        }
        EXPECT_EQ(heard.Shown(), c.expected);
        EXPECT_EQ(show->Running(), !c.ends);
        EXPECT_EQ(show->EndedAfterLastSlide(), c.ends);
        EXPECT_EQ(shownFirst, c.expected.front());
    }
}

// A ticker on the first slide of a looping show: it scrolls while shown, and every round the show
// comes back to it at its first rows, written while the last slide was shown.
TEST(LoopingShow, TickerStartsAgainAtItsFirstRowsEveryRound)
{
    ShowDeck d(3);
    d.Data(QStringLiteral("a.txt"), Column(Rows(4)));
    d.Connection(QStringLiteral("001"), QStringLiteral("a.txt"));
    d.AddText(1, TextField(QStringLiteral("001"), QStringLiteral("Name"), 1));
    d.AddText(1, TextField(QStringLiteral("001"), QStringLiteral("Name"), 2));
    d.Scroll(1, 1, 1, 100);
    d.AddText(2, TextField(QStringLiteral("001"), QStringLiteral("Name"), 3));
    d.AddText(3, TextField(QStringLiteral("001"), QStringLiteral("Name"), 4));
    for (int s = 1; s <= 3; ++s) {
        d.Slide(s)->SlideShowTransition()->SetAdvanceOnTime(true);
        d.Slide(s)->SlideShowTransition()->SetAdvanceTime(1);
    }
    d.pres->SlideShowSettings()->SetLoopUntilStopped(true);
    d.pres->Save();
    HeardShow heard(d);
    auto* show = heard.show;
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(d.Form().Scrolling());
    auto ticker = [&] { return d.Text(1, 1) + u' ' + d.Text(1, 2); };
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(show->CurrentShowPosition(), 1);
        EXPECT_EQ(ticker(), QStringLiteral("r1 r2"));
        d.Form().tmrData().Fire(); // not due yet
        d.Form().tmrData().Fire();
        d.Form().tmrData().Fire();
        EXPECT_EQ(ticker(), QStringLiteral("r3 r4"));
        show->FireAdvance();
        d.Form().tmrData().Fire();
        EXPECT_EQ(ticker(), QStringLiteral("r3 r4")) << "only the next slide is put back";
        show->FireAdvance();
        ASSERT_EQ(show->CurrentShowPosition(), 3);
        d.Form().tmrData().Fire(); // the next slide is the first again
        EXPECT_EQ(ticker(), QStringLiteral("r1 r2"));
        show->FireAdvance();
    }
    EXPECT_EQ(heard.Shown(), (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
}
