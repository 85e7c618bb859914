// The timer form during a show: refresh of the shown and next slides, scrolling, hiding slides
// without data, clocks, linked-file polling and the error rules of the ticks. Ticks are fired
// directly; the clock is scripted.
#include "RuntimeTestSupport.h"

#include "platform/vb/Clock.h"
#include "platform/vb/VbError.h"
#include "services/Product.h"
#include "services/modGlobalFunctions.h"

#include <QDir>

using namespace rttest;

namespace {
QString ReadText(const QString& path) { return QString::fromUtf8(testsupport::ReadFile(path)); }

// Points the error log and the debug trace at the test's folder.
struct LogFolder {
    explicit LogFolder(const QString& dir)
    {
        grenlow::SetAddinLibraryPath(dir + QStringLiteral("/GL2003.so"));
        grenlow::ResetLogFiles();
    }
    ~LogFolder()
    {
        grenlow::DebugLogEnabled = false;
        grenlow::ResetLogFiles();
    }
};
} // namespace

TEST(TimerForm, StartFillsEverySlideAndTheTickRefreshesShownAndNext)
{
    Deck d(3);
    d.Data("a.txt", Column(Rows(3)));
    d.Connection("001", "a.txt");
    for (int s = 1; s <= 3; ++s)
        d.AddText(s, TextField("001", "Name", s));
    d.Start();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("r1"));
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("r2"));
    EXPECT_EQ(d.Text(3, 1), QStringLiteral("r3"));
    EXPECT_FALSE(d.Form().Scrolling());
    EXPECT_EQ(d.Form().tmrData().Interval(), 1000);
    EXPECT_FALSE(d.Form().tmrConnections().Enabled());

    // New data: the tick reads the file again and refreshes slides 1 and 2, not 3.
    d.Data("a.txt", Column({"n1", "n2", "n3"}));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrData().Fire();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("n1"));
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("n2"));
    EXPECT_EQ(d.Text(3, 1), QStringLiteral("r3"));
}

TEST(TimerForm, ScrollingStepsAndWraps)
{
    struct Case {
        const char* name;
        int records;
        int step;
        int shapes;
        std::vector<QStringList> pages; // distinct successive contents of the shapes
    };
    const Case cases[] = {
        {"ticker", 10, 1, 3,
         {{"r1", "r2", "r3"}, {"r2", "r3", "r4"}, {"r3", "r4", "r5"}, {"r4", "r5", "r6"}, {"r5", "r6", "r7"},
          {"r6", "r7", "r8"}, {"r7", "r8", "r9"}, {"r8", "r9", "r10"}, {"r9", "r10", "r1"}, {"r10", "r1", "r2"},
          {"r1", "r2", "r3"}}},
        {"paging", 12, 5, 5,
         {{"r1", "r2", "r3", "r4", "r5"}, {"r6", "r7", "r8", "r9", "r10"}, {"r11", "r12", " ", " ", " "},
          {"r1", "r2", "r3", "r4", "r5"}}},
        {"all rows fit", 4, 5, 5, {{"r1", "r2", "r3", "r4", " "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deck d(1);
        d.Data("a.txt", Column(Rows(c.records)));
        d.Connection("001", "a.txt");
        for (int row = 1; row <= c.shapes; ++row)
            d.AddText(1, TextField("001", "Name", row));
        d.Scroll(1, 1, c.step, 2000);
        d.Start();
        EXPECT_TRUE(d.Form().Scrolling());
        EXPECT_EQ(d.Form().tmrData().Interval(), 1000);

        auto shown = [&] {
            QStringList texts;
            for (int z = c.shapes; z >= 1; --z) // the first row is the backmost shape
                texts << d.Text(1, c.shapes - z + 1);
            return texts;
        };
        std::vector<QStringList> seen{shown()};
        for (int tick = 0; tick < 2 * static_cast<int>(c.pages.size()) + 2; ++tick) {
            d.Form().tmrData().Fire();
            if (shown() != seen.back())
                seen.push_back(shown());
        }
        seen.resize(std::min(seen.size(), c.pages.size()));
        EXPECT_EQ(seen, c.pages);
    }
}

TEST(TimerForm, SlideWithoutDataIsHiddenAndComesBackWithItsData)
{
    Deck d(3);
    d.Data("a.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.Scroll(1, 1, 1, 5000); // some shape scrolls: the two-timer mode revisits hidden slides
    d.SlideTag(2, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(2, TextField("001", "Name", 4));
    d.SlideTag(3, "KELBRIN SLIDE PROPERTIES", "0\t0\t");
    d.AddText(3, TextField("001", "Name", 4));
    d.Start();
    EXPECT_TRUE(d.Slide(2)->SlideShowTransition()->Hidden());
    EXPECT_FALSE(d.Slide(3)->SlideShowTransition()->Hidden()); // not set to hide
    EXPECT_EQ(d.Text(2, 1), QStringLiteral(" "));

    d.Data("a.txt", Column(Rows(4)));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrConnections().Fire();
    EXPECT_FALSE(d.Slide(2)->SlideShowTransition()->Hidden());
    EXPECT_EQ(d.Text(2, 1), QStringLiteral("r4"));
}

TEST(TimerForm, TheShownSlideHiddenForLackOfDataMovesTheShowOn)
{
    Deck d(2);
    d.Data("a.txt", Column(Rows(1)));
    d.Connection("001", "a.txt");
    d.SlideTag(1, "KELBRIN SLIDE PROPERTIES", "1\t0\t");
    d.AddText(1, TextField("001", "Name", 1));
    d.Start();
    ASSERT_EQ(d.window->View()->CurrentShowPosition(), 1);
    d.Data("a.txt", Column({}));
    Touch(d.dir.file("a.txt"), 10);
    d.Form().tmrData().Fire();
    EXPECT_TRUE(d.Slide(1)->SlideShowTransition()->Hidden());
    EXPECT_EQ(d.window->View()->CurrentShowPosition(), 2);
}

TEST(TimerForm, ClocksTickOncePerSecond)
{
    vb::ScopedClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0, 100)));
    Deck d(2);
    d.AddText(1, Clock("Long Time"));
    d.AddText(2, Clock("Long Time"));
    d.Start();
    ASSERT_TRUE(d.Form().tmrClock().Enabled());
    EXPECT_EQ(d.Form().tmrClock().Interval(), 50);
    d.Form().tmrClock().Fire();
    const QString first = grenlow::GetValueClock(QStringLiteral("Long Time"), 1, clock.Current());
    EXPECT_EQ(d.Text(1, 1), first);
    EXPECT_EQ(d.Text(2, 1), first); // the next visible slide too

    // Within the same second nothing is written again.
    d.Slide(1)->Shapes()->Item(1)->TextFrame()->TextRange()->SetText(QStringLiteral("x"));
    clock.Advance(300);
    d.Form().tmrClock().Fire();
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("x"));

    clock.Advance(1000);
    d.Form().tmrClock().Fire();
    EXPECT_EQ(d.Text(1, 1), grenlow::GetValueClock(QStringLiteral("Long Time"), 1, clock.Current()));
    EXPECT_NE(d.Text(1, 1), first);
}

TEST(TimerForm, LinksAreUpdatedWhenAWatchedFileChanges)
{
    Deck d(1);
    LogFolder logs(d.dir.path());
    grenlow::DebugLogEnabled = true;
    d.SlideTag(1, "KELBRIN SLIDE PROPERTIES", "0\t1\t");
    d.AddLinkedPicture(1, "p.png");
    d.Start();
    ASSERT_TRUE(d.Form().tmrRefreshLinkedObjects().Enabled());
    EXPECT_EQ(d.Form().tmrRefreshLinkedObjects().Interval(), 2500);

    auto updates = [&] { return ReadText(d.dir.file("GL2003.dbg")).count(QStringLiteral("Refresh linked object: ")); };
    d.Form().tmrRefreshLinkedObjects().Fire(); // the first tick always updates
    EXPECT_EQ(updates(), 1);
    d.Form().tmrRefreshLinkedObjects().Fire();
    EXPECT_EQ(updates(), 1);
    Touch(d.dir.file("p.png"), 30);
    d.Form().tmrRefreshLinkedObjects().Fire();
    EXPECT_EQ(updates(), 2);
    EXPECT_TRUE(d.Form().LinkedOLEObjects().value(1).startsWith(d.dir.file("p.png") + u'\t'));
}

TEST(TimerForm, RequeryFailureIsLoggedAndTheTickGoesOn)
{
    Deck d(1);
    LogFolder logs(d.dir.path());
    d.Data("a.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.Start();
    grenlow::InSlideShow = true;
    ASSERT_TRUE(QFile::remove(d.dir.file("a.txt")));
    d.Form().tmrData().Fire();
    const QString log = ReadText(d.dir.file("errors.txt"));
    EXPECT_TRUE(log.contains(QStringLiteral(" (%1-").arg(vb::OwnError(7)))) << log.toStdString();
    EXPECT_TRUE(d.Form().tmrData().Enabled());
    EXPECT_EQ(d.Text(1, 1), QStringLiteral("r1")); // the refresh still ran, from memory
}

TEST(TimerForm, AFailedSlideRefreshStopsTheTimersSilently)
{
    Deck d(1);
    LogFolder logs(d.dir.path());
    d.Data("a.txt", Column(Rows(2)));
    d.Connection("001", "a.txt");
    d.AddText(1, TextField("001", "Name", 1));
    d.AddText(1, Clock("Long Time"));
    d.Start();
    grenlow::InSlideShow = true;
    d.Slide(1)->Shapes()->Item(2)->Delete();
    d.Slide(1)->Shapes()->Item(1)->Delete(); // the record's shape is gone
    d.Form().tmrData().Fire();
    EXPECT_FALSE(d.Form().tmrData().Enabled());
    EXPECT_FALSE(d.Form().tmrClock().Enabled());
    EXPECT_FALSE(d.Form().tmrConnections().Enabled());
    EXPECT_EQ(static_cast<std::int32_t>(vb::LastErrorNumber), vb::OwnError(16));
    EXPECT_FALSE(QFile::exists(d.dir.file("errors.txt")));
}

TEST(TimerForm, NextSlideResetsTheWaitsAndReleaseStopsEverything)
{
    Deck d(2);
    d.Data("a.txt", Column(Rows(3)));
    d.Connection("001", "a.txt");
    d.AddText(2, TextField("001", "Name", 1));
    d.Scroll(2, 1, 1, 5000);
    d.Start();
    auto record = (*d.runtime->ShapesInfo()[2])[0];
    record->ScrollTotalWaited = 4000;
    d.runtime->SlideShowNextSlide(d.window); // slide 1 shown: slide 2 becomes current
    EXPECT_EQ(d.Form().CurrentSlide(), 2);
    EXPECT_EQ(record->ScrollTotalWaited, 0);

    auto form = d.runtime->TimerForm();
    d.runtime.reset();
    EXPECT_FALSE(form->tmrData().Enabled() || form->tmrConnections().Enabled() || form->tmrClock().Enabled());
}
